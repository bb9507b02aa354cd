/*
 * Plays music and effects on separate sources and keeps the two mute states with their button
 * pictures. Other code reaches the live manager through Instance, set on creation and cleared on
 * teardown; the static players do nothing when a part is missing.
 */
#include "game/ui/SoundManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ButtonSpriteAnimator.h"

namespace game {

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::OnCreate() {
  Instance = this;
  IsMusicMuted = false;
  IsFXSoundMuted = false;
}

void SoundManager::OnTeardown() {
  // Cleared only by its current holder, so tearing down an older manager does not drop a newer
  // one.
  if (Instance == this) Instance = nullptr;
}

void SoundManager::PlayMusic(const tl::AudioClipRef& clip) {
  if (!MusicSource) return;
  MusicSource->SetClip(clip);
  MusicSource->Play();
}

// The clip is named by member pointer, so callers need no live manager to ask for a sound.
void SoundManager::PlayEffect(tl::AudioClipRef SoundManager::*clip) {
  if (Instance) PlayOnce(Instance->CuttingSource, Instance->*clip);
}

void SoundManager::PlayOnce(const tl::Ref<tl::AudioSource>& source, const tl::AudioClipRef& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

void SoundManager::ShowToggle(const tl::Ref<tl::UiImage>& image,
                              const std::vector<tl::SpriteRef>& sprites, bool muted) {
  // Both pictures must be present, as either index may be read.
  if (sprites.size() < 2 || !image) return;
  const tl::SpriteRef& s = muted ? sprites[0] : sprites[1];
  image->SetSprite(s);
  // The button's sprite animator keeps showing it while the button is not pressed.
  if (auto* anim = image->Object().Get<tl::ButtonSpriteAnimator>()) anim->SetIdleSprite(s);
}

void SoundManager::MusicToggleClicked() {
  // The state flips even without a source, and the picture follows the state.
  IsMusicMuted = !IsMusicMuted;
  if (MusicSource) MusicSource->SetMute(IsMusicMuted);
  tl::Log::Write(std::string("IsMusicMuted ") + (IsMusicMuted ? "True" : "False"));
  ShowToggle(musicbtn, Musicbtns, IsMusicMuted);
}

void SoundManager::FXToggleToggleClicked() {
  IsFXSoundMuted = !IsFXSoundMuted;
  if (StepSource) StepSource->SetMute(IsFXSoundMuted);
  if (CuttingSource) CuttingSource->SetMute(IsFXSoundMuted);
  tl::Log::Write(std::string("IsFXSoundMuted ") + (IsFXSoundMuted ? "True" : "False"));
  ShowToggle(soundbtn, soundbtns, IsFXSoundMuted);
}

}  // namespace game
