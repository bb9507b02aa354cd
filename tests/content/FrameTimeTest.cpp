// The frame-time readout: off for a player, on with the option or its key, never over an
// advertisement.
#include <gtest/gtest.h>

#include "content/FrameTimeSwitch.h"
#include "game/world/LoopTestKit.h"
#include "platform/ui/Gui.h"

namespace {

// Runs a GUI pass itself, so the labels belong to the scene as it stands now.
bool ReadoutDrawn(testsupport::RealGame& g) {
  tl::Gui::RunPass(*g.scene);
  for (const tl::GuiLabel& l : tl::Gui::Labels())
    if (l.text.find("fps") != std::string::npos) return true;
  return false;
}

TEST(FrameTimeReadout, FollowsTheOptionTheKeyAndTheAdvertisement) {
  struct Case {
    const char* what;
    bool option;
    int presses;
    bool adShowing;
    bool drawn;
  };
  // The option sets the starting state and each press flips it, so the option and one press end in
  // off, as do two presses alone. An advertisement hides the readout whatever that state is.
  const Case cases[] = {
      {"a plain start", false, 0, false, false},
      {"the option", true, 0, false, true},
      {"one press", false, 1, false, true},
      {"two presses", false, 2, false, false},
      {"the option and a press", true, 1, false, false},
      {"the option while an ad shows", true, 0, true, false},
      {"a press while an ad shows", false, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::RealGame g;
    g.options.showFrameTime = c.option;
    g.Start();
    g.Step(3);
    // The advertisement goes up before the presses, so in the last case the key is pressed while
    // it shows.
    if (c.adShowing) g.scene->Find("AdScreen")->SetActive(true);
    for (int i = 0; i < c.presses; ++i) {
      g.In().ScriptPress(content::FrameTimeSwitch::kButton);
      // A frame after each press keeps two presses apart, so they count as two flips.
      g.Step();
    }
    g.Step();
    EXPECT_EQ(ReadoutDrawn(g), c.drawn);
  }
}

}  // namespace
