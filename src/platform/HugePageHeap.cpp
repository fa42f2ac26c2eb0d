// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HugePageHeap.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)
constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
// Below the size KeepFreedMemory still serves from the heap, so each block is carved from it
// and, once freed, stays there for the allocations that follow.
constexpr std::size_t BlockSize = std::size_t(24) << 20;

// The huge-page advice for the whole 2 MB pages inside a block. Only advice: nothing is touched.
void advise(const void* block, std::size_t size)
{
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (start + size) & ~(HugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
#endif

} // namespace

HugePageHeap::HugePageHeap(std::size_t room)
{
#if defined(__linux__)
    // The blocks are taken together, so the heap grows by all of them before any is freed.
    std::vector<void*> blocks;
    for (std::size_t taken = 0; taken < room; taken += BlockSize) {
        void* block = std::malloc(BlockSize);
        if (!block)
            break;
        advise(block, BlockSize);
        blocks.push_back(block);
    }
    for (void* block : blocks)
        std::free(block);
#else
    (void)room;
#endif
}

HugePageHeap::~HugePageHeap() = default;

void HugePageHeap::adviseLargeBlock(const void* block, std::size_t size)
{
#if defined(__linux__)
    advise(block, size);
#else
    (void)block;
    (void)size;
#endif
}
