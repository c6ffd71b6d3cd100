// Counts the program's heap allocations in g_allocs, for tests and benchmarks
// that check a frame allocates nothing. It replaces the global operator new,
// so include it in exactly one source file of a program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

// The counting allocator pairs malloc with free, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocs{0};
}

#if defined(__SANITIZE_THREAD__)
#define RG_COUNT_BY_HOOK 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RG_COUNT_BY_HOOK 1
#endif
#endif

#ifdef RG_COUNT_BY_HOOK
// ThreadSanitizer's own operator new cannot be replaced: count through its
// allocator's hook instead (every new reaches it).
#include <sanitizer/allocator_interface.h>
namespace {
void CountAllocation(const volatile void*, std::size_t) { ++g_allocs; }
void IgnoreFree(const volatile void*) {}
[[maybe_unused]] const int g_hooked = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
}  // namespace
#else
void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The nothrow and array forms too (boost uses them): each must pair with the
// delete above, or a block would go to another allocator's free.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocs;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return operator new(n, std::nothrow); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
