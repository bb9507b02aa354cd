#pragma once

namespace tl {
class Prefs;
}

// What a run has earned and used, watched frame by frame for the economy report: every rise
// of the balance is coins earned (a purchase lowers the balance, never the earnings), and every
// bonus that comes on (saw, spin, flight, helper) is one bonus taken.
class EconomyTally {
 public:
  void Watch(const tl::Prefs& store);  // after each frame
  long CoinsEarned() const { return earned_; }
  int BonusesTaken() const { return bonuses_; }

 private:
  long earned_ = 0;
  int lastCoins_ = -1;
  int bonuses_ = 0;
  bool saw_ = false, spin_ = false, fly_ = false, helper_ = false;
};
