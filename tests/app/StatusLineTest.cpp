// The demo's caption: it says what the built-in player is doing, names the tree it walks up
// to, goes when the player takes over, and changes nothing in the game it describes.
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "StateDump.h"
#include "StatusLine.h"
#include "platform/core/Log.h"
#include "platform/ui/Gui.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDir;

// Both seeds are fixed, so two sessions built from these options differ only in the folder they
// save to. The comparison of two runs further down rests on that.
Options Bot(const TempDir& dir, const std::string& name) {
  Options o;
  o.headless = true;
  o.autoplay = true;
  o.autoplaySeed = 21;
  o.seed = 21;
  o.saveDir = dir / name;
  return o;
}

// Looks through the labels of the GUI for the first one that begins with the prefix, and gives an
// empty string when there is none. Callers run Gui::RunPass first, so that the labels match the
// present state.
std::string GuiCaption() {
  for (const tl::GuiLabel& l : tl::Gui::Labels())
    if (l.text.rfind("autoplay: ", 0) == 0) return l.text;
  return "";
}

TEST(StatusLine, SaysWhatTheBotDoesAndNamesTheTreeAhead) {
  tl::Log::SetEcho(false);
  TempDir dir;
  GameSession session;
  std::string error;
  ASSERT_TRUE(session.Start(Bot(dir, "save"), tl::AudioBackend::Silent, error)) << error;
  AddStatusLine(session);
  std::set<std::string> seen;
  bool namedATree = false;
  for (long f = 0; f < 3000; ++f) {
    session.Step(1.0f / 60.0f);
    tl::Gui::RunPass(session.GetScene());
    const std::string caption = StatusLine::Caption(session);
    // rfind with position 0 can match only at the very start, so this asks whether the caption
    // begins with what the bot is doing. More text may follow it, such as the name of a tree.
    ASSERT_EQ(caption.rfind(session.Bot()->Doing(), 0), 0u) << caption;
    ASSERT_EQ(GuiCaption(), "autoplay: " + caption);
    seen.insert(session.Bot()->Doing());
    const std::string walkingTo = "walking to ";
    if (caption.rfind(walkingTo, 0) == 0) {
      namedATree = true;
      // Being longer than the bare prefix is the proof that something is named after it.
      EXPECT_GT(caption.size(), walkingTo.size());
    }
  }
  EXPECT_TRUE(namedATree) << "never said which tree it walked to";
  // The set keeps each activity once, so a bot stuck in one or two of them for all 3000 frames
  // fails here.
  EXPECT_GE(seen.size(), 3u);
  session.TakeOverFromBot();
  tl::Gui::RunPass(session.GetScene());
  EXPECT_EQ(StatusLine::Caption(session), "");
  EXPECT_EQ(GuiCaption(), "") << "the caption outlived the demo";
}

TEST(StatusLine, TheGamePlaysTheSameWithIt) {
  tl::Log::SetEcho(false);
  TempDir dir;
  // Each run has its own session and save folder, so the second cannot pick up what the first
  // stored. The GUI pass is made in both runs, which leaves the status line as the one difference
  // between them.
  auto play = [&](bool caption) {
    GameSession session;
    std::string error;
    EXPECT_TRUE(
        session.Start(Bot(dir, caption ? "with" : "without"), tl::AudioBackend::Silent, error))
        << error;
    if (caption) AddStatusLine(session);
    for (long f = 0; f < 2000; ++f) {
      session.Step(1.0f / 60.0f);
      tl::Gui::RunPass(session.GetScene());
    }
    return StateDump(session.GetScene(), session.Built()).State();
  };
  const nlohmann::json without = play(false);
  EXPECT_EQ(play(true), without);
}

}  // namespace
