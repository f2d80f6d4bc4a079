#pragma once
// Sound clips and one-shot playback through SDL2_mixer. The audio device is
// the process's one output; when it cannot be opened every play is silence
// and the failure is logged once.
#include <functional>
#include <memory>
#include <string>

namespace vx {

class AudioClip {
public:
  // `path` empty: a clip that plays silence (what a missing file gives).
  AudioClip(std::string name, std::string path);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }

private:
  friend class Audio;
  struct Samples;  // the mixer's decoded clip; see audio.cpp
  // Read on first play; null when unreadable.
  const Samples* Chunk() const;
  std::string name_;
  std::string path_;
  mutable std::unique_ptr<Samples> chunk_;
  mutable bool loadTried_ = false;
};

class Audio {
public:
  // Opens the output device (SDL audio subsystem + mixer). Safe to call
  // again; false (logged once) when there is no device: sound is silence.
  static bool Open();
  static void Close();
  static bool IsOpen();

  // Plays `clip` once, mixed over whatever plays; volume 0..1 (clamped).
  // Without a device the play is only reported to the observer.
  static void PlayOneShot(const AudioClip& clip, float volume = 1.0f);

  // Tests and the headless backend watch what would be heard.
  using Observer = std::function<void(const AudioClip& clip, float volume)>;
  static void SetObserver(Observer observer);
};

}  // namespace vx
