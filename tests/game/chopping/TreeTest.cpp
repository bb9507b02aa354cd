// Trees: the three damage paths, the pieces that break off, felling and removal behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/LoopTestKit.h"

namespace {

using looptest::MiniWorld;

// Exercises damage to a tree by tool contact, by the saw's lasting contact and by taps, then
// checks the pieces, the felling and what is stored. TreeWorld plants one "Green" tree with the
// key "Green34"; Hit() and Grind() call its trigger handlers directly with the tool, so no swing
// or physics contact is needed. Damage, land and bonus flags are set on the shared axe, game
// manager and action controller before the call. The last test uses the real scene for the pop-up.
struct TreeWorld : MiniWorld {
  explicit TreeWorld(float health = 100, int pieces = 7) {
    AddType("Green", 10, health, pieces);
    PlacePlayer(0);
    tree = PlantTree({0, 0, 5}, "Green34");
    treeRef = tl::ObjectRef(&tree->Object());
    Begin();
    Step();  // the tree's first frame takes its start health
  }
  void Hit() { tree->OnTriggerBegin(From(tool)); }
  void Grind() { tree->OnTriggerLast(From(tool)); }
  // A released piece is live and has no parent. Pieces vanish some two seconds after they come
  // off, so the count is right only soon after the hit.
  int Released() const {
    int n = 0;
    for (const tl::ObjectRef& p : tree->BrokenParts) n += p.Live() && p->Parent() == nullptr;
    return n;
  }
  // Destruction takes effect in a later step, so a tree felled in this frame is still live but
  // already marked as destroying.
  bool Felled() const { return !treeRef.Live() || treeRef->IsDestroying(); }

  game::Tree* tree = nullptr;
  tl::ObjectRef treeRef;
};

TEST(Tree, HitsBreakPiecesInProportionToTheDamageAndNeverTheLast) {
  struct Case {
    const char* name;
    float health;
    int pieces;
    float damage;
    int multiplier;
    // One entry for each hit, holding the running total of released pieces and not the number that
    // hit added.
    std::vector<int> partsAfterHits;
    bool felled;
  };
  // The pieces follow the damage's share of the health, rounded up and capped at one less than the
  // total. 100 of 150 on 4 pieces is 2.67, so 3 come off; the second hit then fells the tree but
  // releases no more.
  const Case cases[] = {
      {"whole health on 5 pieces", 100, 5, 100, 1, {4}, true},
      {"half on 7 pieces: 4, then the 5th and 6th", 100, 7, 50, 1, {4, 6}, true},
      {"a tenth on 10 pieces", 100, 10, 10, 1, {1}, false},
      {"a quarter on 10 pieces rounds up", 100, 10, 25, 1, {3}, false},
      {"the multiplier doubles the damage", 100, 7, 50, 2, {6}, true},
      {"more than the health", 100, 4, 300, 1, {3}, true},
      {"a single piece never comes off", 100, 1, 100, 1, {0}, true},
      {"two thirds on 4, then the rest", 150, 4, 100, 1, {3, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TreeWorld w(c.health, c.pieces);
    w.axe->AxeDamage = c.damage;
    w.gm->AxePowerMultiplier = c.multiplier;
    float health = c.health;
    for (int expected : c.partsAfterHits) {
      w.Hit();
      // Health is not clamped at zero: 300 damage on 100 leaves -200, and the tree must hold that
      // same value.
      health -= c.damage * static_cast<float>(c.multiplier);
      EXPECT_FLOAT_EQ(w.tree->Health, health);
      EXPECT_EQ(w.tree->PartsIndex(), expected);
      EXPECT_EQ(w.Released(), expected);
    }
    EXPECT_EQ(w.Felled(), c.felled);
    EXPECT_EQ(w.store->GetInt("Green", 0), c.felled ? 1 : 0);
  }
}

TEST(Tree, FirstHitInTheForestShowsTheBrokenModelAndThePiecesFlyThenGo) {
  TreeWorld w(100, 4);
  w.axe->AxeDamage = 50;
  ASSERT_FALSE(w.tree->BrokenObject->ActiveSelf());
  ASSERT_TRUE(w.tree->SingleRenderer->Enabled());
  const float startY = w.tree->BrokenParts[0]->Position().y;
  w.Hit();
  EXPECT_TRUE(w.tree->BrokenObject->ActiveSelf());
  EXPECT_FALSE(w.tree->SingleRenderer->Enabled());

  tl::ObjectRef piece = w.tree->BrokenParts[0];
  EXPECT_TRUE(piece->ActiveSelf());
  // A kinematic body would ignore the impulse, so the piece has to be non-kinematic by the time it
  // is thrown.
  EXPECT_FALSE(piece->Get<tl::RigidBody>()->isKinematic);
  w.Step(6);
  EXPECT_GT(piece->Position().y, startY + 0.5f) << "the upward impulse throws it";
  w.Step(100);  // 1.77 s
  EXPECT_TRUE(piece.Live());
  w.Step(20);  // past 2 s
  EXPECT_FALSE(piece.Live());
  EXPECT_TRUE(w.tree->BrokenParts[3].Live()) << "the last piece stays with the tree";
}

TEST(Tree, InTheGrassLandTheIntactModelStaysAndTheScytheDamageApplies) {
  TreeWorld w(100, 4);
  w.gm->IsinGrassLand = true;
  // The two damages differ so that the result tells which was used: 50 left means the scythe, 10
  // would mean the axe.
  w.axe->AxeDamage = 90;
  w.axe->ScytheDamage = 50;
  w.Hit();
  EXPECT_FLOAT_EQ(w.tree->Health, 50);
  EXPECT_FALSE(w.tree->BrokenObject->ActiveSelf());
  EXPECT_TRUE(w.tree->SingleRenderer->Enabled());
  // Half the health on 4 pieces releases 2, the same proportion as in the forest.
  EXPECT_EQ(w.Released(), 2);
  // The pieces still fly off, though the broken model they come from stays hidden.
  tl::ObjectRef piece = w.tree->BrokenParts[0];
  const float startY = piece->Position().y;
  EXPECT_TRUE(piece->ActiveInHierarchy());
  w.Step(6);
  EXPECT_GT(piece->Position().y, startY + 0.5f);
}

TEST(Tree, OnlyTheToolTagHits) {
  TreeWorld w;
  w.tool->SetTag("Player");
  w.Hit();
  // With the saw on, the tag is all that keeps Grind() from doing damage.
  w.gm->IsElectricSawEnabled = true;
  w.Grind();
  EXPECT_FLOAT_EQ(w.tree->Health, 100);
  EXPECT_EQ(w.tree->PartsIndex(), 0);
}

TEST(Tree, SpinAndTheSawInTheGrassLandFellAtOnce) {
  {
    TreeWorld w(1000, 5);
    w.action->IsSpinOn = true;
    w.Hit();
    EXPECT_LE(w.tree->Health, 0);
    EXPECT_TRUE(w.Felled());
    EXPECT_EQ(w.tree->PartsIndex(), 4);
  }
  {
    TreeWorld w(1000, 5);
    w.gm->IsElectricSawEnabled = true;
    w.gm->IsinGrassLand = true;
    // The list is copied because the step below destroys the tree that owns it.
    const std::vector<tl::ObjectRef> parts = w.tree->BrokenParts;
    w.Hit();
    EXPECT_TRUE(w.Felled());
    // The saw shreds three of every four pieces at once; the first flies.
    w.Step();
    EXPECT_TRUE(parts[0].Live());
    // Pieces 1 to 3 are gone while piece 0 flies on. Index 4 is left out, as the last piece is
    // never released.
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(parts[static_cast<size_t>(i)].Live()) << i;
  }
}

TEST(Tree, SawInTheForestHitsWithTheToolThenGrindsATenthAStep) {
  TreeWorld w(100, 10);
  w.gm->IsElectricSawEnabled = true;
  w.axe->AxeDamage = 40;
  w.Hit();
  EXPECT_FLOAT_EQ(w.tree->Health, 60);
  // Each grind takes a tenth of what is left: 60 becomes 54, then 48.6. The amounts shrink, unlike
  // those of the taps, which take a tenth of the start health.
  w.Grind();
  EXPECT_FLOAT_EQ(w.tree->Health, 54);
  w.Grind();
  EXPECT_FLOAT_EQ(w.tree->Health, 48.6f);
  EXPECT_FALSE(w.Felled());

  w.gm->IsElectricSawEnabled = false;
  w.Grind();
  EXPECT_FLOAT_EQ(w.tree->Health, 48.6f) << "no grinding without the saw";
}

TEST(Tree, TapsChopOnlyWithManHelpATenthOfTheStartHealthEach) {
  TreeWorld w(150, 10);
  w.tree->OnTreeClicked();
  EXPECT_FLOAT_EQ(w.tree->Health, 150);
  w.gm->IsManHelpEnabled = true;
  // Each tap takes 150 / 10 = 15, so nine leave 15 and the tenth fells the tree. The earlier tap,
  // without the help, must not count among them.
  for (int i = 1; i <= 9; ++i) {
    w.tree->OnTreeClicked();
    EXPECT_FLOAT_EQ(w.tree->Health, 150 - 15.0f * static_cast<float>(i));
  }
  EXPECT_FALSE(w.Felled());
  w.tree->OnTreeClicked();
  EXPECT_TRUE(w.Felled());
  EXPECT_EQ(w.store->GetInt("Green", 0), 1);
}

TEST(Tree, LastSpawnBonusIsStoredOnlyForAFellingByContact) {
  {
    TreeWorld w;
    w.tree->PowerIndex = 6;
    w.Hit();
    ASSERT_TRUE(w.Felled());
    EXPECT_EQ(w.store->GetInt("LastSpawnBonus", 0), 6);
    EXPECT_EQ(w.gm->BonusTreePos, glm::vec3(0, 0, 5));
    EXPECT_TRUE(w.action->isGetNewLook);
  }
  {
    TreeWorld w;
    w.tree->PowerIndex = 10;  // a spin: not granted through taps
    w.gm->IsManHelpEnabled = true;
    // A position no tree here stands at, so that any write by the felling would show.
    w.gm->BonusTreePos = {9, 9, 9};
    for (int i = 0; i < 10; ++i) w.tree->OnTreeClicked();
    ASSERT_TRUE(w.Felled());
    EXPECT_FALSE(w.store->HasKey("LastSpawnBonus"));
    EXPECT_EQ(w.gm->BonusTreePos, glm::vec3(9, 9, 9));
    EXPECT_TRUE(w.action->isGetNewLook);
  }
}

TEST(Tree, FellingStoresTheMarkerAndTheStockAndRefreshesTheCounters) {
  TreeWorld w;
  w.store->SetInt("Green", 4);
  // Set to a non-zero value first, since the reset to 0 is the only sign of the sound that the
  // test can read.
  w.gm->CutSoundDelayTime = 1;
  w.Hit();
  EXPECT_EQ(w.gm->CutSoundDelayTime, 0) << "the cut sound played";
  EXPECT_TRUE(w.store->HasKey("Green34"));
  // The marker's value is 0, the same as a common default, so a felled tree is recognised by the
  // key being present and not by its value. The -1 fallback keeps a missing key from looking like
  // a marker.
  EXPECT_EQ(w.store->GetInt("Green34", -1), 0);
  EXPECT_EQ(w.store->GetInt("Green", 0), 5);
  EXPECT_EQ(w.gm->TreeTypes[0]._Count, 5);
  w.Step();
  EXPECT_FALSE(w.treeRef.Live());
}

TEST(Tree, FellingTwiceInOneFrameCountsOnce) {
  TreeWorld w;
  w.gm->IsElectricSawEnabled = true;
  w.Hit();    // felled
  w.Hit();    // a second tool contact in the same frame
  w.Grind();  // and the saw's grinding
  // The felled object lives on until the step, so its handlers can still be reached; the later
  // contacts must not add to the stock again.
  EXPECT_EQ(w.store->GetInt("Green", 0), 1);
}

TEST(Tree, TreesMoreThanThirtyBehindGoUncountedUnlessFlying) {
  struct Case {
    float playerZ;
    bool flying;
    bool removed;
  };
  // The tree stands at z 5, so a player at 35 is exactly thirty ahead and the tree stays, while
  // 35.1 removes it. At 80 it would be long gone, but the flight keeps it.
  const Case cases[] = {{35.0f, false, false}, {35.1f, false, true}, {80, true, false}};
  for (const Case& c : cases) {
    TreeWorld w;
    // Without speed and height the flight leaves the player where the test puts it, so only the
    // flag differs between the cases.
    w.action->flySpeed = 0;
    w.action->FlyYPos = 0;
    w.action->IsFlyMoodOn = c.flying;
    w.PlacePlayer(c.playerZ);
    w.Step(2);
    EXPECT_EQ(!w.treeRef.Live(), c.removed) << c.playerZ;
    EXPECT_FALSE(w.store->HasKey("Green"));
    EXPECT_FALSE(w.store->HasKey("Green34"));
  }
}

}  // namespace

namespace {

// The felling pop-up in the real scene: it rises from the tree's screen point and goes.
TEST(Tree, AFelledTreeShowsItsPopUpRisingOverIt) {
  testsupport::RealGame g;
  g.Start();
  g.Step(2);
  game::Tree* tree = nullptr;
  for (game::Tree* t : g.Trees())
    if (t->Key == "Green05") tree = t;
  ASSERT_NE(tree, nullptr);
  tl::SceneObject* model = g.Gm().PlusTree.at(static_cast<size_t>(tree->iconIndex)).Get();
  // Taken before the hit, while the tree still exists and the camera has not moved on.
  const glm::vec3 screen = g.built.camera->WorldToScreenPoint(tree->Object().Position());
  tl::SceneObject* tool = &g.Gm()._AxeScript->Object();  // the player's real tool collider
  tree->OnTriggerBegin(looptest::MiniWorld::From(tool));

  auto popUps = [&] {
    std::vector<tl::SceneObject*> out;
    g.scene->ForEachObject([&](tl::SceneObject& o) {
      // A pop-up is a copy that bears its model's name, so the model itself has to be left out,
      // and so do copies already on their way out.
      if (&o != model && o.Name() == model->Name() && !o.IsDestroying()) out.push_back(&o);
    });
    return out;
  };
  auto pops = popUps();
  ASSERT_EQ(pops.size(), 1u);
  tl::ObjectRef pop(pops[0]);
  EXPECT_TRUE(pop->ActiveSelf());
  EXPECT_EQ(pop->Parent(), model->Parent());
  EXPECT_NEAR(pop->Position().x, screen.x, 0.5f);
  EXPECT_NEAR(pop->Position().y, screen.y, 0.5f);
  g.Step(84);  // 1.4 s
  ASSERT_TRUE(pop.Live());
  // Nearly all of its 250 up (the tweens' default easing slows the end), never past it.
  const float rise = pop->Position().y - screen.y;
  EXPECT_GT(rise, 225.0f);
  EXPECT_LE(rise, 250.0f + 1e-3f);
  EXPECT_NEAR(pop->Position().x, screen.x, 0.5f);
  // 92 frames have now passed, about 1.53 s. The pop-up was still there at 1.4 s, so its end must
  // fall between the two.
  g.Step(8);
  EXPECT_FALSE(pop.Live());
  EXPECT_EQ(g.Store().GetInt("Green", 0), 1);
}

}  // namespace
