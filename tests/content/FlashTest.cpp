// The white flash hides the jumps of the cave passage and of a flight's landing: it is opaque
// in the frame the player is carried forward and until the ground has followed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/world/LoopTestKit.h"
#include "platform/ui/UiGroup.h"

namespace {

struct Frame {
  float z, floorZ, flash;
};

std::vector<Frame> Record(testsupport::RealGame& g, int frames) {
  std::vector<Frame> out;
  tl::SceneObject* flash = g.Gm().Flash.Get();
  for (int i = 0; i < frames; ++i) {
    g.Step();
    const float alpha = flash->ActiveInHierarchy() ? flash->Get<tl::UiGroup>()->Alpha() : 0.0f;
    out.push_back({g.built.player->Position().z, g.Gm().floor->Position().z, alpha});
  }
  return out;
}

TEST(Flash, CoversEveryJumpUntilTheGroundHasFollowed) {
  struct Case {
    const char* what;
    std::function<void(testsupport::RealGame&)> start;
    int frames;
  };
  const Case cases[] = {
      {"the cave passage", [](testsupport::RealGame& g) { g.Gm().CaveEntered(); }, 90},
      {"a flight's landing", [](testsupport::RealGame& g) { g.Gm().StartFly(11, 1); }, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::RealGame g;
    g.Start();
    g.Step(240);
    c.start(g);
    const std::vector<Frame> f = Record(g, c.frames);
    int jumps = 0;
    for (size_t i = 1; i + 2 < f.size(); ++i) {
      if (std::fabs(f[i].z - f[i - 1].z) < 5) continue;  // flying covers under 2 units a frame
      ++jumps;
      SCOPED_TRACE("jump in frame " + std::to_string(i));
      // From the frame before the move until the floor stands under the player again.
      size_t until = i;
      while (until < f.size() && std::fabs(f[until].floorZ - f[until].z) > 0.01f) ++until;
      for (size_t k = i - 1; k <= until + 1 && k < f.size(); ++k)
        EXPECT_FLOAT_EQ(f[k].flash, 1.0f) << "frame " << k;
    }
    EXPECT_GE(jumps, 1);
    EXPECT_EQ(f.back().flash, 0.0f) << "the flash ends";
  }
}

}  // namespace
