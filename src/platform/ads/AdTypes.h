#pragma once
#include <map>
#include <string>
#include <vector>

namespace tl {

enum class AdKind { Interstitial, Rewarded };
const char* AdKindName(AdKind kind);  // "interstitial" or "rewarded"

// What an ad load asks for. The game only ever sends the default: no targeting, no keywords,
// no extras.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> targeting;
  std::map<std::string, std::string> extras;
  bool IsDefault() const { return keywords.empty() && targeting.empty() && extras.empty(); }
};

struct AdEventArgs {};  // the arguments of events that carry none

struct AdError {
  std::string message;
};

struct Reward {
  std::string type;
  double amount = 0;
};

// One delivered event, kept for the runner's state dump.
struct AdEventRecord {
  std::string kind;     // "interstitial", "rewarded", or "service" for initialisation
  std::string event;    // "Loaded", "FailedToLoad", "Opening", "Closed", ...
  std::string message;  // the error message, or the reward as "<type> <amount>"
  std::string adUnitId;
};

}  // namespace tl
