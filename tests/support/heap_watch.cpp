// With the address sanitizer, its allocator's own hooks see every block.
// Otherwise, with glibc, this program's definitions of the allocation
// functions take the place of the C library's for the whole process (the
// plug-in, loaded later, binds to them too) and pass each call on to the C
// library's own allocator.
#include "support/heap_watch.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own call (GCC installs no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onBlock)(const volatile void *, std::size_t),
                                                         void (*onFree)(const volatile void *));
#endif

namespace tarnwick::test {
namespace {

std::atomic<std::size_t> Largest{0};

[[maybe_unused]] void Note(std::size_t size) {
    std::size_t seen = Largest.load(std::memory_order_relaxed);
    while (size > seen && !Largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

}  // namespace
}  // namespace tarnwick::test

#if defined(__SANITIZE_ADDRESS__)

namespace tarnwick::test {
namespace {

void OnBlock(const volatile void *, std::size_t size) { Note(size); }
void OnFree(const volatile void *) {}
const int Installed = __sanitizer_install_malloc_and_free_hooks(OnBlock, OnFree);

}  // namespace

bool IsHeapWatched() { return Installed != 0; }
const char *WhyHeapIsNotWatched() { return "the sanitizer's allocator takes no hooks"; }

}  // namespace tarnwick::test

#elif defined(__GLIBC__)

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void *__libc_valloc(std::size_t size);
void *__libc_pvalloc(std::size_t size);

void *malloc(std::size_t size) {
    tarnwick::test::Note(size);
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size) {
    tarnwick::test::Note(count * size);
    return __libc_calloc(count, size);
}
void *realloc(void *block, std::size_t size) {
    tarnwick::test::Note(size);
    return __libc_realloc(block, size);
}
void *memalign(std::size_t alignment, std::size_t size) {
    tarnwick::test::Note(size);
    return __libc_memalign(alignment, size);
}
void *aligned_alloc(std::size_t alignment, std::size_t size) {
    tarnwick::test::Note(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void **block, std::size_t alignment, std::size_t size) {
    tarnwick::test::Note(size);
    void *made = __libc_memalign(alignment, size);
    if (made == nullptr) return ENOMEM;
    *block = made;
    return 0;
}
void *valloc(std::size_t size) {
    tarnwick::test::Note(size);
    return __libc_valloc(size);
}
void *pvalloc(std::size_t size) {
    tarnwick::test::Note(size);
    return __libc_pvalloc(size);
}
}

namespace tarnwick::test {
bool IsHeapWatched() { return true; }
const char *WhyHeapIsNotWatched() { return ""; }
}  // namespace tarnwick::test

#else

namespace tarnwick::test {
bool IsHeapWatched() { return false; }
const char *WhyHeapIsNotWatched() { return "the heap is watched with glibc or the address sanitizer only"; }
}  // namespace tarnwick::test

#endif

namespace tarnwick::test {

void ClearHeapWatch() { Largest.store(0); }

std::size_t LargestHeapBlock() { return Largest.load(); }

}  // namespace tarnwick::test
