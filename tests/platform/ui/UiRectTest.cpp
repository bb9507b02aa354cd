/*
 * Checks how anchored rects become pixel positions through resizes, scaled parents, direct
 * position writes, re-parenting and copying, and how group alpha multiplies down the tree. Layout
 * is reached by two routes: a query on a rect, which brings it up to date at once, and the
 * canvas's late pass within a scene step. The canvas layout tests at the end read object positions
 * before any query, then sync the rect and require that it stays put, so both routes have to
 * agree.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

using namespace tl;

namespace {

constexpr float kEps = 1e-3f;

// A rect is the x and y of its lower-left corner, then width and height; the index in the message
// tells which of the four is off.
void ExpectRect(glm::vec4 expected, glm::vec4 actual, const std::string& what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(expected[i], actual[i], kEps) << what << " [" << i << "]";
}

struct Hud {
  Scene scene;
  SceneObject* root;
  Hud() {
    Log::SetEcho(false);
    root = scene.CreateObject("hud");
    root->Add<UiCanvas>()->Fit();
  }
  // A null parent means the canvas root. The size is the span between the anchors plus sizeDelta:
  // anchors 0 to 1 across a 540 wide parent with a delta of -20 give a width of 520.
  UiRect* Element(const std::string& name, SceneObject* parent, glm::vec2 aMin, glm::vec2 aMax,
                  glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 anchored) {
    SceneObject* o = scene.CreateObject(name, parent ? parent : root);
    auto* r = o->Add<UiRect>();
    r->anchorMin = aMin;
    r->anchorMax = aMax;
    r->pivot = pivot;
    r->sizeDelta = sizeDelta;
    r->SetAnchoredPosition(anchored);
    return r;
  }
};

}  // namespace

TEST(UiRectTest, AnchoredElementsFollowTheScreenThroughResizes) {
  Hud hud;
  hud.scene.SetScreenSize({540, 960});
  hud.scene.Begin();
  UiRect* topRight = hud.Element("tr", nullptr, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10});
  UiRect* bottomLeft = hud.Element("bl", nullptr, {0, 0}, {0, 0}, {0, 0}, {80, 80}, {20, 30});
  UiRect* topBar = hud.Element("bar", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {-20, 60}, {0, 0});
  UiRect* centre =
      hud.Element("c", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {0, 100});
  // Sits at the right end of the stretched bar, so it moves when the bar grows.
  UiRect* inBar =
      hud.Element("inbar", &topBar->Object(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {30, 30}, {-5, 0});

  const glm::ivec2 sizes[] = {{540, 960}, {1280, 720}, {540, 960}};
  for (glm::ivec2 s : sizes) {
    hud.scene.SetScreenSize(s);
    hud.scene.Step(1 / 60.f);  // the canvas lays out late in the frame
    const float w = float(s.x), h = float(s.y);
    const std::string at = std::to_string(s.x) + "x" + std::to_string(s.y);
    // Anchors and pivot are all the top-right corner, so the rect's own corner sits 10 in from the
    // screen's: left is w - 10 - 100 and bottom is h - 10 - 50.
    ExpectRect({w - 110, h - 60, 100, 50}, topRight->ScreenRect(), "top-right at " + at);
    ExpectRect({20, 30, 80, 80}, bottomLeft->ScreenRect(), "bottom-left at " + at);
    ExpectRect({10, h - 60, w - 20, 60}, topBar->ScreenRect(), "top bar at " + at);
    ExpectRect({w / 2 - 20, h / 2 + 80, 40, 40}, centre->ScreenRect(), "centre at " + at);
    // The bar ends at w - 10 and its middle is at h - 30. The child's right edge is 5 left of that
    // end, and half its height below the middle gives h - 30 - 15.
    ExpectRect({w - 10 - 5 - 30, h - 45, 30, 30}, inBar->ScreenRect(), "in bar at " + at);
    // Layout changes the pixels only; the anchored position stays as it was set.
    EXPECT_NEAR(topRight->AnchoredPosition().x, -10, kEps);
    EXPECT_TRUE(topRight->Contains({w - 11, h - 11}));
  }
}

TEST(UiRectTest, LayoutIsAppliedOnQueryWithoutAFrame) {
  Hud hud;
  UiRect* corner = hud.Element("tr", nullptr, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0});
  hud.scene.SetScreenSize({1280, 720});
  // No step has run since the resize, so the query itself must lay the rect out: 1280 - 100 and
  // 720 - 50.
  ExpectRect({1180, 670, 100, 50}, corner->ScreenRect(), "after resize");
}

TEST(UiRectTest, PixelPositionsAndAnchoredPositionsAgreeUnderAScaledParent) {
  Hud hud;
  hud.scene.SetScreenSize({540, 960});
  UiRect* panel = hud.Element("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 200});
  panel->Object().SetLocalScale({2, 2, 1});
  UiRect* item = hud.Element("item", &panel->Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                             {10, 10}, {0, 0});
  SceneObject& o = item->Object();
  // The panel's centre is at (100, 200) + 2 * (100, 50).
  EXPECT_NEAR(o.Position().x, 300, kEps);
  EXPECT_NEAR(o.Position().y, 300, kEps);

  o.SetPosition({320, 340, 0});  // pixels, as a pop-up is placed over a world point
  EXPECT_NEAR(item->AnchoredPosition().x, 10, kEps);  // parent-local units: half the pixels
  EXPECT_NEAR(item->AnchoredPosition().y, 20, kEps);
  item->SetAnchoredPosition(item->AnchoredPosition() + glm::vec2(0, 250));
  // The 250 units are in the panel's space, which is scaled by 2, so they come out as 500 pixels.
  EXPECT_NEAR(o.Position().y, 340 + 500, kEps);
  EXPECT_NEAR(o.Position().x, 320, kEps);

  // Re-parenting that keeps the world position keeps the rect on screen, and the anchored
  // position is then measured from the new parent.
  const glm::vec4 before = item->ScreenRect();
  o.SetParent(hud.root, true);
  ExpectRect(before, item->ScreenRect(), "after re-parenting");
  // The item is anchored to its parent's centre, which for the root is x 270 on a 540 wide screen,
  // so the offset is now 50 unscaled pixels.
  EXPECT_NEAR(item->AnchoredPosition().x, 320 - 270, kEps);
}

TEST(UiRectTest, APositionWrittenRightAfterAResizeIsKept) {
  Hud hud;
  hud.scene.SetScreenSize({540, 960});
  UiRect* icon = hud.Element("icon", nullptr, {1, 1}, {1, 1}, {0.5f, 0.5f}, {20, 20}, {-50, -50});
  hud.scene.SetScreenSize({1280, 720});
  icon->Object().SetPosition({100, 100, 0});  // before any layout has seen the new size
  UiCanvas::LayoutAll(hud.scene);
  EXPECT_NEAR(icon->Object().Position().x, 100, kEps);
  EXPECT_NEAR(icon->Object().Position().y, 100, kEps);
  // The written pixel wins and the anchored position takes up the difference: measured from the
  // right edge at 1280, x 100 is -1180.
  EXPECT_NEAR(icon->AnchoredPosition().x, 100 - 1280, kEps);
}

TEST(UiRectTest, ScreenRectAndContainsIncludeScale) {
  Hud hud;
  UiRect* r = hud.Element("r", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}, {200, 300});
  r->Object().SetLocalScale({2, 2, 1});
  // Scale works about the pivot, here the centre: 100 x 50 doubles to 200 x 100 around (200, 300),
  // which puts the corner at (100, 250).
  ExpectRect({100, 250, 200, 100}, r->ScreenRect(), "scaled");
  struct Case {
    glm::vec2 p;
    // The edges are half open: the lower-left corner (100, 250) is inside, while x 300 and y 350,
    // the right and top edges, are outside.
    bool inside;
  } cases[] = {{{200, 300}, true},  {{100, 250}, true}, {{299, 349}, true},
               {{300, 300}, false}, {{99, 300}, false}, {{200, 350}, false}};
  for (const Case& c : cases) EXPECT_EQ(c.inside, r->Contains(c.p)) << c.p.x << "," << c.p.y;
  r->Object().SetLocalScale({0, 0, 0});  // a pop-up about to grow in
  // At zero scale the rect has no extent, so not even its own pivot point is inside.
  EXPECT_FALSE(r->Contains({200, 300}));
}

TEST(UiRectTest, CopiesKeepTheirLayoutUnderTheSameParent) {
  Hud hud;
  UiRect* tpl = hud.Element("tpl", nullptr, {1, 0}, {1, 0}, {1, 0}, {40, 40}, {-10, 10});
  tpl->Object().SetActive(false);
  hud.scene.SetScreenSize({1280, 720});
  SceneObject* copy = hud.scene.Instantiate(tpl->Object(), hud.root);
  copy->SetActive(true);
  // The template was set up before the resize and is inactive, yet its copy must follow the new
  // width: 1280 - 10 - 40 = 1230.
  ExpectRect({1280 - 50, 10, 40, 40}, copy->Get<UiRect>()->ScreenRect(), "copy");
}

TEST(UiGroupTest, EffectiveAlphaMultipliesEnabledGroupsAbove) {
  Log::SetEcho(false);
  Scene scene;
  SceneObject* top = scene.CreateObject("top");
  SceneObject* mid = scene.CreateObject("mid", top);
  SceneObject* leaf = scene.CreateObject("leaf", mid);
  auto* gTop = top->Add<UiGroup>();
  auto* gMid = mid->Add<UiGroup>();
  gTop->SetAlpha(0.5f);
  gMid->SetAlpha(0.4f);
  EXPECT_NEAR(gMid->EffectiveAlpha(), 0.2f, 1e-6f);
  // The leaf has no group of its own, so its alpha comes wholly from the objects above it: 0.4 *
  // 0.5.
  EXPECT_NEAR(UiGroup::EffectiveAlphaOf(*leaf), 0.2f, 1e-6f);
  // A disabled group drops out of the product, which leaves 0.4, rather than hiding what is below
  // it.
  gTop->SetEnabled(false);
  EXPECT_NEAR(UiGroup::EffectiveAlphaOf(*leaf), 0.4f, 1e-6f);
  // SetAlpha clamps to the range 0 to 1, so 3 is stored as 1 and -1 as 0.
  gMid->SetAlpha(3);
  EXPECT_EQ(gMid->Alpha(), 1);
  gMid->SetAlpha(-1);
  EXPECT_EQ(gMid->Alpha(), 0);
}

// The canvas's late layout places the objects themselves (read here without the lazy query),
// finds rects that arrive, move or go after its first pass, and leaves a still HUD untouched.
TEST(UiCanvasLayoutTest, FollowsTheTreeAsItChangesAndMovesNothingWhenNothingChanged) {
  Hud hud;
  hud.scene.SetScreenSize({540, 960});
  hud.scene.Begin();
  UiRect* bar = hud.Element("bar", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {-20, 60}, {0, 0});
  // Stays null until the first change creates it; the loop below reads it after every change, so
  // that change has to come first.
  UiRect* late = nullptr;
  UiRect* gone = hud.Element("gone", nullptr, {1, 0}, {1, 0}, {1, 0}, {10, 10}, {0, 0});
  hud.scene.Step(1 / 60.f);

  // The step above has settled the layout, so an equal stamp after another step shows that the
  // late pass did not touch the object.
  const uint32_t still = bar->Object().WorldStamp();
  hud.scene.Step(1 / 60.f);
  EXPECT_EQ(bar->Object().WorldStamp(), still) << "nothing changed, so nothing was moved";

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  SceneObject* holder = hud.scene.CreateObject("holder", hud.root);
  // These run in order on one HUD and build on each other: the last two move the rect that the
  // first one makes.
  const Change changes[] = {
      {"a rect made after the first pass",
       [&] {
         late = hud.Element("late", &bar->Object(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {30, 30},
                            {-5, 0});
       }},
      {"a rect destroyed", [&] { hud.scene.Destroy(&gone->Object()); }},
      {"a rect moved under a plain object", [&] { late->Object().SetParent(holder); }},
      {"the rect moved back under the bar", [&] { late->Object().SetParent(&bar->Object()); }},
  };
  int step = 0;
  for (const Change& c : changes) {
    c.apply();
    hud.scene.Step(1 / 60.f);
    // The size alternates, starting away from the initial 540 x 960, so each round brings a real
    // resize after the change has had a frame of its own.
    const glm::ivec2 s = (step++ % 2 == 0) ? glm::ivec2(1280, 720) : glm::ivec2(540, 960);
    hud.scene.SetScreenSize(s);
    hud.scene.Step(1 / 60.f);
    const float w = float(s.x), h = float(s.y);
    EXPECT_NEAR(bar->Object().Position().x, w / 2, kEps) << c.what;
    EXPECT_NEAR(bar->Object().Position().y, h, kEps) << c.what;
    // The late pass left each rect where a query of its own would have put it.
    const glm::vec3 placed = late->Object().Position();
    // The position has to be read before this call, since Sync would itself correct a rect that
    // the late pass had missed.
    late->Sync();
    EXPECT_EQ(late->Object().Position(), placed) << c.what;
    // The counter has already gone up, so 1 means the first change, made at 1280 x 720: the pivot,
    // at the middle of the right edge, is at (1265, 690).
    if (step == 1) {
      EXPECT_NEAR(placed.x, w - 10 - 5, kEps) << c.what;
      EXPECT_NEAR(placed.y, h - 30, kEps) << c.what;
    }
  }
}

// The late pass skips rects whose layout inputs are as they were: every input it weighs must
// still bring the rect up to date on the frame it changes, with the screen left as it is.
TEST(UiCanvasLayoutTest, EachLayoutInputChangedAloneIsFollowedOnItsFrame) {
  struct Change {
    const char* what;
    std::function<void(UiRect& panel, UiRect& child)> apply;
  };
  const Change changes[] = {
      {"own anchors",
       [](UiRect&, UiRect& c) {
         c.anchorMin = c.anchorMax = {0.25f, 0.75f};
       }},
      {"own pivot",
       [](UiRect&, UiRect& c) {
         c.pivot = {0, 1};
       }},
      {"parent size",
       [](UiRect& p, UiRect&) {
         // The child's own fields are left alone in the panel cases; it has to move because its
         // parent's layout did.
         p.sizeDelta = {-100, -300};
       }},
      {"parent pivot",
       [](UiRect& p, UiRect&) {
         p.pivot = {0.2f, 0.9f};
       }},
      {"parent anchors",
       [](UiRect& p, UiRect&) {
         p.anchorMin = {0.1f, 0.2f};
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // A fresh HUD for each case keeps the changes apart, so one input alone must be enough to set
    // off the layout.
    Hud hud;
    hud.scene.SetScreenSize({540, 960});
    hud.scene.Begin();
    UiRect* panel = hud.Element("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0});
    UiRect* child =
        hud.Element("child", &panel->Object(), {0.5f, 0}, {1, 0.5f}, {1, 0}, {50, 20}, {-8, 6});
    hud.scene.Step(1 / 60.f);
    // By this second step nothing has changed since the last layout, so the pass is in the state
    // where it may skip the rects when the change arrives.
    hud.scene.Step(1 / 60.f);
    const glm::vec3 before = child->Object().Position();
    c.apply(*panel, *child);
    hud.scene.Step(1 / 60.f);
    const glm::vec3 placed = child->Object().Position();
    // Without this, a change that has no effect on the child would let the comparison below pass
    // even if the late pass had ignored it.
    EXPECT_NE(placed, before) << "the change moves the child";
    child->Sync();
    EXPECT_EQ(child->Object().Position(), placed) << "the pass left it where a query puts it";
  }
}
