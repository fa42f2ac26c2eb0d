#pragma once

// An SQLite file layer that stands for a machine whose power can fail: what a connection writes
// is held in this process's memory, block by block, until the file is synced, and only then
// reaches the file. Reads see the held blocks, so the program runs as usual; a kill of the
// process then loses every write not yet synced, as a power failure loses what the disk had not
// been told to keep. Synced data, and the creation and deletion of files, count as kept. A file
// closed without a sync is handed over whole.
namespace PowerLossVfs {

// Makes the layer the default file layer of this process, over the one that was the default.
// Call before the first connection opens. Returns false when SQLite refuses it.
bool install();

} // namespace PowerLossVfs
