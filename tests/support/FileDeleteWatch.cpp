// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileDeleteWatch.h"

#include <QFile>
#include <cstring>
#include <sqlite3.h>

namespace {

// SQLite calls back through plain function pointers that are given no watch object, so the state
// is kept here, and only one watch can live at a time.
sqlite3_vfs g_watch;
sqlite3_vfs* g_real = nullptr;
QList<FileDeleteWatch::Deleted> g_deleted;

// Files are the real layer's own: only the deletes pass through here.
int watchOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    return g_real->xOpen(g_real, name, file, flags, outFlags);
}

int watchDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    // Noted before the real delete runs, so a delete that fails is listed too.
    g_deleted.append({QFile::decodeName(name), syncDir != 0});
    return g_real->xDelete(g_real, name, syncDir);
}

int watchAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int watchFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }

} // namespace

FileDeleteWatch::FileDeleteWatch()
{
    g_real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real layer's file size and the calls not replaced below; SQLite allocates
    // each file by that size before the real xOpen fills it.
    std::memcpy(&g_watch, g_real, sizeof g_watch);
    g_watch.zName = "file-delete-watch";
    g_watch.pNext = nullptr;
    g_watch.xOpen = watchOpen;
    g_watch.xDelete = watchDelete;
    g_watch.xAccess = watchAccess;
    g_watch.xFullPathname = watchFullPathname;
    g_deleted.clear();
    sqlite3_vfs_register(&g_watch, 1);
}

FileDeleteWatch::~FileDeleteWatch()
{
    // The real layer becomes the default again before the watch is taken out.
    sqlite3_vfs_register(g_real, 1);
    sqlite3_vfs_unregister(&g_watch);
    g_deleted.clear();
}

QList<FileDeleteWatch::Deleted> FileDeleteWatch::deleted() const { return g_deleted; }

void FileDeleteWatch::clear() { g_deleted.clear(); }
