// The invariant checker on the real game: each way of breaking the game's state is caught
// with a line that names what broke, and ordinary play (a sale, a pause) breaks nothing.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "game/bot/InvariantChecker.h"
#include "game/world/LoopTestKit.h"

namespace {

using testsupport::RealGame;

// One way of disturbing a running game and the text the checker must then report. The test starts
// the real game, applies `before`, creates the checker and runs 30 checked frames that must hold,
// so that whatever `before` stored counts as the starting state. It then applies `breakIt` and
// checks up to 90 more frames. Cases differ only in these fields, so a new rule needs just a new
// entry in the list, with its own limits if the defaults do not suit.
struct Case {
  const char* name;
  std::function<void(RealGame&)> before;   // applied before the first check: the baseline
  std::function<void(RealGame&)> breakIt;  // applied after a few clean frames
  const char* expected;                    // in the failure line; empty: nothing breaks
  game::InvariantChecker::Limits limits{};
};

// For cases whose break needs no prepared state, so the baseline is the game just as it started.
void Nothing(RealGame&) {}

// Steps and checks `frames` frames; false at the first broken invariant.
bool StepChecked(RealGame& g, game::InvariantChecker& checker, int frames) {
  // Checking after every step, not once at the end, catches a state that is broken for only a
  // frame, and stopping at once leaves the message of the first failure for the caller.
  for (int i = 0; i < frames; ++i) {
    g.Step();
    if (!checker.Check(*g.scene)) return false;
  }
  return true;
}

class InvariantCheckerCases : public ::testing::TestWithParam<Case> {};

TEST_P(InvariantCheckerCases, CatchesWhatBreaksAndOnlyThat) {
  const Case& c = GetParam();
  RealGame g;
  g.Start();
  c.before(g);
  game::InvariantChecker checker(c.limits);
  ASSERT_TRUE(StepChecked(g, checker, 30)) << checker.Failure();
  c.breakIt(g);
  const bool held = StepChecked(g, checker, 90);
  if (std::string(c.expected).empty()) {
    EXPECT_TRUE(held) << checker.Failure();
    // Leaving here is needed: the assertions below demand a failure, which a case of ordinary play
    // must not have.
    return;
  }
  ASSERT_FALSE(held) << "not caught";
  EXPECT_NE(checker.Failure().find("invariant broken at frame "), std::string::npos)
      << checker.Failure();
  EXPECT_NE(checker.Failure().find(c.expected), std::string::npos) << checker.Failure();
  // No step comes between, so this asks the same scene again: a checker that has failed must not
  // report success on a later call.
  EXPECT_FALSE(checker.Check(*g.scene)) << "stays broken";
}

// NaN compares unequal even to itself and fails every ordering test, so a plain range comparison
// would not single it out. The cases put it in one coordinate only, x for a tree and z for the
// player.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Levels and stock are judged against earlier values, so those cases store a starting number in
// `before` and change it in `breakIt`. Five Green are worth 50 coins, so emptying that stock by
// hand, with no coins added, is not a sale. The last argument turns each case's name into the
// test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Game, InvariantCheckerCases,
    ::testing::Values(
        Case{"NegativeBalance", Nothing, [](RealGame& g) { g.Store().SetInt("TotalCoins", -1); },
             "the balance TotalCoins is -1"},
        Case{"LevelFalls", [](RealGame& g) { g.Store().SetInt("AxeDamageLevel", 3); },
             [](RealGame& g) { g.Store().SetInt("AxeDamageLevel", 2); },
             "AxeDamageLevel fell from 3 to 2"},
        Case{"ScytheLevelFalls", [](RealGame& g) { g.Store().SetInt("ScytheDamageLevel", 2); },
             [](RealGame& g) { g.Store().SetInt("ScytheDamageLevel", 1); },
             "ScytheDamageLevel fell from 2 to 1"},
        Case{"StockWithoutFelling", Nothing, [](RealGame& g) { g.Store().SetInt("Green", 3); },
             "the stock of Green rose from 0 to 3 with 0 tree(s) felled"},
        Case{"StockPartlyLost", [](RealGame& g) { g.Store().SetInt("Green", 5); },
             [](RealGame& g) { g.Store().SetInt("Green", 3); },
             "the stock of Green fell from 5 to 3 without a whole sale"},
        Case{"SaleThatPaysNothing", [](RealGame& g) { g.Store().SetInt("Green", 5); },
             [](RealGame& g) { g.Store().SetInt("Green", 0); },
             "a sale took stock worth 50 coins but the balance rose by 0"},
        Case{"NaNPosition", Nothing,
             [](RealGame& g) {
               g.Trees().front()->Object().SetPosition({kNaN, 0, 0});
             },
             "stands at a position that is not a number"},
        Case{"PlayerNaN", Nothing,
             [](RealGame& g) {
               g.Gm()._Player->SetPosition({0, 0, kNaN});
             },
             "the player's position is not a number"},
        Case{"TimeScaleLeftAtZero", Nothing, [](RealGame& g) { g.scene->SetTimeScale(0); },
             "the time scale is 0 with no pause and no advertisement showing"},
        Case{"TimeScaleLeftSlow", Nothing, [](RealGame& g) { g.scene->SetTimeScale(0.5f); },
             "the time scale is 0.5"},
        Case{"ObjectsWithoutBound", Nothing,
             [](RealGame& g) {
               // The start-up scene holds a few thousand objects, templates included.
               const size_t at = g.scene->ObjectCount();
               // Tops the scene up to 4010 objects whatever it held: from 3000 it adds 1010. The
               // subtraction is unsigned, and relies on the checked frames before having kept the
               // count within 4000.
               for (size_t i = 0; i < 4000 - at + 10; ++i) g.scene->CreateObject("Leak");
             },
             "objects in the scene, above the bound of 4000",
             game::InvariantChecker::Limits{4000, 5000, 5000}},
        Case{"DelayedCallsWithoutBound", Nothing,
             [](RealGame& g) {
               // Twenty calls go over the bound of 10, while the other two limits stay high so
               // that this one is what trips.
               for (int i = 0; i < 20; ++i) g.Gm().Invoke("UpdateTreeCounts", 100);
             },
             "delayed calls pending, above the bound of 10",
             game::InvariantChecker::Limits{40000, 5000, 10}},
        // Play that must pass: a whole sale paid in full, a pause and its resume.
        Case{"SaleOfTheStock", [](RealGame& g) { g.Store().SetInt("Green", 5); },
             [](RealGame& g) { g.In().ScriptPress("Sell"); }, ""},
        Case{"PauseAndResume", Nothing,
             [](RealGame& g) {
               g.In().ScriptPress("Setting");
               // These 40 frames run inside breakIt without a check; the checker next looks one
               // step after CloseSetting is pressed.
               g.Step(40);
               g.In().ScriptPress("CloseSetting");
             },
             ""}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
