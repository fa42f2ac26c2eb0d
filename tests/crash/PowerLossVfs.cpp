#include "PowerLossVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace PowerLossVfs {

namespace {

// Held writes are kept in blocks of the page size, each read from the file when first written.
constexpr sqlite3_int64 kBlock = 4096;

sqlite3_vfs* underlying = nullptr;
sqlite3_vfs layer;

struct File
{
    sqlite3_file base;
    sqlite3_file* real;
    // Block number -> its bytes as written since the last sync.
    std::map<sqlite3_int64, std::string>* held;
    // The file's size as the program sees it.
    sqlite3_int64 size;
};

File* fileOf(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

int loadBlock(File* f, sqlite3_int64 index, std::string& out)
{
    out.assign(size_t(kBlock), '\0');
    // A read past the end of the file fills the rest with zeros.
    const int rc = f->real->pMethods->xRead(f->real, out.data(), int(kBlock), index * kBlock);
    return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_OK : rc;
}

// Writes the held blocks into the file, up to the size the program sees.
int handOver(File* f)
{
    for (const auto& [index, bytes] : *f->held) {
        const sqlite3_int64 at = index * kBlock;
        const sqlite3_int64 count = std::min<sqlite3_int64>(kBlock, f->size - at);
        if (count <= 0)
            continue;
        if (const int rc = f->real->pMethods->xWrite(f->real, bytes.data(), int(count), at); rc != SQLITE_OK)
            return rc;
    }
    f->held->clear();
    return SQLITE_OK;
}

int xClose(sqlite3_file* file)
{
    File* f = fileOf(file);
    handOver(f);
    delete f->held;
    f->held = nullptr;
    return f->real->pMethods->xClose(f->real);
}

int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    File* f = fileOf(file);
    auto* out = static_cast<char*>(buffer);
    if (f->held->empty())
        return f->real->pMethods->xRead(f->real, buffer, amount, offset);
    sqlite3_int64 at = offset;
    int left = amount;
    while (left > 0) {
        const sqlite3_int64 index = at / kBlock;
        const int within = int(at % kBlock);
        const int count = int(std::min<sqlite3_int64>(left, kBlock - within));
        if (const auto it = f->held->find(index); it != f->held->end()) {
            std::memcpy(out, it->second.data() + within, size_t(count));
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
    while (left > 0) {
        const sqlite3_int64 index = at / kBlock;
        const int within = int(at % kBlock);
        const int count = int(std::min<sqlite3_int64>(left, kBlock - within));
        auto it = f->held->find(index);
        if (it == f->held->end()) {
            std::string block;
            if (const int rc = loadBlock(f, index, block); rc != SQLITE_OK)
                return rc;
            // Bytes past the size the program sees read as zeros, whatever the file still holds.
            const sqlite3_int64 valid = std::clamp<sqlite3_int64>(f->size - index * kBlock, 0, kBlock);
            std::fill(block.begin() + valid, block.end(), '\0');
            it = f->held->emplace(index, std::move(block)).first;
        }
        std::memcpy(it->second.data() + within, in, size_t(count));
        in += count;
        at += count;
        left -= count;
    }
    f->size = std::max(f->size, offset + amount);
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
            std::fill(it->second.begin() + (size - at), it->second.end(), '\0');
        ++it;
    }
    f->size = size;
    return f->real->pMethods->xTruncate(f->real, size);
}

int xSync(sqlite3_file* file, int flags)
{
    File* f = fileOf(file);
    if (const int rc = handOver(f); rc != SQLITE_OK)
        return rc;
    return f->real->pMethods->xSync(f->real, flags);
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

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    File* f = fileOf(file);
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->held = nullptr;
    const int rc = underlying->xOpen(underlying, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (f->real->pMethods)
            f->real->pMethods->xClose(f->real);
        return rc;
    }
    sqlite3_int64 size = 0;
    f->real->pMethods->xFileSize(f->real, &size);
    f->size = size;
    f->held = new std::map<sqlite3_int64, std::string>();
    f->base.pMethods = &methods;
    return SQLITE_OK;
}

} // namespace

bool install()
{
    if (underlying)
        return true;
    underlying = sqlite3_vfs_find(nullptr);
    if (!underlying)
        return false;
    // Everything but the opening of files is the underlying layer's own.
    layer = *underlying;
    layer.pNext = nullptr;
    layer.zName = "power-loss";
    layer.szOsFile = int(sizeof(File)) + underlying->szOsFile;
    layer.xOpen = xOpen;
    return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
}

} // namespace PowerLossVfs
