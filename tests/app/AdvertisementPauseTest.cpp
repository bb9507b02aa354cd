// An interstitial holds the game still while it shows and gives back only what it took: the
// player's own pause, taken before or during the advertisement, holds after it.
#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"
#include "game/ads/AdManager.h"
#include "game/core/GameManager.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDir;

// One headless game per test case. Its saves go into the caller's TempDir, which is declared
// before the Session and so outlives it.
struct Session {
  explicit Session(const TempDir& dir) {
    tl::Log::SetEcho(false);
    Options o;
    o.headless = true;
    o.saveDir = dir / "save";
    std::string error;
    started = s.Start(o, tl::AudioBackend::Silent, error);
    // ASSERT_TRUE cannot be used in a constructor, so the outcome is kept in `started` for the
    // test to assert before it steps.
    EXPECT_TRUE(started) << error;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) s.Step(1 / 60.0f);
  }
  void Press(const std::string& button) {
    s.Built().input->ScriptPress(button);
    Step();
  }
  bool AdShowing() { return s.Built().ads->IsShowing(); }
  float Scale() { return s.GetScene().GetTime().scale; }
  bool PauseShown() {
    const tl::ObjectRef& p = s.Built().gameManager->PauseScreen;
    // Live() is asked first, so a reference whose object is gone reads as not shown and is not
    // followed.
    return p.Live() && p->ActiveSelf();
  }

  GameSession s;
  bool started = false;
};

TEST(AdvertisementPause, AnInterstitialGivesBackOnlyTheTimeItTook) {
  struct Case {
    const char* name;
    bool pauseBefore, pauseDuring, unpauseDuring;
    // 0 also means that the pause screen must be up, so this one number settles both checks.
    float scaleAfter;
  };
  const Case cases[] = {
      {"no pause", false, false, false, 1},
      {"paused during the advertisement", false, true, false, 0},
      {"paused before it", true, false, false, 0},
      {"paused and resumed during it", false, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Session g(dir);
    ASSERT_TRUE(g.started);
    g.Step(120);  // the interstitial has loaded
    if (c.pauseBefore) g.Press("Setting");
    game::AdManager::Instance->ShowInterstitialAd();
    g.Step();
    ASSERT_TRUE(g.AdShowing());
    EXPECT_EQ(g.Scale(), 0);
    if (c.pauseDuring) g.Press("Setting");
    // Pause and resume both fall while the advertisement still holds the time, so nothing is left
    // to hold it afterwards.
    if (c.unpauseDuring) g.Press("CloseSetting");
    // At most 600 frames, ten seconds of game time: an advertisement that stays open fails the
    // assertion below and does not hang the test.
    for (int f = 0; f < 600 && g.AdShowing(); ++f) g.Step();
    ASSERT_FALSE(g.AdShowing());
    g.Step();
    EXPECT_EQ(g.Scale(), c.scaleAfter);
    EXPECT_EQ(g.PauseShown(), c.scaleAfter == 0);
    // The way out of the pause screen still works.
    g.Press("CloseSetting");
    // Where no pause was left, the scale is already 1 and the press must not change it.
    EXPECT_EQ(g.Scale(), 1);
  }
}

}  // namespace
