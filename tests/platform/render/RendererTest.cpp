/*
 * Draws small scenes into an offscreen context and judges them by pixels read back and by the
 * renderer's counters. The fixture sets up context, renderer, scene and camera; a test adds
 * objects, calls Frame to step, render and read back, and then samples colours with At. Where no
 * context can be created, the fixture's tests are skipped. The last test needs no fixture and
 * checks how opening a window fails without a display.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SpriteShapes.h"
#include "platform/render/Window.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "support/TempDir.h"

namespace tl {
namespace {

constexpr int kSize = 256;

// Channels are ints so that failure messages print numbers; a uint8_t would stream as a character.
struct Rgb {
  int r, g, b;
};

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The skip returns from SetUp at once, and the test body is then not run.
    if (!context_.Create(kSize, kSize, &error)) GTEST_SKIP() << error;
    ASSERT_TRUE(renderer_.Init(&error)) << error;
    scene_.SetScreenSize({kSize, kSize});
    SceneObject* cam = scene_.CreateObject("camera");
    // The middle view ray drops from height 7 to 0 over 16 units of z. At z = -1.5 it is at about
    // 2.4, so it hits the front face of a 3-unit crate centred at (0, 1.5, 0), which is what the
    // colour checks read.
    cam->SetPosition({0, 7, -12});
    cam->LookAt({0, 0, 4});
    scene_.SetMainCamera(cam->Add<Camera>());
  }
  // Runs while the context still exists, since members are destroyed after TearDown. GoogleTest
  // also calls it after a skipped SetUp, so Shutdown must cope with a renderer that was never
  // initialized.
  void TearDown() override { renderer_.Shutdown(); }

  // Replaces pixels_, so At sees the latest frame only. The tag keeps several pictures from one
  // test apart, as their file names otherwise come from the test's name alone.
  void Frame(const std::string& tag = "") {
    scene_.Step(1 / 60.f);
    renderer_.Render(scene_);
    pixels_ = ReadPixels(kSize, kSize);
    // Set TL_RENDER_SHOTS to a folder to look at what the tests drew.
    if (const char* dir = std::getenv("TL_RENDER_SHOTS")) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      // The result is ignored, so a folder that cannot be written does not fail the test.
      WritePng(std::string(dir) + "/" + name + tag + ".png", kSize, kSize, nullptr);
    }
  }
  // x, y from the bottom-left, as GL and the HUD count.
  Rgb At(int x, int y) const {
    // Rows are stored from the top with four bytes per pixel, so y is flipped: At(3, 3) reads row
    // 252 at byte (252 * 256 + 3) * 4 = 258060. Coordinates must lie in 0 to 255; nothing checks
    // them.
    const size_t i = (static_cast<size_t>(kSize - 1 - y) * kSize + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  SceneObject* Place(const MeshRef& mesh, glm::vec3 pos, glm::vec4 tint = glm::vec4(1)) {
    // Objects placed here share one name, so a lookup by "thing" is clear only while a scene holds
    // a single one.
    SceneObject* o = scene_.CreateObject("thing");
    o->SetPosition(pos);
    o->Add<MeshRenderer>(mesh, tint);
    return o;
  }

  // Declared before the renderer, and so destroyed after it.
  OffscreenContext context_;
  Renderer renderer_;
  Scene scene_;
  std::vector<uint8_t> pixels_;
};

TEST_F(RendererTest, DrawsLitInstancedMeshesWithFewDrawCalls) {
  const MeshRef ground = MeshBuilder().Plane({200, 200}, {0.45f, 0.8f, 0.35f, 1}).BuildShared();
  const MeshRef crate = MeshBuilder().Box({1, 1, 1}, {0.95f, 0.2f, 0.15f, 1}).BuildShared();
  MeshBuilder tree;
  tree.Cylinder(0.15f, 0.8f, 6, {0.55f, 0.35f, 0.2f, 1})
      .Cone(0.7f, 1.6f, 7, {0.2f, 0.65f, 0.3f, 1}, glm::translate(glm::mat4(1), {0, 0.7f, 0}));
  const MeshRef treeMesh = tree.BuildShared();
  Place(ground, {0, 0, 0});
  // Ten columns by five rows: x runs from -11.25 to 11.25 and z from 6 to 18, behind the big crate
  // as the camera sees it.
  for (int i = 0; i < 50; ++i) {
    const float x = static_cast<float>(i % 10) * 2.5f - 11.25f,
                z = 6 + static_cast<float>(i / 10) * 3;
    Place(treeMesh, {x, 0, z})->Get<MeshRenderer>()->castsBlobShadow = true;
    Place(crate, {x + 1.2f, 0.5f, z + 1.5f});
  }
  // A big crate right where the camera looks; the colour check below reads it.
  Place(crate, {0, 1.5f, 0})->SetLocalScale({3, 3, 3});
  // None of these may show or count: a template, a hidden object, a switched-off renderer.
  SceneObject* tmpl = scene_.CreateTemplate("template");
  tmpl->Add<MeshRenderer>(crate);
  Place(crate, {0, 1, 2})->SetActive(false);
  Place(crate, {0, 1, 2})->Get<MeshRenderer>()->SetEnabled(false);

  Frame();
  const RenderStats& s = renderer_.Stats();
  EXPECT_LE(s.meshDrawCalls, 3u);  // one per mesh, however many instances
  // One ground, 50 trees, 50 small crates and the big one make 102. Only the trees ask for a blob
  // shadow, hence 50 below.
  EXPECT_EQ(s.instances, 102u);
  EXPECT_EQ(s.blobShadows, 50u);
  EXPECT_EQ(s.triangles,
            ground->TriangleCount() + 50 * treeMesh->TriangleCount() + 51 * crate->TriangleCount());

  // The crate's lit red fills the middle of the picture.
  const Rgb c = At(kSize / 2, kSize / 2);
  // Channels are compared with wide margins rather than exact values, because lighting changes the
  // mesh's own colour.
  EXPECT_GT(c.r, 120);
  EXPECT_GT(c.r, c.g + 60);
  EXPECT_GT(c.r, c.b + 60);
  // Sky above, green ground below, and they differ.
  const Rgb sky = At(kSize / 2, kSize - 3), ground0 = At(10, 5);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(ground0.g, ground0.r);
  EXPECT_GT(ground0.g, ground0.b);
}

TEST_F(RendererTest, SeeThroughAndBackFacesBehave) {
  const MeshRef crate = MeshBuilder().Box({1, 1, 1}, {0.1f, 0.2f, 0.95f, 1}).BuildShared();
  // A half-transparent crate over the sky: the sky must show through it.
  Place(crate, {0, 1.5f, 0}, {1, 1, 1, 0.5f})->SetLocalScale({3, 3, 3});
  Frame();
  const Rgb faded = At(kSize / 2, kSize / 2);
  // The crate is the only object placed in this scene, so the lookup finds it. Full alpha makes it
  // opaque.
  scene_.Find("thing")->Get<MeshRenderer>()->tint = glm::vec4(1);
  Frame();
  const Rgb solid = At(kSize / 2, kSize / 2);
  // The crate has little red of its own (0.1), so the sky showing through raises that channel.
  EXPECT_GT(faded.r, solid.r + 40);
  EXPECT_GT(solid.b, solid.r + 80);
  // From inside the crate only back faces are visible: they are culled, so the sky shows.
  scene_.MainCamera()->Object().SetPosition({0, 1.5f, 0});
  // The camera is now at the crate's centre, 1.5 units from its walls.
  Frame();
  const Rgb inside = At(kSize / 2, kSize / 2);
  EXPECT_GT(inside.r, 150);
}

TEST_F(RendererTest, HudImagesShowInTheirCornersAndIconsDraw) {
  SceneObject* canvas = scene_.CreateObject("hud");
  canvas->Add<UiCanvas>();
  auto image = [&](glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, const std::string& shape,
                   glm::vec4 color) {
    SceneObject* o = scene_.CreateObject(shape, canvas);
    auto* r = o->Add<UiRect>();
    // With both anchors and the pivot on one point, pos is measured from that corner of the screen
    // to the same corner of the image, and sizeDelta is the full size. Anchor (1, 1) with size 40
    // therefore covers pixels 216 to 255 on both axes.
    r->anchorMin = r->anchorMax = r->pivot = anchor;
    r->sizeDelta = size;
    r->SetAnchoredPosition(pos);
    auto sprite = std::make_shared<Sprite>();
    sprite->shape = shape;
    sprite->color = color;
    sprite->accent = {1, 1, 1, 1};
    o->Add<UiImage>()->SetSprite(sprite);
    return o;
  };
  image({0, 0}, {0, 0}, {40, 40}, "rect", {0, 0, 1, 1});   // bottom-left corner
  image({1, 1}, {0, 0}, {40, 40}, "round", {1, 0, 0, 1});  // top-right corner
  // Every named shape in a grid: each must put some of its colours into its own cell.
  const std::vector<std::string> names = SpriteShapes::Names();
  // Cells are 30 pixels apart and images 26 wide, so neighbours do not touch. Image 7 starts at
  // (80, 90), and the grid begins clear of the blue square in the corner.
  for (size_t i = 0; i < names.size(); ++i)
    image({0, 0}, {50 + static_cast<float>(i % 6) * 30, 60 + static_cast<float>(i / 6) * 30},
          {26, 26}, names[i], {1, 0, 1, 1});

  Frame();
  const Rgb bl = At(3, 3), tr = At(kSize - 12, kSize - 12), trEdge = At(kSize - 1, kSize - 1);
  EXPECT_TRUE(bl.b > 240 && bl.r < 15 && bl.g < 15) << bl.r << "," << bl.g << "," << bl.b;
  EXPECT_TRUE(tr.r > 240 && tr.g < 15 && tr.b < 15) << tr.r << "," << tr.g << "," << tr.b;
  EXPECT_FALSE(trEdge.r > 240 && trEdge.g < 15) << "the rounded corner is cut off";
  for (size_t i = 0; i < names.size(); ++i) {
    // Must match the grid positions used when the images were placed.
    const int x0 = 50 + static_cast<int>(i % 6) * 30, y0 = 60 + static_cast<int>(i / 6) * 30;
    int magenta = 0;
    for (int y = y0; y < y0 + 26; ++y)
      for (int x = x0; x < x0 + 26; ++x) {
        const Rgb p = At(x, y);
        const bool accent = p.r > 240 && p.g > 240 && p.b > 240;
        // White counts as well, since a shape may draw parts of itself in the accent colour.
        if ((p.r > 200 && p.b > 200 && p.g < 60) || accent) ++magenta;
      }
    // Integer division gives 67, so a shape needs at least 68 of its 676 pixels coloured.
    EXPECT_GT(magenta, 26 * 26 / 10) << names[i] << " drew (almost) nothing";
  }
  // Hiding the canvas hides the HUD.
  canvas->SetActive(false);
  Frame("-hidden");
  const Rgb hidden = At(3, 3);
  EXPECT_FALSE(hidden.b > 240 && hidden.r < 15);
}

TEST_F(RendererTest, WritesPngOfTheFramebufferSize) {
  Frame();
  const testsupport::TempDir dir("render");
  const std::string path = dir / "shot.png";
  // Removes any leftover file, so the checks below read what this call wrote.
  std::remove(path.c_str());
  std::string error;
  ASSERT_TRUE(WritePng(path, kSize, kSize, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  // A PNG opens with an 8-byte signature holding the letters "PNG" from byte 1, then the IHDR
  // chunk, with width at byte 16 and height at byte 20, both big-endian. That makes 24 bytes
  // enough.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof(header));
  ASSERT_EQ(in.gcount(), 24);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
  auto be32 = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  EXPECT_EQ(be32(16), kSize);
  EXPECT_EQ(be32(20), kSize);
  std::remove(path.c_str());

  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", kSize, kSize, &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

TEST(Window, WithoutADisplayOpeningFailsWithOneLine) {
  const char* display = std::getenv("DISPLAY");
  // Copied before unsetenv, which may invalidate the pointer from getenv.
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  Window w;
  std::string error;
  const bool opened = w.Open("test", 540, 960, &error);
  // Restored before the skip and the checks, so leaving the test early cannot lose the variable.
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  if (opened) GTEST_SKIP() << "a window opened without DISPLAY (another display server?)";
  // Only says something when there was no display to restore; then the variable is still unset and
  // none may be reported.
  EXPECT_FALSE(Window::DisplayAvailable() && saved.empty());
  EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace tl
