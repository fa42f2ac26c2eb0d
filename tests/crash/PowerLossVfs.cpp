#include "PowerLossVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace PowerLossVfs {

namespace {

// Held writes are kept in blocks of the page size, each read from the file when first written;
// a torn block has its first sectors new.
constexpr sqlite3_int64 kBlock = 4096;
constexpr int kSector = 512;

sqlite3_vfs* underlying = nullptr;
sqlite3_vfs layer;
Options options;
std::mt19937_64 random;

// A block written since the last sync: as the program wrote it, and as the disk held it then.
struct Block
{
    std::string current;
    std::string synced;
};

struct File
{
    sqlite3_file base;
    sqlite3_file* real;
    std::map<sqlite3_int64, Block>* held;
    // The file's size as the program sees it, and the smallest size it was cut to since the
    // last sync (-1: not cut); the disk keeps the longer file until the sync.
    sqlite3_int64 size;
    sqlite3_int64 cutTo;
    // The size the disk held at the last sync: the disk keeps those bytes at least.
    sqlite3_int64 syncedSize;
    sqlite3_int64 lastBlock;
    // The name the file was opened under (the underlying layer keeps the pointer), and the
    // program's name for it.
    std::string* openedAs;
    std::string* name;
    // A journal this layer made: its first sync also syncs its folder.
    bool syncsFolder;
};

// The folder changes not yet synced, by the program's name of the file: the file on the disk is
// still there though the program deleted it, and/or the program made it anew under the held name.
struct Pending
{
    bool deleted = false;
    bool made = false;
};
std::map<std::string, Pending>* pending = nullptr;

// No '-' or '.' in what is added: SQLite finds a journal's database by the last '-' of its name.
std::string heldName(const std::string& name) { return name + "~powerloss"; }
std::string folderOf(const std::string& name) { return name.substr(0, name.find_last_of('/')); }
// A name the underlying layer may look for URI parameters around, as SQLite lays its names out:
// NULs before it and after it. The name starts at offset 4.
std::string* keptName(const std::string& name) { return new std::string(std::string(4, '\0') + name + std::string(4, '\0')); }

File* fileOf(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

int realWrite(File* f, const char* bytes, sqlite3_int64 count, sqlite3_int64 at)
{
    return count > 0 ? f->real->pMethods->xWrite(f->real, bytes, int(count), at) : SQLITE_OK;
}

int loadBlock(File* f, sqlite3_int64 index, std::string& out)
{
    out.assign(size_t(kBlock), '\0');
    // A read past the end of the file fills the rest with zeros.
    const int rc = f->real->pMethods->xRead(f->real, out.data(), int(kBlock), index * kBlock);
    return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_OK : rc;
}

// The disk gets the block's first sectors as written, the rest as it held them at the last
// sync (within the size it kept then).
int tear(File* f, sqlite3_int64 index, int sectors)
{
    const Block& block = f->held->at(index);
    const sqlite3_int64 at = index * kBlock;
    const sqlite3_int64 newBytes = std::min<sqlite3_int64>(sectors * kSector, f->size - at);
    if (const int rc = realWrite(f, block.current.data(), newBytes, at); rc != SQLITE_OK)
        return rc;
    const sqlite3_int64 from = std::max<sqlite3_int64>(newBytes, 0);
    const sqlite3_int64 oldEnd = std::min<sqlite3_int64>(kBlock, f->syncedSize - at);
    return realWrite(f, block.synced.data() + from, oldEnd - from, at + from);
}

// Writes the held blocks into the file, up to the size the program sees, and cuts it to that size.
int handOver(File* f)
{
    if (f->cutTo >= 0) {
        if (const int rc = f->real->pMethods->xTruncate(f->real, f->cutTo); rc != SQLITE_OK)
            return rc;
    }
    for (const auto& [index, block] : *f->held) {
        const sqlite3_int64 at = index * kBlock;
        if (const int rc = realWrite(f, block.current.data(), std::min<sqlite3_int64>(kBlock, f->size - at), at); rc != SQLITE_OK)
            return rc;
    }
    sqlite3_int64 onDisk = 0;
    f->real->pMethods->xFileSize(f->real, &onDisk);
    if (onDisk > f->size) {
        if (const int rc = f->real->pMethods->xTruncate(f->real, f->size); rc != SQLITE_OK)
            return rc;
    }
    f->held->clear();
    f->cutTo = -1;
    f->syncedSize = f->size;
    f->lastBlock = -1;
    return SQLITE_OK;
}

// The folder is synced: every change to its files the program made reaches the disk.
void folderSynced(const std::string& folder)
{
    for (auto it = pending->begin(); it != pending->end();) {
        if (folderOf(it->first) != folder) {
            ++it;
            continue;
        }
        if (it->second.deleted)
            std::remove(it->first.c_str());
        if (it->second.made)
            std::rename(heldName(it->first).c_str(), it->first.c_str());
        it = pending->erase(it);
    }
}

// A process that ends on its own leaves the machine running: what it did to its folders shows.
void allFoldersSynced()
{
    std::map<std::string, bool> folders;
    for (const auto& [name, change] : *pending)
        folders[folderOf(name)] = true;
    for (const auto& [folder, unused] : folders)
        folderSynced(folder);
}

int xClose(sqlite3_file* file)
{
    File* f = fileOf(file);
    if (!options.forgetSyncs)
        handOver(f);
    delete f->held;
    f->held = nullptr;
    const int rc = f->real->pMethods->xClose(f->real);
    delete f->openedAs;
    delete f->name;
    return rc;
}

int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    File* f = fileOf(file);
    auto* out = static_cast<char*>(buffer);
    sqlite3_int64 at = offset;
    int left = amount;
    while (left > 0) {
        const sqlite3_int64 index = at / kBlock;
        const int within = int(at % kBlock);
        const int count = int(std::min<sqlite3_int64>(left, kBlock - within));
        if (const auto it = f->held->find(index); it != f->held->end()) {
            std::memcpy(out, it->second.current.data() + within, size_t(count));
        } else if (f->cutTo >= 0 && at + count > f->cutTo) {
            // Cut off since the last sync: the disk still has the old bytes, the program sees none.
            std::memset(out, 0, size_t(count));
            if (at < f->cutTo) {
                const int rc = f->real->pMethods->xRead(f->real, out, int(f->cutTo - at), at);
                if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
                    return rc;
            }
        } else {
            const int rc = f->real->pMethods->xRead(f->real, out, count, at);
            if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
                return rc;
        }
        out += count;
        at += count;
        left -= count;
    }
    if (offset + amount > f->size) {
        const sqlite3_int64 from = std::max(offset, f->size);
        std::memset(static_cast<char*>(buffer) + (from - offset), 0, size_t(offset + amount - from));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int xWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    File* f = fileOf(file);
    const auto* in = static_cast<const char*>(buffer);
    sqlite3_int64 at = offset;
    int left = amount;
    f->size = std::max(f->size, offset + amount);
    while (left > 0) {
        const sqlite3_int64 index = at / kBlock;
        const int within = int(at % kBlock);
        const int count = int(std::min<sqlite3_int64>(left, kBlock - within));
        auto it = f->held->find(index);
        if (it == f->held->end()) {
            Block block;
            if (const int rc = loadBlock(f, index, block.synced); rc != SQLITE_OK)
                return rc;
            // Bytes past the size the disk kept, or cut off since, read as zeros.
            const sqlite3_int64 keptEnd = f->cutTo >= 0 ? std::min(f->syncedSize, f->cutTo) : f->syncedSize;
            const sqlite3_int64 valid = std::clamp<sqlite3_int64>(keptEnd - index * kBlock, 0, kBlock);
            std::fill(block.synced.begin() + valid, block.synced.end(), '\0');
            block.current = block.synced;
            it = f->held->emplace(index, std::move(block)).first;
        }
        std::memcpy(it->second.current.data() + within, in, size_t(count));
        if (!options.forgetSyncs) {
            // The block written before this one reached the disk whole or not at all; this one
            // is torn until the next write.
            if (f->lastBlock >= 0 && f->lastBlock != index && f->held->count(f->lastBlock)) {
                if (const int rc = tear(f, f->lastBlock, (random() & 1) ? int(kBlock / kSector) : 0); rc != SQLITE_OK)
                    return rc;
            }
            if (const int rc = tear(f, index, int(random() % (kBlock / kSector + 1))); rc != SQLITE_OK)
                return rc;
            f->lastBlock = index;
        }
        in += count;
        at += count;
        left -= count;
    }
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    File* f = fileOf(file);
    for (auto it = f->held->begin(); it != f->held->end();) {
        const sqlite3_int64 at = it->first * kBlock;
        if (at >= size) {
            it = f->held->erase(it);
            continue;
        }
        if (at + kBlock > size)
            std::fill(it->second.current.begin() + (size - at), it->second.current.end(), '\0');
        ++it;
    }
    if (f->lastBlock >= 0 && !f->held->count(f->lastBlock))
        f->lastBlock = -1;
    f->size = size;
    f->cutTo = f->cutTo >= 0 ? std::min(f->cutTo, size) : size;
    return SQLITE_OK;
}

int xSync(sqlite3_file* file, int flags)
{
    File* f = fileOf(file);
    if (options.forgetSyncs)
        return SQLITE_OK;
    if (const int rc = handOver(f); rc != SQLITE_OK)
        return rc;
    const int rc = f->real->pMethods->xSync(f->real, flags);
    // The underlying layer syncs a new journal's folder with its first sync.
    if (rc == SQLITE_OK && f->syncsFolder) {
        f->syncsFolder = false;
        folderSynced(folderOf(*f->name));
    }
    return rc;
}

int xFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    *size = fileOf(file)->size;
    return SQLITE_OK;
}

int xLock(sqlite3_file* file, int level) { return fileOf(file)->real->pMethods->xLock(fileOf(file)->real, level); }
int xUnlock(sqlite3_file* file, int level) { return fileOf(file)->real->pMethods->xUnlock(fileOf(file)->real, level); }
int xCheckReservedLock(sqlite3_file* file, int* out)
{
    return fileOf(file)->real->pMethods->xCheckReservedLock(fileOf(file)->real, out);
}
int xFileControl(sqlite3_file* file, int op, void* arg)
{
    // A size hint would grow the file behind the held blocks; the layer does without it.
    if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE)
        return SQLITE_NOTFOUND;
    return fileOf(file)->real->pMethods->xFileControl(fileOf(file)->real, op, arg);
}
int xSectorSize(sqlite3_file* file) { return fileOf(file)->real->pMethods->xSectorSize(fileOf(file)->real); }
int xDeviceCharacteristics(sqlite3_file* file)
{
    return fileOf(file)->real->pMethods->xDeviceCharacteristics(fileOf(file)->real);
}

const sqlite3_io_methods methods = {
    1, // no shared memory and no memory mapping: every byte goes through the calls above
    xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl, xSectorSize,
    xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

bool existsOnDisk(const std::string& name)
{
    int found = 0;
    underlying->xAccess(underlying, name.c_str(), SQLITE_ACCESS_EXISTS, &found);
    return found != 0;
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    File* f = fileOf(file);
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->held = nullptr;
    f->openedAs = nullptr;
    f->name = nullptr;
    f->syncsFolder = false;
    // Temporary files (no name, or deleted on close) are no folder's business.
    const bool named = name && !(flags & SQLITE_OPEN_DELETEONCLOSE);
    const char* openAs = name;
    bool madeNow = false;
    if (named) {
        const std::string program(name);
        Pending& p = (*pending)[program];
        const bool seen = p.made || (!p.deleted && existsOnDisk(program));
        if (!seen && !(flags & SQLITE_OPEN_CREATE)) {
            if (!p.deleted)
                pending->erase(program);
            return SQLITE_CANTOPEN;
        }
        madeNow = !p.made;
        if (!seen || p.made) {
            // Made since the folder was last synced: under the held name until it is.
            p.made = true;
            f->openedAs = keptName(heldName(program));
            openAs = f->openedAs->c_str() + 4;
            f->syncsFolder = (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL)) != 0;
        } else if (!p.deleted) {
            pending->erase(program);
        }
        f->name = new std::string(program);
    }
    const int rc = underlying->xOpen(underlying, openAs, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (f->real->pMethods)
            f->real->pMethods->xClose(f->real);
        if (f->openedAs && madeNow) {
            Pending& p = (*pending)[*f->name];
            p.made = false;
            if (!p.deleted)
                pending->erase(*f->name);
        }
        delete f->openedAs;
        delete f->name;
        return rc;
    }
    sqlite3_int64 size = 0;
    f->real->pMethods->xFileSize(f->real, &size);
    f->size = size;
    f->syncedSize = size;
    f->cutTo = -1;
    f->lastBlock = -1;
    f->held = new std::map<sqlite3_int64, Block>();
    f->base.pMethods = &methods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncFolder)
{
    const std::string program(name);
    auto it = pending->find(program);
    int rc = SQLITE_OK;
    if (it != pending->end() && it->second.made) {
        // Made and deleted before the folder was synced: it never reached the disk.
        rc = underlying->xDelete(underlying, heldName(program).c_str(), 0);
        it->second.made = false;
        if (!it->second.deleted)
            pending->erase(it);
    } else if (it != pending->end() && it->second.deleted) {
        return SQLITE_IOERR_DELETE_NOENT;
    } else if (!existsOnDisk(program)) {
        return SQLITE_IOERR_DELETE_NOENT;
    } else {
        (*pending)[program].deleted = true;
    }
    if (syncFolder && !options.forgetSyncs)
        folderSynced(folderOf(program));
    return rc;
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    const std::string program(name);
    if (const auto it = pending->find(program); it != pending->end()) {
        if (it->second.made)
            return underlying->xAccess(underlying, heldName(program).c_str(), flags, out);
        if (it->second.deleted) {
            *out = 0;
            return SQLITE_OK;
        }
    }
    return underlying->xAccess(underlying, name, flags, out);
}

} // namespace

bool install(const Options& chosen)
{
    if (underlying)
        return true;
    underlying = sqlite3_vfs_find(nullptr);
    if (!underlying)
        return false;
    options = chosen;
    random.seed(options.seed ? options.seed : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    pending = new std::map<std::string, Pending>();
    // Everything but the files and the folder's entries is the underlying layer's own.
    layer = *underlying;
    layer.pNext = nullptr;
    layer.zName = "power-loss";
    layer.szOsFile = int(sizeof(File)) + underlying->szOsFile;
    layer.xOpen = xOpen;
    layer.xDelete = xDelete;
    layer.xAccess = xAccess;
    if (!options.forgetSyncs)
        std::atexit(allFoldersSynced);
    return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
}

} // namespace PowerLossVfs
