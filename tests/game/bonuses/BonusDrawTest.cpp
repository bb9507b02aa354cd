// Which bonus a new bonus tree carries, how it looks, and the delay before the next one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/bonuses/BonusScript.h"
#include "game/world/LoopTestKit.h"
#include "platform/ui/SpriteRenderer.h"

namespace {

// A small world for checking bonus draws, with a look template that carries a sprite renderer and
// a script with nine sprites. The template has to be handed to the manager before Begin, and Draw
// then plants a tree, names its type and lets SetTreePowerIndex choose the power. That choice
// reads the manager's flags and the stored last bonus, so the tests set those first and then read
// the tree, its look or the next delay. Tests that draw many times destroy each tree and step
// before drawing again.
struct DrawWorld : looptest::MiniWorld {
  DrawWorld() {
    AddType("Green", 1);
    look = scene.CreateTemplate("BonusSprite");
    look->SetLocalPosition({0, 1.6f, 0});
    auto* sr = look->Add<tl::SpriteRenderer>();
    auto* script = look->Add<game::BonusScript>();
    script->_renderer = sr;
    // Eleven powers share nine sprites because 8 and 9 have no look, so the valid sprite indices
    // run from 0 to 8.
    for (int i = 0; i < 9; ++i) {
      auto s = std::make_shared<tl::Sprite>();
      s->name = "bonus-" + std::to_string(i);
      script->BonusSprites.push_back(s);
    }
    gm->BonusSprite = look;
    Begin();
  }
  // A fresh tree made a bonus tree under the current flags.
  game::Tree* Draw(const std::string& typeName = "Green") {
    game::Tree* t = PlantTree({0, 0, 10});
    t->_TypeName = typeName;
    gm->SetTreePowerIndex(t);
    return t;
  }
  tl::SceneObject* look = nullptr;
};

// Both ends are included: Range(1, 7) holds seven numbers.
std::set<int> Range(int from, int to) {
  std::set<int> s;
  for (int i = from; i <= to; ++i) s.insert(i);
  return s;
}

TEST(BonusDraw, EachLandAndRestrictionDrawsItsOwnPowerIndices) {
  std::set<int> forest = Range(1, 9);
  // With 1 to 9 already in the set, adding 11 leaves 10 as the one power the plain forest must not
  // give.
  forest.insert(11);
  const struct {
    const char* what;
    bool rainbow, grass, flag;
    int typesSpawned;
    const char* typeName;
    std::set<int> expected;
  } cases[] = {
      {"forest: never the spin", false, false, false, 0, "Green", forest},
      {"rainbow forest: any", true, false, false, 0, "Green", Range(1, 11)},
      {"grass land: any", false, true, false, 0, "Green", Range(1, 11)},
      {"restricted by the last delay", false, false, true, 0, "Green", Range(1, 7)},
      {"the companion's type", true, false, false, 0, "Dorthy", Range(1, 7)},
      {"fourth forest stage", false, false, false, 4, "Green", Range(1, 7)},
  };
  for (const auto& c : cases) {
    DrawWorld w;
    SCOPED_TRACE(c.what);
    std::set<int> seen;
    // The sets are compared for equality, so the draws must be numerous enough to turn up every
    // allowed power as well as none outside the set.
    for (int i = 0; i < 1500; ++i) {
      // All the flags are written again before each draw, because a draw can itself change
      // IsOnlyMushroomAsBonus and would otherwise restrict the one after it.
      w.gm->IsInRainbowLand = c.rainbow;
      w.gm->IsinGrassLand = c.grass;
      w.gm->IsOnlyMushroomAsBonus = c.flag;
      w.gm->TypesSpawned = c.typesSpawned;
      seen.insert(w.Draw(c.typeName)->PowerIndex);
      w.scene.Destroy(&w.scene.FindAll<game::Tree>().back()->Object());
      w.Step();
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST(BonusDraw, TheLookFollowsThePowerIndexAndEightAndNineStayHidden) {
  DrawWorld w;
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    // The rainbow land with the restriction cleared allows all eleven powers, so both the marked
    // and the hidden kind come up.
    w.gm->IsInRainbowLand = true;
    w.gm->IsOnlyMushroomAsBonus = false;
    game::Tree* t = w.Draw();
    const int p = t->PowerIndex;
    seen.insert(p);
    SCOPED_TRACE(testing::Message() << "power " << p);
    tl::SceneObject& o = t->Object();
    const bool marked = p != 8 && p != 9;
    EXPECT_FLOAT_EQ(t->Health, marked ? 1.0f : 100.0f);
    EXPECT_EQ(t->SingleRenderer->Enabled(), !marked);
    // The tree's own children are its two models; a bonus look is the third.
    ASSERT_EQ(o.ChildCount(), marked ? 3u : 2u);
    if (marked) {
      tl::SceneObject* lookCopy = o.Child(2);
      auto* script = lookCopy->Get<game::BonusScript>();
      ASSERT_NE(script, nullptr);
      // The sprite list closes the gap left by 8 and 9: power 7 uses sprite 6, power 10 uses
      // sprite 7 and power 11 uses sprite 8.
      const int sprite = p <= 7 ? p - 1 : p - 3;
      EXPECT_EQ(script->_bonusIndex, sprite);
      EXPECT_EQ(lookCopy->Get<tl::SpriteRenderer>()->Sprite(), script->BonusSprites[sprite]);
      EXPECT_EQ(lookCopy->LocalPosition(), glm::vec3(0, 1.6f, 0));  // the template's placement
    }
    w.scene.Destroy(&o);
    w.Step();
  }
  // Without this the loop could pass while never meeting 8 or 9, the two powers with different
  // expectations.
  EXPECT_EQ(seen, Range(1, 11));
}

// A stored 0 matches no power, so those rows show the substitution alone. With 7 stored and cut
// speed 1, a drawn 8 still becomes 7: the repeat rule looks at the number drawn, not at the one
// given.
TEST(BonusDraw, NoRepeatOfTheLastFelledAndTheCutSpeedSubstitutions) {
  const struct {
    float cutSpeed;
    int stored, drawn, given;
  } cases[] = {
      {1, 0, 8, 7},
      {2, 0, 9, 7},
      {3, 0, 11, 8},
      {-1, 0, 9, 7},
      {1, 0, 10, 10},
      {1, 0, 3, 3},
      {0, 0, 8, 8},
      {0, 0, 9, 9},
      {0, 0, 11, 11},
      // The substitution may give the last felled bonus again.
      {1, 7, 8, 7},
      {0, 5, 11, 11},
  };
  for (const auto& c : cases) {
    DrawWorld w;
    w.action->CutSpeed = c.cutSpeed;
    w.store->SetInt("LastSpawnBonus", c.stored);
    EXPECT_EQ(w.gm->GetPowerUp(c.drawn), c.given)
        << "cut speed " << c.cutSpeed << " stored " << c.stored << " drawn " << c.drawn;
  }

  // A repeat is drawn again, keeping the restriction of the moment.
  DrawWorld w;
  w.store->SetInt("LastSpawnBonus", 3);
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    // The redraw obeys this flag, which keeps the results within 1 to 7; the stored 3 is then the
    // only one of them that must be missing.
    w.gm->IsOnlyMushroomAsBonus = true;
    seen.insert(w.gm->GetPowerUp(3));
  }
  std::set<int> expected = Range(1, 7);
  expected.erase(3);
  EXPECT_EQ(seen, expected);
}

TEST(BonusDraw, EachBonusTreeClosesTheGateAndDrawsTheNextDelay) {
  DrawWorld w;
  std::set<float> longDelays, shortDelays;
  for (int i = 0; i < 400; ++i) {
    // Any value other than 0 would do here; it makes the reset by the draw visible.
    w.gm->LastPowerUpSpawnedTime = 99;
    // Cleared first, so that if the flag is set after Draw, this very draw set it, and the delay
    // just drawn belongs with the short ones.
    w.gm->IsOnlyMushroomAsBonus = false;
    w.Draw();
    EXPECT_FLOAT_EQ(w.gm->LastPowerUpSpawnedTime, 0.0f);
    (w.gm->IsOnlyMushroomAsBonus ? shortDelays : longDelays).insert(w.gm->BonusesTimeDelay);
    w.scene.Destroy(&w.scene.FindAll<game::Tree>().back()->Object());
    w.Step();
  }
  // Ten to fourteen seconds with any bonus next, or three to five with the restricted draw.
  EXPECT_EQ(longDelays, (std::set<float>{10, 11, 12, 13, 14}));
  EXPECT_EQ(shortDelays, (std::set<float>{3, 4, 5}));
}

}  // namespace
