// The two mute toggles and the pause, as the named buttons reach them in the real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/SoundManager.h"
#include "game/world/LoopTestKit.h"
#include "platform/input/ButtonSpriteAnimator.h"

namespace {

struct Settings : testsupport::RealGame {
  Settings() {
    Start();
    Step();
    sound = game::SoundManager::Instance;
  }
  // The cursor is taken before the press, so the result holds only the lines logged by this press
  // and its step, and an earlier toggle cannot satisfy a later check.
  std::vector<std::string> Press(const char* button) {
    size_t cursor = tl::Log::Count();
    In().ScriptPress(button);
    Step();
    return tl::Log::Since(cursor);
  }
  // Compares whole lines, so a line with more text around the words does not count.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  game::SoundManager* sound = nullptr;
};

TEST(SoundManager, MusicToggleFlipsTheMuteTheLogAndTheButtonsSprite) {
  Settings s;
  ASSERT_NE(s.sound, nullptr);
  ASSERT_EQ(s.sound->Musicbtns.size(), 2u);
  auto* idle = s.sound->musicbtn->Object().Get<tl::ButtonSpriteAnimator>();
  ASSERT_NE(idle, nullptr);
  EXPECT_FALSE(s.sound->MusicSource->Mute());

  auto lines = s.Press("Music");
  EXPECT_TRUE(s.Has(lines, "IsMusicMuted True"));
  EXPECT_TRUE(s.sound->MusicSource->Mute());
  // Sprite 0 is the muted picture and sprite 1 the sounding one. The animator's idle sprite must
  // change along with the image, so both are checked.
  EXPECT_EQ(s.sound->musicbtn->Sprite(), s.sound->Musicbtns[0]);
  EXPECT_EQ(idle->idleSprite, s.sound->Musicbtns[0]);
  EXPECT_FALSE(s.sound->CuttingSource->Mute()) << "the effects are not touched";

  lines = s.Press("Music");
  EXPECT_TRUE(s.Has(lines, "IsMusicMuted False"));
  EXPECT_FALSE(s.sound->MusicSource->Mute());
  EXPECT_EQ(s.sound->musicbtn->Sprite(), s.sound->Musicbtns[1]);
  EXPECT_EQ(idle->idleSprite, s.sound->Musicbtns[1]);
}

// One button governs two sources, steps and cutting, and both have to flip together in each
// direction while the music stays on.
TEST(SoundManager, EffectsToggleMutesStepsAndChopsButNotTheMusic) {
  Settings s;
  auto lines = s.Press("FX");
  EXPECT_TRUE(s.Has(lines, "IsFXSoundMuted True"));
  EXPECT_TRUE(s.sound->StepSource->Mute());
  EXPECT_TRUE(s.sound->CuttingSource->Mute());
  EXPECT_FALSE(s.sound->MusicSource->Mute());
  EXPECT_EQ(s.sound->soundbtn->Sprite(), s.sound->soundbtns[0]);
  lines = s.Press("FX");
  EXPECT_TRUE(s.Has(lines, "IsFXSoundMuted False"));
  EXPECT_FALSE(s.sound->StepSource->Mute());
  EXPECT_FALSE(s.sound->CuttingSource->Mute());
  EXPECT_EQ(s.sound->soundbtn->Sprite(), s.sound->soundbtns[1]);
}

TEST(Pause, SettingStopsGameTimeAndCloseSettingResumesIt) {
  Settings s;
  tl::SceneObject* screen = s.Gm().PauseScreen.Get();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->ActiveSelf());
  s.Press("Setting");
  EXPECT_FLOAT_EQ(s.scene->GetTime().scale, 0);
  EXPECT_TRUE(screen->ActiveSelf());

  // Paused: walking moves nothing, but the buttons are still read.
  const glm::vec3 at = s.built.player->Position();
  // Compared exactly further down, because at a time scale of 0 thirty steps must add nothing at
  // all.
  const double time = s.scene->GetTime().time;
  s.In().ScriptSetAxis("Vertical", 1);
  s.Step(30);
  EXPECT_EQ(s.built.player->Position(), at);
  EXPECT_EQ(s.scene->GetTime().time, time);
  s.In().ScriptSetAxis("Vertical", 0);

  // This press is handled while the scale is still 0, so button reading cannot depend on game
  // time; otherwise the pause could not be left.
  s.Press("CloseSetting");
  EXPECT_FLOAT_EQ(s.scene->GetTime().scale, 1);
  EXPECT_FALSE(screen->ActiveSelf());
}

}  // namespace
