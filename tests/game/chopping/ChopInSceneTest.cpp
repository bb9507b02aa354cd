// Chopping through the real scene: the tree templates as the content builds them, the player's
// animation and its tool's hit box, the bonuses that change a hit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/world/LoopTestKit.h"
#include "platform/physics/Collider.h"

namespace {

using looptest::RealGame;

// The real game, restored at its default spot, with helpers to plant one tree next to the
// player and to watch the swings that go into it.
struct ChopGame {
  explicit ChopGame(int toolLevel = 1) {
    game.Store().SetInt("AxeDamageLevel", toolLevel);
    game.Store().SetInt("ScytheDamageLevel", toolLevel);
    game.Start();
    game.Step();
  }

  game::GameManager& Gm() { return game.Gm(); }
  tl::SceneObject& Player() { return *game.built.player; }
  game::CharacterAction& Action() { return *Player().Get<game::CharacterAction>(); }
  tl::Collider& Tool() { return *Action().AxeColider; }

  // Puts the player between the cave and a far gate of the grass land (or out of both lands),
  // so that the land detection of every frame keeps the land the test wants.
  void InGrassLand(bool grass) {
    const float z = Player().Position().z;
    auto place = [](const tl::ObjectRef& o, float at) {
      if (tl::SceneObject* s = o.Get()) s->SetPosition({0, s->Position().y, at});
    };
    place(Gm().CaveEntrance, z - 50);
    place(Gm().RainbowGate2, z - 100);
    place(Gm().GrassGate2, grass ? z + 1000 : z - 100);
    game.Step();
    ASSERT_EQ(Gm().IsinGrassLand, grass);
  }

  // A tree of TreeTypes[type] one step behind the player, where the player's still stance
  // touches it and nothing else.
  game::Tree* Plant(int type, float behind = 1.0f) {
    const game::TreeType& t = Gm().TreeTypes.at(static_cast<size_t>(type));
    const glm::vec3 p = Player().Position();
    tl::SceneObject* o = game.scene->Instantiate(*t.TreePrefab.Get(), glm::vec3(p.x, 0, p.z - behind),
                                                 glm::quat(1, 0, 0, 0));
    auto* tree = o->Get<game::Tree>();
    tree->Key = "Test";
    tree->_TypeName = t._Color;
    return tree;
  }

  // Stands still until the tree is felled (or the time runs out); the number of swings is the
  // number of times the tool's hit box switched on.
  int SwingsToFell(game::Tree* tree, float seconds = 20) {
    tl::ObjectRef ref(&tree->Object());
    int swings = 0;
    bool wasOn = Tool().Enabled();
    for (int f = 0; f < static_cast<int>(seconds * 60) && ref.Live(); ++f) {
      game.Step();
      const bool on = Tool().Enabled();
      if (on && !wasOn) ++swings;
      wasOn = on;
    }
    return ref.Live() ? -1 : swings;
  }

  RealGame game;
};

// One swing is one hit: a tree of health h falls to a tool of level L after ceil(h / (100 L))
// swings, in the forest with the axe and in the grass land with the scythe.
TEST(ChopInScene, SwingsToFellEachTreeTypeFollowTheDamageRule) {
  struct Case {
    int type;
    const char* name;
    float health;
    int level1, level2;  // swings at tool levels 1 and 2
  };
  const Case cases[] = {
      {0, "Green", 100, 1, 1},     {1, "Pine", 150, 2, 1},      {2, "Birch", 200, 2, 1},
      {3, "Autumn", 300, 3, 2},    {4, "Cherry", 400, 4, 2},    {5, "Pink", 200, 2, 1},
      {6, "Violet", 250, 3, 2},    {7, "Golden", 400, 4, 2},    {8, "Sky", 300, 3, 2},
      {9, "Wheat", 100, 1, 1},     {10, "Corn", 100, 1, 1},     {11, "Sunflower", 150, 2, 1},
      {12, "Carrot", 150, 2, 1},   {13, "Pumpkin", 200, 2, 1},  {14, "Lavender", 150, 2, 1},
  };
  for (const Case& c : cases) {
    for (int level : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + " at tool level " + std::to_string(level));
      ChopGame g(level);
      const game::TreeType& type = g.Gm().TreeTypes.at(static_cast<size_t>(c.type));
      ASSERT_EQ(type._Color, c.name);
      g.InGrassLand(c.type >= 9);
      // Crops are slimmer than trees: the player stands closer to reach one.
      game::Tree* tree = g.Plant(c.type, c.type >= 9 ? 0.7f : 1.0f);
      g.game.Step();
      ASSERT_FLOAT_EQ(tree->Health, c.health);
      const int expected = static_cast<int>(std::ceil(c.health / (100.0f * static_cast<float>(level))));
      ASSERT_EQ(expected, level == 1 ? c.level1 : c.level2);  // the table keeps to the rule
      EXPECT_EQ(g.SwingsToFell(tree), expected);
    }
  }
}

}  // namespace
