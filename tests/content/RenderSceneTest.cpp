// The real scene drawn offscreen: the world and the HUD must both reach the picture. Runs with
// no display (EGL surfaceless) and skips where no GL context can be made at all.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Gui.h"
#include "support/RealGame.h"

namespace content {
namespace {

constexpr int kWidth = 270, kHeight = 480;

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

// A region of the picture in fractions of its size, from the top-left.
struct Region {
  float left, top, right, bottom;
};

class RenderSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!context_.Create(kWidth, kHeight, &error)) GTEST_SKIP() << "no offscreen GL: " << error;
    ASSERT_TRUE(renderer_.Init(&error)) << error;
    // A returning player: the first-run cut scene is behind it, so the forest starts at once.
    game_ = std::make_unique<testsupport::RealGame>();
    game_->screen = {kWidth, kHeight};
    game_->Start();
  }

  void TearDown() override {
    renderer_.Shutdown();
    game_.reset();
  }

  // Steps undrawn frames as the headless runner does, then draws a few and keeps the last.
  void Run(int frames, int drawn) {
    for (int f = 0; f < frames; ++f) {
      game_->Step();
      if (f < frames - drawn)
        tl::Gui::RunPass(*game_->scene);
      else
        renderer_.Render(*game_->scene);
    }
    pixels_ = tl::ReadPixels(kWidth, kHeight);
    // Set TL_RENDER_SHOTS to a folder to look at the picture the checks saw.
    if (const char* dir = std::getenv("TL_RENDER_SHOTS"))
      tl::WritePng(std::string(dir) + "/RenderScene.png", kWidth, kHeight, nullptr);
  }

  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  std::vector<Rgb> Pixels(const Region& r) const {
    std::vector<Rgb> out;
    for (int y = static_cast<int>(r.top * kHeight); y < static_cast<int>(r.bottom * kHeight); ++y)
      for (int x = static_cast<int>(r.left * kWidth); x < static_cast<int>(r.right * kWidth); ++x)
        out.push_back(At(x, y));
    return out;
  }

  template <class Pred>
  double Share(const Region& r, Pred pred) const {
    const std::vector<Rgb> px = Pixels(r);
    const auto n = std::count_if(px.begin(), px.end(), pred);
    return px.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(px.size());
  }

  int MedianLuma(const Region& r) const {
    std::vector<int> l;
    for (const Rgb& p : Pixels(r)) l.push_back(p.Luma());
    std::nth_element(l.begin(), l.begin() + static_cast<long>(l.size() / 2), l.end());
    return l[l.size() / 2];
  }

  tl::OffscreenContext context_;
  tl::Renderer renderer_;
  std::unique_ptr<testsupport::RealGame> game_;
  std::vector<uint8_t> pixels_;
};

TEST_F(RenderSceneTest, WorldAndHudBothDraw) {
  // Four seconds in: the first rows stand and the title splash has faded.
  Run(240, 3);
  ASSERT_GT(game_->scene->CountWithTag("Tree"), 100) << "the first rows were not made";
  const tl::RenderStats& stats = renderer_.Stats();

  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < pixels_.size(); i += 4)
    colours.insert(static_cast<uint32_t>(pixels_[i] << 16 | pixels_[i + 1] << 8 | pixels_[i + 2]));
  EXPECT_GT(colours.size(), 500u) << "the picture is nearly flat";

  // The world: trees and ground in the middle of the screen, drawn in a few instanced calls.
  const Region world{0.10f, 0.20f, 0.55f, 0.45f};
  EXPECT_GT(Share(world, [](const Rgb& p) { return p.g > p.r + 20 && p.g > p.b + 20; }), 0.6)
      << "the middle of the screen is not forest green";
  EXPECT_GT(stats.instances, 100u);
  EXPECT_LT(stats.meshDrawCalls, stats.instances / 4) << "meshes are not drawn instanced";

  // The HUD: the orange "Sell" button bottom left, the dark coin panel top left.
  const Region sell{0.06f, 0.89f, 0.28f, 0.96f};
  EXPECT_GT(
      Share(sell, [](const Rgb& p) { return p.r > 200 && p.g > 90 && p.g < 190 && p.b < 110; }),
      0.5)
      << "no orange Sell button bottom left";
  const Region coins{0.05f, 0.025f, 0.40f, 0.085f};
  EXPECT_LT(MedianLuma(coins) + 40, MedianLuma(world)) << "no dark coin panel top left";
  EXPECT_GT(stats.hudQuads, 0u);
}

}  // namespace
}  // namespace content
