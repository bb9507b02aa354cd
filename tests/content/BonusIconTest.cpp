// A bonus tree's icon must be seen from the game's camera, which looks down on the rows: it
// stands clear above the canopy of every kind of tree, at every size a tree is drawn.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/world/LoopTestKit.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/SpriteRenderer.h"

namespace {

TEST(BonusIcon, StandsAboveTheCanopyOfEveryTreeKindAndSize) {
  testsupport::RealGame g;
  g.Start();
  g.Step();
  tl::SceneObject* icon = g.Gm().BonusSprite.Get();
  ASSERT_NE(icon, nullptr);
  for (const game::TreeType& type : g.Gm().TreeTypes) {
    // Trees vary in size by where they stand; a few places give the range.
    for (float x : {-6.0f, -1.2f, 2.4f, 4.8f}) {
      SCOPED_TRACE(type._Color + " at x " + std::to_string(x));
      tl::SceneObject* tree = g.scene->Instantiate(
          *type.TreePrefab.Get(), glm::vec3(x, 0, 40 + x * 3), glm::quat(1, 0, 0, 0));
      const tl::SceneObject* model = tree->FindChild("Model");
      float top = 0;
      for (const glm::vec3& p : model->Get<tl::MeshRenderer>()->mesh->positions)
        top = std::max(top, p.y);
      top = top * model->LossyScale().y + tree->Position().y;
      tl::SceneObject* copy = g.scene->Instantiate(*icon, tree);
      const auto* sprite = copy->Get<tl::SpriteRenderer>();
      ASSERT_NE(sprite, nullptr);
      EXPECT_TRUE(sprite->billboard) << "faces the camera";
      const float lowerEdge = copy->Position().y - sprite->size.y * 0.5f * copy->LossyScale().y;
      EXPECT_GT(lowerEdge, top) << "the canopy hides the icon";
      EXPECT_LT(lowerEdge, top + 1.0f) << "the icon floats away from its tree";
    }
  }
}

}  // namespace
