// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QtGlobal>

// What a directory edit that hands a station's QSOs to another station needs of the books, which
// sit above the directory: the QSO store implements it and sign-in hands it over. Without it the
// QSOs move alone (a session without books).
class StationQsoBooks
{
public:
    virtual ~StationQsoBooks() = default;

    // In the log of the call (the user's or the team mate's: the logs whose books this session
    // keeps), inside the caller's transaction on that log's connection: the QSOs of the station
    // fromCallId take the station toCallId and its call, and every book row the move can touch is
    // made as posting the log as it now stands gives it. Returns the number of QSOs moved; a
    // failure is thrown back for the caller to roll back.
    virtual qint64 MoveQsos(const QString& logCall, qint64 logCallId, qint64 fromCallId, qint64 toCallId, const QString& toCall) = 0;
    // The same for a station whose marks changed (YL, big rig): its QSOs stay as they are and
    // every book row they can touch is made again.
    virtual qint64 RepostQsos(const QString& logCall, qint64 logCallId, qint64 callId) = 0;
    // After the caller rolled back a transaction MoveQsos or RepostQsos ran in.
    virtual void RolledBack() = 0;
};
