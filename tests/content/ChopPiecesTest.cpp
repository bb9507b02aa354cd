// Pieces that come off a chopped tree are wood: they hop about a metre, tumble and come down
// near their tree within the two seconds they last.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/chopping/Tree.h"
#include "game/world/LoopTestKit.h"
#include "platform/render/MeshRenderer.h"

namespace {

struct Flight {
  glm::vec3 start{0}, last{0};
  float top = -1e9f;
};

bool Woody(const glm::vec4& c) { return c.r > c.g && c.g > c.b; }  // browns and tans, no greens

TEST(ChopPieces, WoodThatHopsAMetreAndLandsNearItsTree) {
  testsupport::RealGame g;
  g.Start();
  g.Step(120);
  std::vector<game::Tree*> trees = g.Trees();
  ASSERT_FALSE(trees.empty());
  game::Tree* tree = trees.front();
  const glm::vec3 base = tree->Object().Position();
  tree->BreakParts(tree->StartHealth() * 0.6f);

  std::map<tl::SceneObject*, Flight> pieces;
  auto collect = [&] {
    g.scene->ForEachObject([&](tl::SceneObject& o) {
      if (o.IsTemplate() || o.Parent() || o.Name().rfind("Piece", 0) != 0) return;
      auto [it, fresh] = pieces.try_emplace(&o);
      if (fresh) it->second.start = o.Position();
      it->second.last = o.Position();
      it->second.top = std::max(it->second.top, o.Position().y);
    });
  };
  collect();
  g.Step();  // drawn once: what the player sees of them
  ASSERT_FALSE(pieces.empty());
  for (auto& [o, f] : pieces) {
    const tl::MeshRenderer* r = o->Get<tl::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    for (const glm::vec4& c : r->mesh->colors)
      ASSERT_TRUE(Woody(c)) << o->Name() << " is not wood-coloured";
  }
  for (int f = 0; f < 110; ++f) {  // just under their two seconds
    g.Step();
    for (auto& [o, fl] : pieces)
      if (!o->IsDestroying()) {
        fl.last = o->Position();
        fl.top = std::max(fl.top, o->Position().y);
      }
  }
  int hopped = 0;  // a piece may knock against the ones still in the tree
  for (const auto& [o, f] : pieces) {
    SCOPED_TRACE(o->Name());
    if (f.top - f.start.y > 0.4f) ++hopped;
    EXPECT_LT(f.top - f.start.y, 2.0f) << "flew up past the camera";
    EXPECT_LT(f.last.y, 0.6f) << "still in the air";
    EXPECT_LT(glm::distance(glm::vec2(f.last.x, f.last.z), glm::vec2(base.x, base.z)), 3.0f)
        << "landed far away";
  }
  EXPECT_GT(hopped * 2, static_cast<int>(pieces.size())) << "most pieces should hop up";
}

}  // namespace
