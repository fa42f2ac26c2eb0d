// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/InterruptedCommit.h"

#include <cstring>
#include <sqlite3.h>

namespace {

// After the first write to the main database, the "power" is off: nothing more reaches a file.
struct CutState
{
    // Shared by every file opened through this layer: cutWrite() sets it, and write, truncate,
    // sync and delete refuse once it is true. leaveInterruptedCommit() resets it before it opens
    // the database, so each call gets a cut of its own.
    bool poweredOff = false;
};
CutState g_state;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
sqlite3_vfs* g_real = nullptr;

// SQLite allocates this block and sees only its start, so base must stay the first member for the
// casts in cut() to hold. The real layer's file object lies directly behind it in the same block,
// which is why cutVfs() adds both sizes for szOsFile.
struct CutFile
{
    sqlite3_file base;
    bool mainDb;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CutFile* cut(sqlite3_file* file) { return reinterpret_cast<CutFile*>(file); }

int cutClose(sqlite3_file* f) { return cut(f)->real()->pMethods->xClose(cut(f)->real()); }
int cutRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return cut(f)->real()->pMethods->xRead(cut(f)->real(), buf, n, at); }
// Journal writes pass through without tripping the cut, so the journal is complete when the first
// database page goes out. That one write is passed on in full and the flag is set after it; the
// next write to any file fails.
int cutWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at)
{
    if (g_state.poweredOff)
        return SQLITE_IOERR_WRITE;
    const int rc = cut(f)->real()->pMethods->xWrite(cut(f)->real(), buf, n, at);
    if (cut(f)->mainDb)
        g_state.poweredOff = true;
    return rc;
}
int cutTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return g_state.poweredOff ? SQLITE_IOERR_TRUNCATE : cut(f)->real()->pMethods->xTruncate(cut(f)->real(), size);
}
// Until the cut, syncs are real, so the journal is on disk before the database is touched.
int cutSync(sqlite3_file* f, int flags)
{
    return g_state.poweredOff ? SQLITE_IOERR_FSYNC : cut(f)->real()->pMethods->xSync(cut(f)->real(), flags);
}
// Size, read and lock calls keep working after the cut, so SQLite can still look at the files and
// release its locks while it handles the failed commit.
int cutFileSize(sqlite3_file* f, sqlite3_int64* size) { return cut(f)->real()->pMethods->xFileSize(cut(f)->real(), size); }
int cutLock(sqlite3_file* f, int level) { return cut(f)->real()->pMethods->xLock(cut(f)->real(), level); }
int cutUnlock(sqlite3_file* f, int level) { return cut(f)->real()->pMethods->xUnlock(cut(f)->real(), level); }
int cutCheckReservedLock(sqlite3_file* f, int* out) { return cut(f)->real()->pMethods->xCheckReservedLock(cut(f)->real(), out); }
int cutFileControl(sqlite3_file* f, int op, void* arg)
{
    // A size hint could grow the file ahead of its pages; the cut leaves the file as it was.
    if (op == SQLITE_FCNTL_SIZE_HINT)
        return SQLITE_OK;
    return cut(f)->real()->pMethods->xFileControl(cut(f)->real(), op, arg);
}
int cutSectorSize(sqlite3_file* f) { return cut(f)->real()->pMethods->xSectorSize(cut(f)->real()); }
int cutDeviceCharacteristics(sqlite3_file* f) { return cut(f)->real()->pMethods->xDeviceCharacteristics(cut(f)->real()); }

int cutOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    CutFile* f = cut(file);
    // SQLite calls xClose only on a file whose pMethods is set, so it stays null until the real
    // open has succeeded.
    f->base.pMethods = nullptr;
    // Only the database itself is opened with this flag; its journal is not, and so can never
    // start the cut.
    f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = g_real->xOpen(g_real, name, f->real(), flags, outFlags);
    if (rc == SQLITE_OK)
        f->base.pMethods = &g_methods;
    return rc;
}
// With journal_mode DELETE a commit is complete when the journal is deleted. Refusing that after
// the cut keeps the journal for the rollback.
int cutDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return g_state.poweredOff ? SQLITE_IOERR_DELETE : g_real->xDelete(g_real, name, syncDir);
}
int cutAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int cutFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }

// Builds and registers the layer on the first call; later calls return the same one.
sqlite3_vfs* cutVfs()
{
    if (!g_real) {
        g_real = sqlite3_vfs_find(nullptr);
        g_methods = {};
        // Version 1 tells SQLite that there are no shared-memory or memory-mapping methods, so
        // database pages have to come through cutWrite().
        g_methods.iVersion = 1;
        g_methods.xClose = cutClose;
        g_methods.xRead = cutRead;
        g_methods.xWrite = cutWrite;
        g_methods.xTruncate = cutTruncate;
        g_methods.xSync = cutSync;
        g_methods.xFileSize = cutFileSize;
        g_methods.xLock = cutLock;
        g_methods.xUnlock = cutUnlock;
        g_methods.xCheckReservedLock = cutCheckReservedLock;
        g_methods.xFileControl = cutFileControl;
        g_methods.xSectorSize = cutSectorSize;
        g_methods.xDeviceCharacteristics = cutDeviceCharacteristics;
        // The copy keeps the real layer's limits and its remaining functions, such as randomness
        // and sleep; the fields that must differ are set after it.
        std::memcpy(&g_vfs, g_real, sizeof g_vfs);
        g_vfs.iVersion = 1;
        g_vfs.zName = "interrupted-commit";
        g_vfs.szOsFile = int(sizeof(CutFile)) + g_real->szOsFile;
        g_vfs.xOpen = cutOpen;
        g_vfs.xDelete = cutDelete;
        g_vfs.xAccess = cutAccess;
        g_vfs.xFullPathname = cutFullPathname;
        g_vfs.pNext = nullptr;
        // The 0 keeps this from becoming the default layer, so only connections that name it are
        // cut off.
        sqlite3_vfs_register(&g_vfs, 0);
    }
    return &g_vfs;
}

} // namespace

QString leaveInterruptedCommit(const QString& databasePath, const QString& changeSql)
{
    sqlite3* db = nullptr;
    g_state = {};
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, cutVfs()->zName) != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        // A failed open can still leave a handle that must be closed, and the error text has to be
        // copied before that.
        sqlite3_close(db);
        return error;
    }
    // The whole change stays in memory until the commit, so the commit's first write is page 1.
    const QString sql = QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA cache_size = -65536; BEGIN; ") + changeSql
                        + QStringLiteral("; COMMIT;");
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    // The flag is still set here, so nothing SQLite does while closing can repair or remove the
    // files.
    sqlite3_close_v2(db);
    // Covers a change that failed before its commit, or one that altered nothing: no database page
    // was written, so there is no interrupted commit.
    if (!g_state.poweredOff)
        return QStringLiteral("the commit never wrote to the database");
    if (rc == SQLITE_OK)
        return QStringLiteral("the commit went through");
    return {};
}
