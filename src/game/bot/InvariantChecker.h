#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/ObjectRef.h"

namespace tl {
class Scene;
}

namespace game {

class Tree;

// Checks, after every frame, what must hold however the game is played: the balance is never
// negative, tool levels only rise, the stored stock of every tree type moves only by felled
// trees and whole sales, no object stands at a position that is not a number, the object,
// routine and delayed-call counts stay bounded, and the time scale is 1 again once no pause
// and no advertisement holds it. Read-only: it never changes the game.
class InvariantChecker {
 public:
  // Bounds far above anything play produces (a full forest plus a flight's coin trail is a
  // few thousand objects); crossing one means something is made and never removed.
  struct Limits {
    size_t objects = 40000;
    size_t routines = 5000;
    size_t invokes = 5000;
  };
  InvariantChecker() = default;
  explicit InvariantChecker(Limits limits) : limits_(limits) {}

  // Checks the frame just stepped. False on the first broken invariant; Failure() says which.
  bool Check(tl::Scene& scene);
  bool Broken() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }

 private:
  struct TreeSeen {
    tl::Ref<Tree> tree;
    std::string type;
    float z;
  };
  bool Fail(long frame, const std::string& what);
  bool CheckStock(tl::Scene& scene, long frame, float playerZ);

  Limits limits_;
  std::string failure_;
  bool started_ = false;
  int coins_ = 0;
  int axeLevel_ = 1, scytheLevel_ = 1;
  std::map<std::string, int> stock_;         // last stored count per tree type
  std::map<std::string, long long> felled_;  // felled this run, per type
  std::map<std::string, long long> sold_;    // sold this run, per type
  std::map<std::string, int> startStock_;    // stored at the first check
  std::vector<TreeSeen> trees_;              // the trees standing after the last frame
  int settledFrames_ = 0;                    // frames with neither a pause nor an ad
};

}  // namespace game
