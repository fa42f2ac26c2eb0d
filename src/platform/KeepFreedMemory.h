// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While one is alive, large blocks freed by the program stay with it for the next allocation
// instead of going back to the system at once. Qt's PDF engine takes two 16 MB buffers for every
// page it writes and frees them again; handed back and mapped anew each time, that memory is
// faulted in page by page for every page of a report, which cost more than drawing the page.
// It moves the allocator's limits only as the allocator itself moves them after a large block
// is freed, so they keep adjusting themselves afterwards; when the last one ends the kept memory
// is given back, once the event loop is idle again where the program runs one (at once where
// it does not), so the work that ended is not kept waiting on it.
class KeepFreedMemory
{
public:
    KeepFreedMemory();
    ~KeepFreedMemory();
    KeepFreedMemory(const KeepFreedMemory&) = delete;
    KeepFreedMemory& operator=(const KeepFreedMemory&) = delete;
};
