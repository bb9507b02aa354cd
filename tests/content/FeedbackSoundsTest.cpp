// Selling, buying an upgrade and getting a bonus each have a short sound of their own, on the
// effects source, so the effects switch silences them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/world/LoopTestKit.h"
#include "platform/audio/AudioSystem.h"

namespace {

TEST(FeedbackSounds, EachActionPlaysItsOwnClipUnderTheEffectsSwitch) {
  struct Case {
    const char* what;
    std::function<void(testsupport::RealGame&)> act;
    const char* clip;  // nullptr: no feedback sound
  };
  const Case cases[] = {
      {"selling stock", [](testsupport::RealGame& g) { g.In().ScriptPress("Sell"); }, "sell"},
      {"selling nothing",
       [](testsupport::RealGame& g) {
         // Takes away the five Green of the setup and refreshes the counts, so the press that
         // follows has nothing to sell.
         g.Store().SetInt("Green", 0);
         g.Gm().UpdateTreeCounts();
         g.In().ScriptPress("Sell");
       },
       nullptr},
      {"buying an upgrade", [](testsupport::RealGame& g) { g.Gm().UpgradeAxe(); }, "upgrade"},
      {"an upgrade not afforded",
       [](testsupport::RealGame& g) {
         g.Store().SetInt("TotalCoins", 0);
         g.Gm().UpgradeAxe();
       },
       nullptr},
      {"a bonus", [](testsupport::RealGame& g) { g.Gm().PopBonus(1); }, "bonus"},
  };
  // Each case runs with effects on and off. Switching them off does not remove the record: the
  // same single clip is still expected, only marked as muted.
  for (bool fxMuted : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (fxMuted ? ", effects off" : ""));
      testsupport::RealGame g;
      g.Store().SetInt("Green", 5);
      g.Store().SetInt("TotalCoins", 100000);
      g.Start();
      g.Step(3);
      if (fxMuted) {
        g.In().ScriptPress("FX");
        g.Step();
      }
      // Empties the list of what has played so far, including anything from the start or the FX
      // press, so that only the action's own sounds are looked at below.
      g.built.audio->TakeRecords();
      c.act(g);
      g.Step();
      std::vector<tl::PlayRecord> feedback;
      // Other sounds may play in the same frame, so only the three feedback clips are kept. A
      // wrong one among them still counts and fails the case.
      for (const tl::PlayRecord& r : g.built.audio->TakeRecords())
        if (r.clip == "sell" || r.clip == "upgrade" || r.clip == "bonus") feedback.push_back(r);
      if (!c.clip) {
        EXPECT_TRUE(feedback.empty());
        continue;
      }
      // Stops the test unless there is exactly one, which also guards the reads of the first
      // element below.
      ASSERT_EQ(feedback.size(), 1u);
      EXPECT_EQ(feedback[0].clip, c.clip);
      EXPECT_TRUE(feedback[0].oneShot);
      EXPECT_EQ(feedback[0].muted, fxMuted);
    }
  }
}

}  // namespace
