/*
 * Forwards a component's play, stop and mute requests to the scene's AudioSystem, which keeps the
 * voices under this object's address. Requests that start sound look the system up on first need;
 * the ones that stop or adjust use only a system already found, as without one there is nothing
 * playing. Plays and clip changes are also recorded. Teardown or destruction has to release the
 * voices before the address becomes invalid.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tl {

// system_ stays null, so the copy finds the system of its own scene.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      loop(other.loop),
      volume(other.volume),
      playOnEnable(other.playOnEnable),
      clip_(other.clip_),
      mute_(other.mute_) {}

AudioSource::~AudioSource() {
  if (system_) system_->Release(*this);
}

AudioSystem* AudioSource::System() {
  // A failed lookup is not remembered, so a system added to the scene later is still found.
  if (!system_) system_ = GetScene().System<AudioSystem>();
  return system_;
}

bool AudioSource::CanPlay() const {
  // Templates and hidden or disabled sources stay quiet, as everything else on them does.
  return IsActiveAndEnabled() && !Object().IsTemplate();
}

void AudioSource::SetClip(AudioClipRef clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  AudioSystem* sys = System();
  if (!sys) return;
  // Only the clip's voice ends here, and the new clip does not start until Play.
  sys->Stop(*this, false);
  if (!Object().IsTemplate())
    sys->AddRecord({Object().Name(), clip_ ? clip_->Name() : std::string(), false, mute_, "clip"});
}

void AudioSource::Play() {
  if (!CanPlay() || !clip_) return;
  AudioSystem* sys = System();
  if (!sys) return;
  sys->Play(*this);
  // Recorded even if the system had no free source, so the records do not depend on the sound
  // hardware.
  sys->AddRecord({Object().Name(), clip_->Name(), false, mute_, "play"});
}

void AudioSource::Stop() {
  if (AudioSystem* sys = system_) sys->Stop(*this, false);
}

void AudioSource::PlayOneShot(AudioClipRef clip, float volumeScale) {
  // Checked before CanPlay, so a missing clip is reported on an inactive source too, once per
  // source.
  if (!clip) {
    if (!reportedMissingClip_) {
      reportedMissingClip_ = true;
      Log::Error("PlayOneShot without a clip on " + Object().Name());
    }
    return;
  }
  if (!CanPlay()) return;
  AudioSystem* sys = System();
  if (!sys) return;
  sys->PlayOneShot(*this, clip, volumeScale);
  sys->AddRecord({Object().Name(), clip->Name(), true, mute_, "oneshot"});
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (system_) system_->Refresh(*this);
}

bool AudioSource::IsPlaying() const { return system_ && system_->IsPlaying(*this); }

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
  // True ends the one-shots as well, unlike Stop, so a disabled object falls silent at once.
  if (system_) system_->Stop(*this, true);
}

void AudioSource::OnTeardown() {
  if (system_) system_->Release(*this);
  // Cleared so that the destructor does not call into a system that may be gone by then.
  system_ = nullptr;
}

}  // namespace tl
