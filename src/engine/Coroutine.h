#pragma once
// The C++20 coroutine types under one name. Standard libraries that predate
// <coroutine> (the web toolchain's libc++) keep the same types in
// <experimental/coroutine>, which clang accepts for C++20 coroutines too.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
