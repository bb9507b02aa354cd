#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiImage.h"

namespace game {

// Owns the three sound sources and their clips, and the two mute toggles.
class SoundManager : public tl::Cloneable<SoundManager> {
 public:
  static SoundManager* Instance;

  tl::AudioClipRef stepclip;
  tl::AudioClipRef cutClip;
  tl::AudioClipRef MeetingDorthyClip;
  tl::AudioClipRef Coin;
  // Feedback of the shop and the bonuses, played on CuttingSource like the pickups.
  tl::AudioClipRef sellClip;
  tl::AudioClipRef upgradeClip;
  tl::AudioClipRef bonusClip;
  std::vector<tl::SpriteRef> soundbtns;  // [0] while effects are muted, [1] while they play
  std::vector<tl::SpriteRef> Musicbtns;  // [0] while music is muted, [1] while it plays
  tl::Ref<tl::UiImage> soundbtn;
  tl::Ref<tl::UiImage> musicbtn;

 private:
  bool IsMusicMuted = false;
  bool IsFXSoundMuted = false;

 public:
  tl::AudioClipRef BGMRainbow;
  tl::Ref<tl::AudioSource> MusicSource;
  tl::Ref<tl::AudioSource> StepSource;
  tl::Ref<tl::AudioSource> CuttingSource;

  void OnCreate() override;
  void OnTeardown() override;
  void MusicToggleClicked();
  void FXToggleToggleClicked();
  const char* TypeName() const override { return "SoundManager"; }

  // Puts `clip` on the music source and plays it.
  void PlayMusic(const tl::AudioClipRef& clip);
  // One-shot on a source, if both exist.
  static void PlayOnce(const tl::Ref<tl::AudioSource>& source, const tl::AudioClipRef& clip);
  // One-shot of an effect clip on the effects source of the live sound manager, if any.
  static void PlayEffect(tl::AudioClipRef SoundManager::*clip);
  bool MusicMuted() const { return IsMusicMuted; }
  bool FXMuted() const { return IsFXSoundMuted; }

 private:
  void ShowToggle(const tl::Ref<tl::UiImage>& image, const std::vector<tl::SpriteRef>& sprites,
                  bool muted);
};

}  // namespace game
