// The input script reader: any bytes as a --script file.
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "FuzzFile.h"
#include "Script.h"

namespace fuzz {

int ScriptReader(const uint8_t* data, size_t size) {
  FuzzFile file(data, size, "script.jsonl");
  std::vector<ScriptEvent> events;
  std::string error;
  LoadScript(file.Path(), events, error);
  return 0;
}

}  // namespace fuzz

TL_FUZZ_ENTRY(fuzz::ScriptReader)
