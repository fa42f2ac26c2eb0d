// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

// An SQLite file layer that stands for a machine whose power can fail. What a connection writes
// is held in this process's memory, block by block, until the file is synced, as the operating
// system's cache holds it: every connection of the process that opens the file, and a reopening
// after a close, sees the held blocks, so the program runs as usual. Meanwhile the file on the
// disk is kept in a state a power failure could leave: of the blocks written since the last
// sync, a random subset has reached it, and the block written last is torn (some of its sectors
// new, the rest as before). A close does not sync: the blocks stay held. A kill of the process
// then leaves what a power failure would. A truncation reaches the disk with the file's next
// sync; creating and deleting a file reaches it when its folder is synced (SQLite syncs the
// folder after creating a journal, and after deleting one when it is asked to), until then the
// file is made under another name, or the deleted file stays. A process that ends on its own
// leaves the machine running: everything held reaches the disk.
//
// The layer counts the calls that change the disk (writes, truncations, syncs, files made and
// deleted) in a small shared control file, and stops the process with SIGKILL at the start of
// such a call once the control file asks it to, or at a given count: with the same seed, a run
// stopped at the count another run reached leaves the same bytes on the disk.
namespace PowerLossVfs {

struct Options
{
    // Seeds the choice of the blocks that reach the disk and of how the last one tears; 0 takes
    // one from the clock.
    std::uint64_t seed = 0;
    // A planted fault: syncs return at once and keep nothing, so the disk keeps the files as
    // they were opened.
    bool forgetSyncs = false;
    // The shared control file (made by the caller, at least Control's size); none when empty.
    std::string controlFile;
    // Stops the process before the call that would come after this many; -1: never.
    std::int64_t stopAfter = -1;
};

// What the layer and the process that watches it share.
struct Control
{
    // Calls that changed the disk, each counted once it is over.
    std::uint64_t calls;
    // Set by the watcher: the process stops at the start of its next such call.
    std::uint32_t stop;
};

// Makes the layer the default file layer of this process, over the one that was the default.
// Call before the first connection opens. Returns false when SQLite refuses it or the control
// file cannot be mapped.
bool install(const Options& options = {});

// The program's own durable steps (a file's sync, its folder's sync, a rename) taken through the
// layer once it is installed, so that they count as calls that change the disk and the layer's
// picture of the folder follows them: a renamed file shows under its new name on the disk only
// when its folder is synced, and a sync of a file hands over what the layer holds of it.
bool syncFile(const std::string& path);
bool syncFolder(const std::string& folder);
// rename(2) when replace is set; else refuses a target that exists.
bool rename(const std::string& from, const std::string& to, bool replace);

// The watcher's side of a control file: maps it (made zeroed), asks the process to stop, reads
// the count.
class Watch
{
public:
    explicit Watch(const std::string& path);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    bool valid() const { return m_control != nullptr; }
    void askToStop();
    std::uint64_t calls() const;

private:
    Control* m_control = nullptr;
};

} // namespace PowerLossVfs
