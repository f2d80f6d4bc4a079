#include "engine/media/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace vx {
namespace {

// The device is process-wide by nature: one mixer, one set of channels.
struct AudioState {
  bool open = false;
  bool failed = false;
  bool sdlAudioInit = false;
  Audio::Observer observer;
};

AudioState& State() {
  static AudioState state;
  return state;
}

}  // namespace

struct AudioClip::Samples {
  Mix_Chunk* chunk = nullptr;
};

AudioClip::AudioClip(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

AudioClip::~AudioClip() {
  // Chunks outliving the mixer are freed with it; freeing later would crash.
  if (chunk_ != nullptr && chunk_->chunk != nullptr && State().open) Mix_FreeChunk(chunk_->chunk);
}

const AudioClip::Samples* AudioClip::Chunk() const {
  if (!loadTried_ && !path_.empty()) {
    loadTried_ = true;
    Mix_Chunk* loaded = Mix_LoadWAV(path_.c_str());
    if (loaded != nullptr) chunk_ = std::make_unique<Samples>(Samples{loaded});
    if (loaded == nullptr) Log::Warning("sound clip unreadable: " + path_ + ": " + Mix_GetError());
  }
  return chunk_.get();
}

bool Audio::Open() {
  AudioState& s = State();
  if (s.open) return true;
  if (s.failed) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    s.failed = true;
    Log::Warning(std::string("no audio, sound is silent: ") + SDL_GetError());
    return false;
  }
  s.sdlAudioInit = true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    s.failed = true;
    Log::Warning(std::string("no audio, sound is silent: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudioInit = false;
    return false;
  }
  Mix_AllocateChannels(16);
  s.open = true;
  return true;
}

void Audio::Close() {
  AudioState& s = State();
  if (s.open) {
    Mix_CloseAudio();
    s.open = false;
  }
  if (s.sdlAudioInit) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudioInit = false;
  }
}

bool Audio::IsOpen() { return State().open; }

void Audio::PlayOneShot(const AudioClip& clip, float volume) {
  AudioState& s = State();
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (s.observer) s.observer(clip, volume);
  if (!s.open) return;
  const AudioClip::Samples* samples = clip.Chunk();
  Mix_Chunk* chunk = samples != nullptr ? samples->chunk : nullptr;
  if (chunk == nullptr) return;
  // Locked so that the first samples already play at the clip's volume.
  SDL_LockAudio();
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  SDL_UnlockAudio();
}

void Audio::SetObserver(Observer observer) { State().observer = std::move(observer); }

}  // namespace vx
