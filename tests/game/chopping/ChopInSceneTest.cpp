// Chopping through the real scene: the tree templates as the content builds them, the player's
// animation and its tool's hit box, the bonuses that change a hit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/chopping/BrokenModel.h"
#include "game/world/LoopTestKit.h"
#include "platform/physics/Collider.h"

namespace {

using testsupport::RealGame;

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
    tl::SceneObject* o = game.scene->Instantiate(
        *t.TreePrefab.Get(), glm::vec3(p.x, 0, p.z - behind), glm::quat(1, 0, 0, 0));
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

  // Steps until the tree is gone; false if it still stands after `seconds`.
  bool FelledWithin(game::Tree* tree, float seconds) {
    tl::ObjectRef ref(&tree->Object());
    for (int f = 0; f < static_cast<int>(seconds * 60) && ref.Live(); ++f) game.Step();
    return !ref.Live();
  }

  void Run(float vertical) { game.In().ScriptSetAxis("Vertical", vertical); }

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
      {0, "Green", 100, 1, 1},   {1, "Pine", 150, 2, 1},     {2, "Birch", 200, 2, 1},
      {3, "Autumn", 300, 3, 2},  {4, "Cherry", 400, 4, 2},   {5, "Pink", 200, 2, 1},
      {6, "Violet", 250, 3, 2},  {7, "Golden", 400, 4, 2},   {8, "Sky", 300, 3, 2},
      {9, "Wheat", 100, 1, 1},   {10, "Corn", 100, 1, 1},    {11, "Sunflower", 150, 2, 1},
      {12, "Carrot", 150, 2, 1}, {13, "Pumpkin", 200, 2, 1}, {14, "Lavender", 150, 2, 1},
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
      const int expected =
          static_cast<int>(std::ceil(c.health / (100.0f * static_cast<float>(level))));
      ASSERT_EQ(expected, level == 1 ? c.level1 : c.level2);  // the table keeps to the rule
      EXPECT_EQ(g.SwingsToFell(tree), expected);
    }
  }
}

// A tree stands without its broken model until its first hit makes one from the template: a
// child of the tree, turned and sized as the intact model, its pieces in the template's order.
// In the grass land it is made as well, for the pieces, but stays hidden.
TEST(ChopInScene, TheFirstHitMakesTheBrokenModelFromTheTemplate) {
  for (bool grass : {false, true}) {
    SCOPED_TRACE(grass ? "grass land" : "forest");
    ChopGame g(1);
    g.InGrassLand(grass);
    game::Tree* tree = g.Plant(grass ? 13 : 4, grass ? 0.7f : 1.0f);  // two or four swings
    ASSERT_TRUE(tree->BrokenTemplate.Live());
    EXPECT_FALSE(tree->BrokenObject.Live());
    EXPECT_TRUE(tree->BrokenParts.empty());
    const float health = tree->Health;
    for (int f = 0; f < 600 && tree->Health == health; ++f) g.game.Step();
    ASSERT_LT(tree->Health, health);

    tl::SceneObject* broken = tree->BrokenObject.Get();
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Parent(), &tree->Object());
    EXPECT_EQ(broken->ActiveSelf(), !grass);
    EXPECT_EQ(tree->SingleRenderer->Enabled(), grass);
    const tl::SceneObject& model = tree->SingleRenderer->Object();
    EXPECT_EQ(broken->LocalRotation(), model.LocalRotation());
    EXPECT_EQ(broken->LocalScale(), model.LocalScale());

    const std::vector<tl::ObjectRef>& from = tree->BrokenTemplate->Get<game::BrokenModel>()->Pieces;
    ASSERT_EQ(tree->BrokenParts.size(), from.size());
    for (size_t i = 0; i < from.size(); ++i) {
      SCOPED_TRACE(i);
      const tl::SceneObject* part = tree->BrokenParts[i].Get();
      ASSERT_NE(part, nullptr);
      EXPECT_NE(part, from[i].Get());
      EXPECT_EQ(part->Name(), from[i]->Name());
      const bool off = static_cast<int>(i) < tree->PartsIndex();
      EXPECT_EQ(part->Parent() == nullptr, off) << "the pieces come off from the first on";
      if (!off) {
        EXPECT_TRUE(part->IsDescendantOf(broken));
      }
    }
    EXPECT_GT(tree->PartsIndex(), 0);
  }
}

// While the spin runs, any tree the tool touches falls at once, standing or running.
TEST(ChopInScene, TheSpinFellsEveryTreeItTouchesAtOnce) {
  struct Case {
    const char* name;
    bool running;
  };
  for (const Case& c : {Case{"standing", false}, Case{"running", true}}) {
    SCOPED_TRACE(c.name);
    ChopGame g(1);
    g.Gm().StartSpin(9, 12);
    game::Tree* tree = nullptr;
    if (c.running) {
      // A tree in the player's way; the run carries the tool into it.
      tree = g.Plant(4, -1.5f);
      g.Run(1);
    } else {
      tree = g.Plant(4);  // Cherry, four swings of an ordinary axe
    }
    EXPECT_TRUE(g.FelledWithin(tree, 1.0f));
    EXPECT_TRUE(g.Action().IsSpinOn);
  }
}

// A spin tree of a special land grants the spin, the spin then fells the next tree at once,
// and once it is over the tool's hit box is off again and trees take ordinary hits.
TEST(ChopInScene, TheSpinOfASpinTreeFellsTheNextTreeAndEndsWithTheToolOff) {
  ChopGame g(1);
  // The rainbow forest: the cave behind the player, its gate far ahead.
  const float z = g.Player().Position().z;
  g.Gm().CaveEntrance->SetPosition({0, 0, z - 50});
  g.Gm().RainbowGate2->SetPosition({0, 0, z + 1000});
  g.Gm().GrassGate2->SetPosition({0, 0, z - 100});
  g.game.Step();
  ASSERT_TRUE(g.Gm().IsInRainbowLand);

  game::Tree* spinTree = g.Plant(5);
  spinTree->PowerIndex = 10;  // as the bonus draw leaves a spin tree
  spinTree->Health = 1;
  ASSERT_TRUE(g.FelledWithin(spinTree, 2.0f));
  ASSERT_TRUE(g.Action().IsSpinOn);

  // Running switches the chop's hit box off: only the spin's own animation can fell this one.
  game::Tree* next = g.Plant(6, -1.5f);  // Violet, 250: three ordinary swings
  g.Run(1);
  EXPECT_TRUE(g.FelledWithin(next, 1.0f));
  g.Run(0);

  for (int f = 0; f < 13 * 60 && g.Action().IsSpinOn; ++f) g.game.Step();
  ASSERT_FALSE(g.Action().IsSpinOn);
  g.game.Step();
  EXPECT_FALSE(g.Tool().Enabled());

  game::Tree* after = g.Plant(6);
  tl::ObjectRef ref(&after->Object());
  for (int f = 0; f < 300 && after->Health == 250; ++f) g.game.Step();
  ASSERT_TRUE(ref.Live());
  EXPECT_FLOAT_EQ(after->Health, 150);
}

// Running with the electric saw in the forest: the contact begins once (one ordinary hit),
// then every physics step of lasting contact takes a tenth of what is left. In the grass land
// the saw fells at once.
TEST(ChopInScene, TheSawHitsOnceThenGrindsATenthOfWhatIsLeftEachStep) {
  ChopGame g(1);
  g.InGrassLand(false);
  g.Gm().ActivateElectricBonus(3, 10);
  game::Tree* tree = g.Plant(4, -1.5f);  // Cherry, 400, in the player's way
  g.game.Step();
  g.Run(1);
  // One physics step a frame, so each frame shows one step's damage.
  std::vector<float> healths;
  for (int f = 0; f < 120 && healths.size() < 6; ++f) {
    const float before = tree->Health;
    g.game.Step(1, 0.02f);
    if (tree->Health != before || !healths.empty()) healths.push_back(tree->Health);
  }
  ASSERT_EQ(healths.size(), 6u);
  EXPECT_FLOAT_EQ(healths[0], 300);  // the ordinary hit of the contact's beginning
  for (size_t i = 1; i < healths.size(); ++i)
    EXPECT_NEAR(healths[i], healths[i - 1] * 0.9f, 0.01f) << "step " << i;
}

TEST(ChopInScene, TheSawFellsACropAtOnceInTheGrassLand) {
  ChopGame g(1);
  g.InGrassLand(true);
  g.Gm().ActivateElectricBonus(3, 10);
  game::Tree* crop = g.Plant(13, -1.0f);  // Pumpkin, 200: two scythe swings
  g.game.Step();
  g.Run(1);
  EXPECT_TRUE(g.FelledWithin(crop, 1.0f));
}

}  // namespace
