// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

class Session;
class SqliteDatabase;

// The checks sign-in and the backup make beyond the quick check every database gets before it
// is written: room on the disk, and SQLite's full check, which finds an index that lost rows and
// has the indexes rebuilt from their tables. Each problem gives one message.
namespace DatabaseHealth {

// Below this much free space on the data folder's disk, sign-in does not go on: the schema
// upgrade and the first saves would fail one after the other.
inline constexpr qint64 MinimumFreeBytes = 1024 * 1024;
// Days after which sign-in runs the full check of a file again.
inline constexpr int FullCheckDays = 7;

// Free bytes on the disk holding the path (QStorageInfo); -1 when that cannot be told.
qint64 freeBytesAt(const QString& path);

// The message for a disk too full to sign in: it names the disk and the folder.
QString diskFullMessage(const QString& folder, qint64 freeBytes);
// True when the data folder's disk has room (or its free space cannot be told); else the one
// message, and false. freeBytes stands in for freeBytesAt when given.
bool diskHasRoom(Session& session, const std::function<qint64(const QString&)>& freeBytes = {});

enum class Health { Sound, Rebuilt, Damaged };
// The full check of an open database ("main" or an attached schema): indexes alone damaged are
// rebuilt with one notice naming the file; other damage is left as it is and its findings come
// back in problem (no message: the caller refuses the file in its own words).
Health checkFully(Session& session, SqliteDatabase& db, const QString& path, QString* problem, const QString& schema = QStringLiteral("main"));

// At sign-in: the file's full check, when the last one (recorded in the settings) is more than
// FullCheckDays old or was never made. False, with one message, when the file is damaged in
// more than its indexes.
bool checkWhenDue(Session& session, const QString& path);
// Records today as the day of the file's last full check.
void recordFullCheck(Session& session, const QString& path);

} // namespace DatabaseHealth
