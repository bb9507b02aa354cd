#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/SceneSystem.h"

namespace tl {

class AudioDevice;
class AudioSource;

// One sound request, kept for the runner's state dump.
struct PlayRecord {
  std::string source;  // name of the source's scene object
  std::string clip;    // empty when a clip was cleared
  bool oneShot = false;
  bool muted = false;           // the source was muted: it "played" but was silent
  std::string action = "play";  // "play", "oneshot" or "clip" (the source's clip changed)
};

// The sound service of a scene. Opens the default OpenAL device; with none (no sound card)
// it runs silent after one log line. Sources reach it through their scene.
class AudioSystem : public SceneSystem {
 public:
  explicit AudioSystem(AudioBackend backend = AudioBackend::Device, int loopbackRate = 44100);
  ~AudioSystem() override;
  static std::unique_ptr<AudioSystem> Create(AudioBackend backend = AudioBackend::Device);

  AudioBackend Backend() const;  // what opened: Device may have fallen back to Silent
  bool IsSilent() const { return Backend() == AudioBackend::Silent; }

  // Focus loss: everything that sounds holds still and picks up where it was.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }
  void SetMasterMute(bool mute);
  bool MasterMute() const { return masterMute_; }

  // Requests since the last take, oldest first. Capped so an unread log cannot grow forever.
  std::vector<PlayRecord> TakeRecords();
  // Loopback backend only: mixes `frames` stereo frames (interleaved); empty otherwise.
  std::vector<int16_t> Render(int frames);
  int OutputRate() const;
  std::size_t ActiveVoices() const;  // the clip voices plus one-shots now sounding

  void AnimatePhase(Scene& scene) override;

  // Used by AudioSource.
  void Play(AudioSource& source);
  void Stop(AudioSource& source, bool oneShotsToo);
  void PlayOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale);
  void Refresh(AudioSource& source);  // gain and looping after a settings change
  bool IsPlaying(const AudioSource& source) const;
  void Release(AudioSource& source);
  void AddRecord(PlayRecord record);

  static constexpr std::size_t kMaxRecords = 4096;
  static constexpr std::size_t kMaxOneShotsPerSource = 16;

 private:
  struct Voice {
    unsigned al = 0;  // OpenAL source name; 0 on the silent backend
    AudioClipRef clip;
    float volumeScale = 1;
    double left = 0;  // seconds still to sound (silent backend bookkeeping)
    bool playing = false;
  };
  struct Voices {
    Voice main;
    std::vector<Voice> oneShots;
    float appliedGain = -1;  // the source's volume and mute as last given to OpenAL
    int appliedLoop = -1;
  };
  bool StartVoice(Voice& voice, float gain, bool loop);
  void EndVoice(Voice& voice);
  bool VoiceSounding(const Voice& voice) const;
  void SyncSettings(const AudioSource& source, Voices& voices, bool force);
  void AdvanceVoice(Voice& voice, float dt);
  void ApplyListenerGain();

  std::unique_ptr<AudioDevice> device_;
  std::unordered_map<const AudioSource*, Voices> voices_;
  // The records as a ring of kMaxRecords slots, oldest at recordsStart_: dropping the oldest
  // half of a full log moves its start, not the records it keeps, so a sound played while
  // nobody takes the log costs the same as any other.
  std::vector<PlayRecord> records_;
  std::size_t recordsStart_ = 0;
  std::size_t recordsKept_ = 0;
  std::size_t droppedRecords_ = 0;
  bool paused_ = false;
  float masterVolume_ = 1;
  bool masterMute_ = false;
  long framesSincePurge_ = 0;
};

}  // namespace tl
