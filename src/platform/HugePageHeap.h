// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/KeepFreedMemory.h"

#include <cstddef>

// While one is alive, the heap has room at hand that the system fills with 2 MB pages on first
// touch instead of 4 KB ones. A load that fills tens of megabytes at once (the directory, the
// needs of every book, the database pages read for them) otherwise takes a page fault per 4 KB,
// and on a virtual machine each of those can cost tens of microseconds: most of what such a
// load took. Where the system keeps huge pages off, the room is ordinary memory. Freed memory is
// kept meanwhile (KeepFreedMemory), so the room is not handed back before it is used.
class HugePageHeap
{
public:
    explicit HugePageHeap(std::size_t room);
    ~HugePageHeap();
    HugePageHeap(const HugePageHeap&) = delete;
    HugePageHeap& operator=(const HugePageHeap&) = delete;

    // Asks 2 MB pages for a block too large for the room (the allocator maps such a block on its
    // own), before it is first touched. Only advice: nothing is touched.
    static void adviseLargeBlock(const void* block, std::size_t size);

private:
    KeepFreedMemory m_keep;
};
