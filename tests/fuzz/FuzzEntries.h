#pragma once
// The fuzzed entry points: each takes one input as bytes and runs it through the code that
// reads that kind of outside input. They never fail softly on bad input (that is the point of
// the code under test); a crash, a hang or a sanitizer report is the finding.
#include <cstddef>
#include <cstdint>

namespace fuzz {

int StoreImport(const uint8_t* data, size_t size);    // --prefs-import documents
int ScriptReader(const uint8_t* data, size_t size);   // --script files
int ContentLoader(const uint8_t* data, size_t size);  // scene.json
int StateRestore(const uint8_t* data, size_t size);   // stored values read back at start-up

}  // namespace fuzz

// libFuzzer's entry in each fuzz target; the corpus replay test calls the functions above.
#ifdef TL_LIBFUZZER
#define TL_FUZZ_ENTRY(fn) \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fn(data, size); }
#else
#define TL_FUZZ_ENTRY(fn)
#endif
