#include "engine/media/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace vx {
namespace {

// The mixer library brings a dozen codec and synthesiser libraries of its
// own, none needed to show the first frame: it is opened when sound is first
// wanted, once for the process and never unloaded. The page links it in.
struct Mixer {
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  std::string error;  // why it could not be loaded; empty when it was
};

#ifndef __EMSCRIPTEN__
template <class F>
bool Bind(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}
#endif

const Mixer& LoadMixer() {
  static const Mixer mixer = [] {
    Mixer m;
#ifdef __EMSCRIPTEN__
    m = {&Mix_OpenAudio, &Mix_AllocateChannels, &Mix_CloseAudio, &Mix_LoadWAV_RW, &Mix_FreeChunk,
         &Mix_PlayChannelTimed, &Mix_Volume, {}};
#else
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      m.error = std::string("the mixer library cannot be loaded: ") + (why != nullptr ? why : "unknown");
      return m;
    }
    const bool ok = Bind(library, "Mix_OpenAudio", m.openAudio) &&
                    Bind(library, "Mix_AllocateChannels", m.allocateChannels) &&
                    Bind(library, "Mix_CloseAudio", m.closeAudio) && Bind(library, "Mix_LoadWAV_RW", m.loadWavRw) &&
                    Bind(library, "Mix_FreeChunk", m.freeChunk) &&
                    Bind(library, "Mix_PlayChannelTimed", m.playChannelTimed) && Bind(library, "Mix_Volume", m.volume);
    if (!ok) m.error = "the mixer library lacks a function this game calls";
#endif
    return m;
  }();
  return mixer;
}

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
  if (chunk_ != nullptr && chunk_->chunk != nullptr && State().open) LoadMixer().freeChunk(chunk_->chunk);
}

const AudioClip::Samples* AudioClip::Chunk() const {
  // Read only once the mixer is open: it is the mixer that reads the file.
  if (!loadTried_ && !path_.empty() && State().open) {
    loadTried_ = true;
    Mix_Chunk* loaded = LoadMixer().loadWavRw(SDL_RWFromFile(path_.c_str(), "rb"), 1);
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
  const Mixer& mixer = LoadMixer();
  if (!mixer.error.empty() || mixer.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    s.failed = true;
    Log::Warning("no audio, sound is silent: " + (mixer.error.empty() ? std::string(Mix_GetError()) : mixer.error));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudioInit = false;
    return false;
  }
  mixer.allocateChannels(16);
  s.open = true;
  return true;
}

void Audio::Close() {
  AudioState& s = State();
  if (s.open) {
    LoadMixer().closeAudio();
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
  int channel = LoadMixer().playChannelTimed(-1, chunk, 0, -1);
  if (channel >= 0) LoadMixer().volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  SDL_UnlockAudio();
}

void Audio::SetObserver(Observer observer) { State().observer = std::move(observer); }

}  // namespace vx
