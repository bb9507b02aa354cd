/*
 * Ends the process on a broken rule, flushing first because abort need not write out buffered
 * text.
 */
#include "platform/core/Contract.h"

#include <cstdio>
#include <cstdlib>

namespace tl {

void ContractFailed(const char* file, int line, const char* rule, const char* todo) {
  std::fprintf(stderr, "%s:%d: broken rule: %s\n  what to do: %s\n", file, line, rule, todo);
  std::fflush(stderr);
  std::abort();
}

}  // namespace tl
