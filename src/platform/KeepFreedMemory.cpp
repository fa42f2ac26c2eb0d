// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeepFreedMemory.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::atomic<int> keepers{0};

#if defined(__GLIBC__)
// A trim waits for the event loop: one at a time.
std::atomic<bool> trimWaiting{false};

// The allocator raises its own mapping threshold to the size of a mapped block freed above it, up
// to 32 MB on a 64-bit system, and keeps twice that free at the top of the heap before it shrinks.
// One block just below that ceiling, taken and freed untouched, moves both to where the PDF
// engine's buffers stay in the heap. Setting the thresholds by mallopt instead would end the
// allocator's self-adjustment for the rest of the run (there is no call that gives it back):
// after a print every block above 128 KB would be mapped and unmapped afresh, a loop of 1 MB
// blocks hundreds of times slower. Where the thresholds were fixed before (the MALLOC_*_
// variables or the allocator's tunables), the block moves nothing and they stay as they were.
constexpr std::size_t KeptBlock = std::size_t(32) * 1024 * 1024 - std::size_t(64) * 1024;
#endif

} // namespace

KeepFreedMemory::KeepFreedMemory()
{
    if (keepers.fetch_add(1) == 0) {
#if defined(__GLIBC__)
        // Taken and freed at once, never written: it costs a mapping, not its pages.
        void* block = std::malloc(KeptBlock);
        // The pair must reach the allocator: a compiler may drop a block nothing uses.
        asm volatile("" : : "r"(block) : "memory");
        std::free(block);
#endif
    }
}

KeepFreedMemory::~KeepFreedMemory()
{
    if (keepers.fetch_sub(1) == 1) {
#if defined(__GLIBC__)
        // What the heap kept free goes back to the system; the thresholds stay the allocator's.
        // The trim walks every free block of the heap and hands its pages back one range at a
        // time, splitting the 2 MB pages they sit in: after an import that is tens of
        // milliseconds the user would wait on before seeing the result. With an event loop it
        // runs once the program is idle again, unless a new keeper has begun meanwhile (whose
        // own end trims).
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) {
            malloc_trim(0);
            return;
        }
        if (trimWaiting.exchange(true))
            return;
        QMetaObject::invokeMethod(
            app,
            [] {
                trimWaiting = false;
                if (keepers.load() == 0)
                    malloc_trim(0);
            },
            Qt::QueuedConnection);
#endif
    }
}
