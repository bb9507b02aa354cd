#pragma once

// Rules the engine's callers must keep (no parent cycles, no dead handles, no frame inside a
// hook). A broken rule is a bug in the caller: builds with checks on stop there and say what
// to do, so it is found where it happens rather than frames later. Without checks the engine
// tolerates it as it always has (a cycle is refused, a nested frame is not run).
#if !defined(NDEBUG) || defined(TL_CONTRACTS)
#define TL_CONTRACTS_CHECKED 1
#else
#define TL_CONTRACTS_CHECKED 0
#endif

namespace tl {

inline constexpr bool kContractsChecked = TL_CONTRACTS_CHECKED != 0;

// Prints "file:line: broken rule: <rule>" and what to do, then aborts.
[[noreturn]] void ContractFailed(const char* file, int line, const char* rule, const char* todo);

}  // namespace tl

// TL_CONTRACT(cond, "what to do"): in checked builds, stops with a message when cond is false.
// The condition is not evaluated otherwise, so it must have no effect of its own.
#if TL_CONTRACTS_CHECKED
#define TL_CONTRACT(cond, todo) \
  ((cond) ? static_cast<void>(0) : ::tl::ContractFailed(__FILE__, __LINE__, #cond, todo))
#else
#define TL_CONTRACT(cond, todo) static_cast<void>(0)
#endif
