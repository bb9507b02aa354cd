#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace tl {

class AudioSystem;

// A sound source on a scene object: one clip that plays (and may loop), plus any number of
// overlapping one-shots. Needs an AudioSystem in the scene; without one it does nothing.
// Game logic must never wait on IsPlaying: on the silent backend it is only an estimate.
class AudioSource : public Cloneable<AudioSource> {
 public:
  AudioSource() = default;
  // A copy keeps the settings; its voices are its own (a template's copies never share them).
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  bool loop = false;
  float volume = 1;
  bool playOnEnable = false;

  AudioClipRef Clip() const { return clip_; }
  void SetClip(AudioClipRef clip);  // stops the clip now playing; recorded when it changes
  void Play();                      // from the start, also when already playing
  void Stop();                      // the clip only; one-shots run out
  void PlayOneShot(AudioClipRef clip, float volumeScale = 1);
  bool Mute() const { return mute_; }
  void SetMute(bool mute);  // a muted source still plays (and is recorded), silently
  bool IsPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnTeardown() override;
  const char* TypeName() const override { return "AudioSource"; }

 private:
  AudioSystem* System();
  bool CanPlay() const;

  AudioClipRef clip_;
  bool mute_ = false;
  bool reportedMissingClip_ = false;
  AudioSystem* system_ = nullptr;  // found lazily in the scene; never copied
};

}  // namespace tl
