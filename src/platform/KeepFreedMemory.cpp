// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeepFreedMemory.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::atomic<int> keepers{0};

#if defined(__GLIBC__)
// Blocks up to this size come from the heap rather than a mapping of their own (the largest
// the allocator accepts); the heap keeps this much free at its top before it shrinks.
constexpr int KeptBlock = 32 * 1024 * 1024;
constexpr int KeptTop = 64 * 1024 * 1024;
// The allocator's documented defaults for both.
constexpr int DefaultThreshold = 128 * 1024;
#endif

} // namespace

KeepFreedMemory::KeepFreedMemory()
{
    if (keepers.fetch_add(1) == 0) {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, KeptBlock);
        mallopt(M_TRIM_THRESHOLD, KeptTop);
#endif
    }
}

KeepFreedMemory::~KeepFreedMemory()
{
    if (keepers.fetch_sub(1) == 1) {
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, DefaultThreshold);
        mallopt(M_MMAP_THRESHOLD, DefaultThreshold);
        malloc_trim(0);
#endif
    }
}
