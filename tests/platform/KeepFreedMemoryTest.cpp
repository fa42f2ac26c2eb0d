// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeepFreedMemory.h"

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace keep_freed_memory_test {

namespace {

#if defined(__GLIBC__)
// Whether the C library's allocator serves malloc in this program (not so under AddressSanitizer).
bool cLibraryServesMalloc()
{
    return mallinfo2().arena > 0;
}

// Whether a block of the size, taken and written, gets a mapping of its own rather than a place
// in the heap.
bool mappedOnItsOwn(std::size_t size)
{
    const std::size_t before = mallinfo2().hblks;
    auto* block = static_cast<char*>(std::malloc(size));
    if (!block)
        return false;
    std::memset(block, 1, size);
    asm volatile("" : : "r"(block) : "memory");
    const bool mapped = mallinfo2().hblks > before;
    std::free(block);
    return mapped;
}
#endif

} // namespace

#if defined(__GLIBC__)
// While one is alive, the PDF engine's page buffers come from the heap; once it ends, the
// allocator still sets its own limits: a block of a few megabytes taken again and again is not
// mapped and unmapped every time.
TEST(KeepFreedMemoryTest, KeepsLargeBlocksInTheHeapAndLeavesTheLimitsAdjustingThemselves)
{
    if (!cLibraryServesMalloc())
        GTEST_SKIP() << "malloc is not the C library's here";
    constexpr std::size_t PageBuffer = std::size_t(16) << 20;
    constexpr std::size_t Block = std::size_t(4) << 20;
    {
        const KeepFreedMemory keep;
        EXPECT_FALSE(mappedOnItsOwn(PageBuffer));
        {
            const KeepFreedMemory inner;
        }
        EXPECT_FALSE(mappedOnItsOwn(PageBuffer)) << "an inner keeper's end leaves the outer one's";
    }
    // The heap gives back what it kept once the event loop is idle, not before.
    EXPECT_GE(mallinfo2().fordblks, PageBuffer) << "given back before the event loop ran";
    QCoreApplication::processEvents();
    EXPECT_LT(mallinfo2().fordblks, PageBuffer);
    // Larger than all the free memory the heap holds, so only the limit decides where it goes.
    const std::size_t size = mallinfo2().fordblks + Block;
    if (size > std::size_t(24) << 20)
        GTEST_SKIP() << "the heap holds too much free memory to tell";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(mappedOnItsOwn(size)) << "round " << i;
}
#endif

} // namespace keep_freed_memory_test
