#pragma once
// The one place that names the coroutine header, so a library that only offers the
// experimental one (older libc++) can be mapped here without touching any other file.
#if __has_include(<coroutine>)
#include <coroutine>
namespace tl::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tl::co
#else
#include <experimental/coroutine>
namespace tl::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tl::co
#endif
