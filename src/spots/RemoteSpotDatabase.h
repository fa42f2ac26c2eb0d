// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "spots/RemoteSpotRows.h"
#include "spots/RemoteSpotSettings.h"

#include <QList>
#include <QString>

// The remote spot database (MariaDB through Qt's QMYSQL driver). Each call opens a connection
// of its own on the calling thread and closes it again, so the spots screen runs them on a worker
// thread: 5 s to connect, 10 s for each read or write. Every value is bound; a failure comes back
// as a message naming the server (never the password).
namespace RemoteSpotDatabase {

inline constexpr int ConnectSeconds = 5;
inline constexpr int ReadWriteSeconds = 10;

struct ReadResult
{
    bool ok = false;
    QString error;
    QList<RemoteSpotRow> rows; // newest first, at most 25
};
ReadResult ReadNewest(const RemoteSpotSettings::ServerAccount& account);

// The values of one posted row; ID is left to the server.
struct PostRow
{
    QString spotter;
    QString frequency;
    QString mode;
    QString subMode;
    QString call1;
    QString call2;
    QString time;
    QString date;
    QString state1;
    QString state2;
    QString county1;
    QString county2;
    QString usersIp;
};
struct PostResult
{
    bool ok = false;
    QString error;
};
PostResult Insert(const RemoteSpotSettings::ServerAccount& account, const PostRow& row);

} // namespace RemoteSpotDatabase
