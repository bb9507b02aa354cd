// Felled-tree labels: trees felled one after another at the same spot add up in one rising
// "+N" instead of drawing their labels through each other.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/chopping/Tree.h"
#include "game/world/LoopTestKit.h"
#include "platform/core/Camera.h"
#include "platform/ui/UiText.h"

namespace {

// Starts the game and runs 90 frames before a test touches a tree.
struct Labels : testsupport::RealGame {
  Labels() {
    Start();
    Step(90);
  }
  // The flag is on only around the ten clicks, and no frame is stepped between them, so they all
  // land in one frame.
  void Fell(game::Tree* t) {
    Gm().IsManHelpEnabled = true;
    for (int i = 0; i < 10; ++i) t->OnTreeClicked();
    Gm().IsManHelpEnabled = false;
  }
  glm::vec2 ScreenAt(game::Tree* t) {
    return glm::vec2(scene->MainCamera()->WorldToScreenPoint(t->Object().Position()));
  }
  // Two live trees of one kind, the pair nearest (or farthest) apart on the screen.
  std::pair<game::Tree*, game::Tree*> Pair(bool nearest) {
    std::pair<game::Tree*, game::Tree*> best{nullptr, nullptr};
    // Either start value loses to the first matching pair: a real distance is below the float
    // maximum and above -1. If no two trees share an iconIndex, both pointers stay null, which the
    // test asserts against.
    float bestD = nearest ? std::numeric_limits<float>::max() : -1;
    const auto trees = Trees();
    for (game::Tree* a : trees)
      for (game::Tree* b : trees) {
        if (a == b || a->iconIndex != b->iconIndex) continue;
        const float d = glm::distance(ScreenAt(a), ScreenAt(b));
        if (nearest ? d < bestD : d > bestD) {
          bestD = d;
          best = {a, b};
        }
      }
    return best;
  }
  std::vector<std::string> ShownTexts() {
    std::vector<std::string> out;
    tl::SceneObject* layer = scene->Find("WorldPopUps");
    for (int i = 0; layer && i < layer->ChildCount(); ++i) {
      tl::SceneObject* o = layer->Child(i);
      // rfind with position 0 is a prefix test. Labels that are hidden or already being destroyed
      // don't count as shown.
      if (!o->ActiveSelf() || o->IsDestroying() || o->Name().rfind("PlusTree", 0) != 0) continue;
      for (int k = 0; k < o->ChildCount(); ++k)
        if (auto* t = o->Child(k)->Get<tl::UiText>()) out.push_back(t->Text());
    }
    return out;
  }
};

TEST(PlusLabels, TreesFelledTogetherAtOneSpotAddUpInOneLabel) {
  struct Case {
    const char* what;
    bool nearest;
    int framesBetween;
    std::vector<std::string> texts;
  };
  // The gap decides the outcome: at 0 or 20 frames the near pair shares one "+2", at 75 each tree
  // has its own "+1".
  const Case cases[] = {
      {"side by side, in one frame", true, 0, {"+2"}},
      {"side by side, a moment apart", true, 20, {"+2"}},
      {"side by side, after the first began to fade", true, 75, {"+1", "+1"}},
      {"far apart on the screen", false, 0, {"+1", "+1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each case, so no label or felled tree carries over.
    Labels g;
    auto [a, b] = g.Pair(c.nearest);
    ASSERT_NE(a, nullptr);
    g.Fell(a);
    g.Step(c.framesBetween);
    g.Fell(b);
    g.Step();
    EXPECT_EQ(g.ShownTexts(), c.texts);
  }
}

}  // namespace
