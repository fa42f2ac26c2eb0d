// SPDX-License-Identifier: GPL-3.0-or-later
#include "PowerLossVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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
Control* control = nullptr;
std::uint64_t callsSoFar = 0;

// A block written since the last sync: as the program wrote it, and as the disk held it then.
struct Block
{
    std::string current;
    std::string synced;
};

// What the process holds of one file, as the system's cache would, whichever connection wrote it.
struct Cache
{
    std::map<sqlite3_int64, Block> held;
    // The file's size as the program sees it, and the smallest size it was cut to since the
    // last sync (-1: not cut); the disk keeps the longer file until the sync.
    sqlite3_int64 size = 0;
    sqlite3_int64 cutTo = -1;
    // The size the disk held at the last sync: the disk keeps those bytes at least.
    sqlite3_int64 syncedSize = 0;
    sqlite3_int64 lastBlock = -1;

    bool clean() const { return held.empty() && cutTo < 0; }
};

struct File
{
    sqlite3_file base;
    sqlite3_file* real;
    std::shared_ptr<Cache>* cache;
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
    // Where a made file lies until then.
    std::string heldAs;
};
std::map<std::string, Pending>* pending = nullptr;
// The held state of each named file, by the program's name: kept over a close.
std::map<std::string, std::shared_ptr<Cache>>* caches = nullptr;

std::string folderOf(const std::string& name) { return name.substr(0, name.find_last_of('/')); }
// The name a file made since its folder's last sync lies under. SQLite gives a new journal the
// permissions of its database, which it finds by the journal's name up to its last '-': no '-'
// or '.' in what is added, so it finds the database where it lies. A journal of a database that
// lies under a held name itself gets a '.' in what is added, so SQLite looks for no database and
// gives it the usual permissions.
std::string heldName(const std::string& name)
{
    const auto dash = name.find_last_of('-');
    const auto slash = name.find_last_of('/');
    if (dash != std::string::npos && (slash == std::string::npos || dash > slash)) {
        const auto db = pending->find(name.substr(0, dash));
        if (db != pending->end() && db->second.made)
            return name + ".powerloss";
    }
    return name + "~powerloss";
}
// Where the file the program names lies on the disk now.
std::string diskName(const std::string& name)
{
    const auto it = pending->find(name);
    return it != pending->end() && it->second.made ? it->second.heldAs : name;
}
// A name the underlying layer may look for URI parameters around, as SQLite lays its names out:
// NULs before it and after it. The name starts at offset 4.
std::string* keptName(const std::string& name) { return new std::string(std::string(4, '\0') + name + std::string(4, '\0')); }

File* fileOf(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
Cache& cacheOf(File* f) { return **f->cache; }

// One call that changes the disk: the process stops at its start when asked to, and it is
// counted once it is over.
class DiskCall
{
public:
    DiskCall()
    {
        if ((control && __atomic_load_n(&control->stop, __ATOMIC_ACQUIRE) != 0)
            || (options.stopAfter >= 0 && callsSoFar >= std::uint64_t(options.stopAfter)))
            ::raise(SIGKILL);
    }
    ~DiskCall()
    {
        ++callsSoFar;
        if (control)
            __atomic_store_n(&control->calls, callsSoFar, __ATOMIC_RELEASE);
    }
    DiskCall(const DiskCall&) = delete;
    DiskCall& operator=(const DiskCall&) = delete;
};

// The disk side of a file, opened or not.
struct Disk
{
    std::function<int(const char*, sqlite3_int64, sqlite3_int64)> write;
    std::function<int(sqlite3_int64)> truncate;
    std::function<sqlite3_int64()> size;
};

Disk diskOf(File* f)
{
    sqlite3_file* real = f->real;
    return {[real](const char* bytes, sqlite3_int64 count, sqlite3_int64 at) {
                return count > 0 ? real->pMethods->xWrite(real, bytes, int(count), at) : SQLITE_OK;
            },
            [real](sqlite3_int64 size) { return real->pMethods->xTruncate(real, size); },
            [real] {
                sqlite3_int64 size = 0;
                real->pMethods->xFileSize(real, &size);
                return size;
            }};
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
    const Cache& c = cacheOf(f);
    const Block& block = c.held.at(index);
    const Disk disk = diskOf(f);
    const sqlite3_int64 at = index * kBlock;
    const sqlite3_int64 newBytes = std::min<sqlite3_int64>(sectors * kSector, c.size - at);
    if (const int rc = disk.write(block.current.data(), newBytes, at); rc != SQLITE_OK)
        return rc;
    const sqlite3_int64 from = std::max<sqlite3_int64>(newBytes, 0);
    const sqlite3_int64 oldEnd = std::min<sqlite3_int64>(kBlock, c.syncedSize - at);
    return disk.write(block.synced.data() + from, oldEnd - from, at + from);
}

// Writes the held blocks into the file, up to the size the program sees, and cuts it to that size.
int handOver(Cache& c, const Disk& disk)
{
    if (c.cutTo >= 0) {
        if (const int rc = disk.truncate(c.cutTo); rc != SQLITE_OK)
            return rc;
    }
    for (const auto& [index, block] : c.held) {
        const sqlite3_int64 at = index * kBlock;
        if (const int rc = disk.write(block.current.data(), std::min<sqlite3_int64>(kBlock, c.size - at), at); rc != SQLITE_OK)
            return rc;
    }
    if (disk.size() > c.size) {
        if (const int rc = disk.truncate(c.size); rc != SQLITE_OK)
            return rc;
    }
    c.held.clear();
    c.cutTo = -1;
    c.syncedSize = c.size;
    c.lastBlock = -1;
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
            std::rename(it->second.heldAs.c_str(), it->first.c_str());
        it = pending->erase(it);
    }
}

// What the process holds of a named file reaches the disk, whether it is open or not.
int handOverByName(const std::string& name, Cache& cache)
{
    if (cache.clean())
        return SQLITE_OK;
    const int fd = ::open(diskName(name).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return SQLITE_IOERR_WRITE;
    const Disk disk{[fd](const char* bytes, sqlite3_int64 count, sqlite3_int64 at) {
                        return count <= 0 || ::pwrite(fd, bytes, size_t(count), off_t(at)) == count ? SQLITE_OK : SQLITE_IOERR_WRITE;
                    },
                    [fd](sqlite3_int64 size) { return ::ftruncate(fd, off_t(size)) == 0 ? SQLITE_OK : SQLITE_IOERR_TRUNCATE; },
                    [fd] { return sqlite3_int64(::lseek(fd, 0, SEEK_END)); }};
    const int rc = handOver(cache, disk);
    ::close(fd);
    return rc;
}

// A process that ends on its own leaves the machine running: what it held reaches the disk, and
// what it did to its folders shows.
void everythingSynced()
{
    for (const auto& [name, cache] : *caches)
        handOverByName(name, *cache);
    std::map<std::string, bool> folders;
    for (const auto& [name, change] : *pending)
        folders[folderOf(name)] = true;
    for (const auto& [folder, unused] : folders)
        folderSynced(folder);
}

int xClose(sqlite3_file* file)
{
    File* f = fileOf(file);
    // A close syncs nothing: the blocks stay held for the next opening of the file, and reach
    // the disk only as they did while it was open. A temporary file's go with it.
    delete f->cache;
    f->cache = nullptr;
    const int rc = f->real->pMethods->xClose(f->real);
    delete f->openedAs;
    delete f->name;
    return rc;
}

int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    File* f = fileOf(file);
    const Cache& c = cacheOf(f);
    auto* out = static_cast<char*>(buffer);
    sqlite3_int64 at = offset;
    int left = amount;
    while (left > 0) {
        const sqlite3_int64 index = at / kBlock;
        const int within = int(at % kBlock);
        const int count = int(std::min<sqlite3_int64>(left, kBlock - within));
        if (const auto it = c.held.find(index); it != c.held.end()) {
            std::memcpy(out, it->second.current.data() + within, size_t(count));
        } else if (c.cutTo >= 0 && at + count > c.cutTo) {
            // Cut off since the last sync: the disk still has the old bytes, the program sees none.
            std::memset(out, 0, size_t(count));
            if (at < c.cutTo) {
                const int rc = f->real->pMethods->xRead(f->real, out, int(c.cutTo - at), at);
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
    if (offset + amount > c.size) {
        const sqlite3_int64 from = std::max(offset, c.size);
        std::memset(static_cast<char*>(buffer) + (from - offset), 0, size_t(offset + amount - from));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int xWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    const DiskCall call;
    File* f = fileOf(file);
    Cache& c = cacheOf(f);
    const auto* in = static_cast<const char*>(buffer);
    sqlite3_int64 at = offset;
    int left = amount;
    c.size = std::max(c.size, offset + amount);
    while (left > 0) {
        const sqlite3_int64 index = at / kBlock;
        const int within = int(at % kBlock);
        const int count = int(std::min<sqlite3_int64>(left, kBlock - within));
        auto it = c.held.find(index);
        if (it == c.held.end()) {
            Block block;
            if (const int rc = loadBlock(f, index, block.synced); rc != SQLITE_OK)
                return rc;
            // Bytes past the size the disk kept, or cut off since, read as zeros.
            const sqlite3_int64 keptEnd = c.cutTo >= 0 ? std::min(c.syncedSize, c.cutTo) : c.syncedSize;
            const sqlite3_int64 valid = std::clamp<sqlite3_int64>(keptEnd - index * kBlock, 0, kBlock);
            std::fill(block.synced.begin() + valid, block.synced.end(), '\0');
            block.current = block.synced;
            it = c.held.emplace(index, std::move(block)).first;
        }
        std::memcpy(it->second.current.data() + within, in, size_t(count));
        if (!options.forgetSyncs) {
            // The block written before this one reached the disk whole or not at all; this one
            // is torn until the next write.
            if (c.lastBlock >= 0 && c.lastBlock != index && c.held.count(c.lastBlock)) {
                if (const int rc = tear(f, c.lastBlock, (random() & 1) ? int(kBlock / kSector) : 0); rc != SQLITE_OK)
                    return rc;
            }
            if (const int rc = tear(f, index, int(random() % (kBlock / kSector + 1))); rc != SQLITE_OK)
                return rc;
            c.lastBlock = index;
        }
        in += count;
        at += count;
        left -= count;
    }
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    const DiskCall call;
    Cache& c = cacheOf(fileOf(file));
    for (auto it = c.held.begin(); it != c.held.end();) {
        const sqlite3_int64 at = it->first * kBlock;
        if (at >= size) {
            it = c.held.erase(it);
            continue;
        }
        if (at + kBlock > size)
            std::fill(it->second.current.begin() + (size - at), it->second.current.end(), '\0');
        ++it;
    }
    if (c.lastBlock >= 0 && !c.held.count(c.lastBlock))
        c.lastBlock = -1;
    c.size = size;
    c.cutTo = c.cutTo >= 0 ? std::min(c.cutTo, size) : size;
    return SQLITE_OK;
}

int xSync(sqlite3_file* file, int flags)
{
    const DiskCall call;
    File* f = fileOf(file);
    if (options.forgetSyncs)
        return SQLITE_OK;
    if (const int rc = handOver(cacheOf(f), diskOf(f)); rc != SQLITE_OK)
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
    *size = cacheOf(fileOf(file)).size;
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

// An empty file the layer does not know: the program makes each new database file itself (empty,
// readable by its owner only) just before SQLite opens it. SQLite takes an empty file for no file.
bool madeEmptyBeside(const std::string& name)
{
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    File* f = fileOf(file);
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->cache = nullptr;
    f->openedAs = nullptr;
    f->name = nullptr;
    f->syncsFolder = false;
    // Temporary files (no name, or deleted on close) are no folder's business.
    const bool named = name && !(flags & SQLITE_OPEN_DELETEONCLOSE);
    const char* openAs = name;
    bool madeNow = false;
    std::unique_ptr<DiskCall> call;
    if (named) {
        const std::string program(name);
        Pending& p = (*pending)[program];
        if (!p.made && !p.deleted && madeEmptyBeside(program)) {
            // Its name reaches the disk with the folder's next sync, as that of a file SQLite
            // makes: until then it lies under the held name.
            const DiskCall made;
            p.heldAs = heldName(program);
            if (std::rename(program.c_str(), p.heldAs.c_str()) != 0) {
                pending->erase(program);
                return SQLITE_CANTOPEN;
            }
            p.made = true;
        }
        const bool seen = p.made || (!p.deleted && existsOnDisk(program));
        if (!seen && !(flags & SQLITE_OPEN_CREATE)) {
            if (!p.deleted)
                pending->erase(program);
            return SQLITE_CANTOPEN;
        }
        madeNow = !p.made;
        if (!seen || p.made) {
            // Made since the folder was last synced: under the held name until it is.
            if (!seen)
                call = std::make_unique<DiskCall>();
            if (!p.made)
                p.heldAs = heldName(program);
            p.made = true;
            f->openedAs = keptName(p.heldAs);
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
    std::shared_ptr<Cache> cache;
    if (named) {
        // What the process still holds of the file from an earlier opening; a file it holds
        // nothing of is read from the disk afresh (another writer may have changed it), unless
        // another connection of the process has it open: both then go through one cache, as
        // through the operating system's (each with its own would read the other's blocks stale).
        std::shared_ptr<Cache>& kept = (*caches)[*f->name];
        if (!kept || (kept->clean() && kept.use_count() == 1))
            kept.reset();
        cache = kept;
    }
    if (!cache) {
        cache = std::make_shared<Cache>();
        f->real->pMethods->xFileSize(f->real, &cache->size);
        cache->syncedSize = cache->size;
        if (named)
            (*caches)[*f->name] = cache;
    }
    f->cache = new std::shared_ptr<Cache>(std::move(cache));
    f->base.pMethods = &methods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncFolder)
{
    const DiskCall call;
    const std::string program(name);
    // The held blocks go with the file (an opening still under way keeps its own).
    caches->erase(program);
    auto it = pending->find(program);
    int rc = SQLITE_OK;
    if (it != pending->end() && it->second.made) {
        // Made and deleted before the folder was synced: it never reached the disk.
        rc = underlying->xDelete(underlying, it->second.heldAs.c_str(), 0);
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
            return underlying->xAccess(underlying, it->second.heldAs.c_str(), flags, out);
        if (it->second.deleted) {
            *out = 0;
            return SQLITE_OK;
        }
    }
    return underlying->xAccess(underlying, name, flags, out);
}

// SQLite's own randomness (a journal's checksum seed among it) follows the layer's seed, so a
// replay writes the same bytes.
int xRandomness(sqlite3_vfs*, int count, char* out)
{
    std::mt19937_64 bytes(options.seed ^ 0x5DEECE66DULL);
    for (int i = 0; i < count; ++i)
        out[i] = char(bytes() & 0xFF);
    return count;
}

Control* mapControl(const std::string& path, bool make)
{
    const int fd = ::open(path.c_str(), make ? O_RDWR | O_CREAT | O_TRUNC : O_RDWR, 0600);
    if (fd < 0)
        return nullptr;
    if (make && ::ftruncate(fd, off_t(sizeof(Control))) != 0) {
        ::close(fd);
        return nullptr;
    }
    void* mapped = ::mmap(nullptr, sizeof(Control), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    return mapped == MAP_FAILED ? nullptr : static_cast<Control*>(mapped);
}

bool fsyncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool syncFile(const std::string& path)
{
    if (!pending)
        return fsyncPath(path, O_RDONLY);
    const DiskCall call;
    if (options.forgetSyncs)
        return true;
    if (const auto it = caches->find(path); it != caches->end() && handOverByName(path, *it->second) != SQLITE_OK)
        return false;
    return fsyncPath(diskName(path), O_RDONLY);
}

bool syncFolder(const std::string& folder)
{
    if (!pending)
        return fsyncPath(folder, O_RDONLY | O_DIRECTORY);
    const DiskCall call;
    if (options.forgetSyncs)
        return true;
    const std::string path = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    folderSynced(path);
    return fsyncPath(path, O_RDONLY | O_DIRECTORY);
}

bool rename(const std::string& from, const std::string& to, bool replace)
{
    if (!pending)
        return replace ? std::rename(from.c_str(), to.c_str()) == 0 : ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
    const DiskCall call;
    Pending& source = (*pending)[from];
    const bool sourceThere = source.made || (!source.deleted && ::access(from.c_str(), F_OK) == 0);
    Pending& target = (*pending)[to];
    const bool targetThere = target.made || (!target.deleted && ::access(to.c_str(), F_OK) == 0);
    if (!sourceThere || (targetThere && !replace)) {
        if (!source.made && !source.deleted)
            pending->erase(from);
        if (!target.made && !target.deleted)
            pending->erase(to);
        return false;
    }
    // The new name lies under its held name, and the old one stays on the disk, until the folder
    // is synced: a power cut before then leaves the names as they were.
    const std::string sourceOnDisk = source.made ? source.heldAs : from;
    if (target.made)
        ::unlink(target.heldAs.c_str());
    const std::string held = heldName(to);
    if (::link(sourceOnDisk.c_str(), held.c_str()) != 0)
        return false;
    if (source.made) {
        ::unlink(sourceOnDisk.c_str());
        source.made = false;
        if (!source.deleted)
            pending->erase(from);
    } else {
        source.deleted = true;
    }
    Pending& renamed = (*pending)[to];
    renamed.made = true;
    renamed.heldAs = held;
    // What the process holds of the file goes with it.
    if (const auto it = caches->find(from); it != caches->end()) {
        (*caches)[to] = it->second;
        caches->erase(from);
    } else {
        caches->erase(to);
    }
    return true;
}

bool install(const Options& chosen)
{
    if (underlying)
        return true;
    underlying = sqlite3_vfs_find(nullptr);
    if (!underlying)
        return false;
    options = chosen;
    if (!options.controlFile.empty() && !(control = mapControl(options.controlFile, false)))
        return false;
    random.seed(options.seed ? options.seed : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    pending = new std::map<std::string, Pending>();
    caches = new std::map<std::string, std::shared_ptr<Cache>>();
    // Everything but the files and the folder's entries is the underlying layer's own.
    layer = *underlying;
    layer.pNext = nullptr;
    layer.zName = "power-loss";
    layer.szOsFile = int(sizeof(File)) + underlying->szOsFile;
    layer.xOpen = xOpen;
    layer.xDelete = xDelete;
    layer.xAccess = xAccess;
    if (options.seed)
        layer.xRandomness = xRandomness;
    if (!options.forgetSyncs)
        std::atexit(everythingSynced);
    return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
}

Watch::Watch(const std::string& path)
    : m_control(mapControl(path, true))
{
}

Watch::~Watch()
{
    if (m_control)
        ::munmap(m_control, sizeof(Control));
}

void Watch::askToStop()
{
    if (m_control)
        __atomic_store_n(&m_control->stop, 1u, __ATOMIC_RELEASE);
}

std::uint64_t Watch::calls() const { return m_control ? __atomic_load_n(&m_control->calls, __ATOMIC_ACQUIRE) : 0; }

} // namespace PowerLossVfs
