#pragma once
#include <string>
#include <unordered_map>
#include <variant>

namespace tl {

// A stored value: the store holds 32-bit ints and 32-bit floats only.
using PrefsValue = std::variant<int, float>;

// Changes not yet on disk. A wipe is recorded as a flag rather than as the keys it removed, so
// it reaches the database as one statement and clears keys the memory copy never saw.
struct PrefsBatch {
  bool deleteAll = false;
  std::unordered_map<std::string, PrefsValue> values;  // applied after the wipe

  bool Empty() const { return !deleteAll && values.empty(); }
};

}  // namespace tl
