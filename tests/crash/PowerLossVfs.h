#pragma once
#include <cstdint>

// An SQLite file layer that stands for a machine whose power can fail. What a connection writes
// is held in this process's memory, block by block, until the file is synced; reads see the held
// blocks, so the program runs as usual. Meanwhile the file on the disk is kept in a state a power
// failure could leave: of the blocks written since the last sync, a random subset has reached
// it, and the block written last is torn (some of its sectors new, the rest as before). A kill
// of the process then leaves what a power failure would. A truncation reaches the disk with the
// file's next sync; creating and deleting a file reaches it when its folder is synced (SQLite
// syncs the folder after creating a journal, and after deleting one when it is asked to), until
// then the file is made under another name, or the deleted file stays. A file closed without a
// sync is handed over whole.
namespace PowerLossVfs {

struct Options
{
    // Seeds the choice of the blocks that reach the disk; 0 takes one from the clock.
    std::uint64_t seed = 0;
    // A planted fault: syncs return at once and keep nothing, so the disk keeps the files as
    // they were opened.
    bool forgetSyncs = false;
};

// Makes the layer the default file layer of this process, over the one that was the default.
// Call before the first connection opens. Returns false when SQLite refuses it.
bool install(const Options& options = {});

} // namespace PowerLossVfs
