#pragma once

namespace game {

class GameManager;

// The tools' upgrade shop: prices by level, the upgrade itself, the button that offers it, and
// the tool models shown and scaled by land and level. It keeps no state of its own: the levels
// live in the store and the prices and scene scales on the game manager.
class ToolShop {
 public:
  // Beyond this level the next price (1000 × 2^(L−1)) no longer fits a 32-bit integer.
  static constexpr int kHighestLevel = 22;

  static int PriceForLevel(int level);
  // No upgrade is left for the tool of the player's land.
  static bool AtTopLevel(const GameManager& gm);
  // The price of the next level of the tool of the player's land.
  static int CurrentPrice(const GameManager& gm);
  // Buys the next level of the tool of the player's land, when the balance covers it.
  static void Upgrade(GameManager& gm);
  // The price on the button, and the button live only while the upgrade can be bought.
  static void UpdateUpgradeButton(GameManager& gm);
  // Takes the tools' scene scales and scales both tools to their stored levels.
  static void RestoreToolScales(GameManager& gm, int axeLevel, int scytheLevel);
  // The tool model of the land, or the saw while it runs.
  static void ShowTools(const GameManager& gm);
};

}  // namespace game
