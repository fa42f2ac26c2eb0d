// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Tells whether a file is a sound SQLite database before the program writes to it: the file's
// header (magic text, page size, the length it announces) and SQLite's quick check of its pages.
// The file is only read, never written, whatever it holds.
class DatabaseFileCheck
{
public:
    // Empty when the file is a sound database (an empty file counts as one, as SQLite treats it);
    // otherwise what is wrong with it, in words for the user ("it is not a database: ...").
    // A file with an unfinished save beside it (a "-journal" or "-wal" that is not empty) is
    // judged as SQLite will see it once the save is undone or finished: that is done to a copy
    // in a temporary folder.
    // With Depth::Header the pages are not read (the header and an unfinished save are still
    // judged): for a file known to have been closed cleanly since its last full check.
    enum class Depth { Pages, Header };
    static QString problemOf(const QString& path, Depth depth = Depth::Pages);

    // True when a "-journal" or "-wal" that is not empty lies beside the file.
    static bool hasUnfinishedSave(const QString& path);
};
