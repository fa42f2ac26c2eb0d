// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <functional>

class SqliteDatabase;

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
    // For the log's owner himself, whose own marks and awards move whole books (the windows of
    // his series, his self credit): his series and windows are read again and every book of the
    // log is made as Recalculate makes it, inside the caller's transaction on that log's
    // connection. A failure is thrown back for the caller to roll back.
    virtual void RebuildOwnerBooks(const QString& /*logCall*/, qint64 /*logCallId*/) {}
    // After the caller rolled back a transaction MoveQsos, RepostQsos, RebuildOwnerBooks or
    // FinishNotedQsos ran in.
    virtual void RolledBack() = 0;

    // A log of the data folder that is neither the user's nor the team mate's, owned by the
    // station ownerCallId under the call ownerCall (the call its file is named after): work runs
    // with that log's connection and the StationQsoBooks that keep its books as the owner's own
    // sign-in keeps them (his Call ID, awards, book list, filters and preferences), inside a
    // transaction on that log that commits when work returns and rolls back when it throws.
    // False, with nothing run, when this session keeps no books.
    using OwnerWork = std::function<void(SqliteDatabase& log, StationQsoBooks& books)>;
    virtual bool WithLogOwner(const QString& /*ownerCall*/, qint64 /*ownerCallId*/, const OwnerWork& /*work*/) { return false; }

    // A change of the directory made elsewhere (Update From Master) notes in a log, in the
    // transaction that changes its QSOs, the QSOs whose books it moves: each QSO ID with the
    // Call ID it had before (the one it has when only its station's marks or awards changed),
    // and the QSO ID 0 when the owner's own awards changed, which moves the windows of whole
    // series: then every book of the log is made again as Recalculate makes it. A note outlives
    // a crash before the books followed; the next sign-in finishes it.
    static constexpr const char* NotedQsosTable = "Station Books - Pending";
    // The note of a log, in the schema the log has on db ("main", or the name it is attached
    // under), made when missing.
    static QString NoteIn(const QString& schema);
    static void CreateNote(SqliteDatabase& db, const QString& schema);
    // Notes the log's QSOs of the stations whose Call IDs the statement callIds selects (with
    // params), each with the Call ID it has now; or the whole log.
    static void NoteStations(SqliteDatabase& db, const QString& schema, const QString& callIds, const QVariantList& params);
    static void NoteWholeLog(SqliteDatabase& db, const QString& schema);

    // A change of a station's marks or awards made through the user's log, before it commits:
    // in the log of the call (the team mate's, a file of its own that the change cannot be
    // stored together with), in a transaction of its own on that log's connection, the QSOs of
    // the station callId are noted, or the whole log when the station is the log's owner. Once
    // the change is committed FinishNotedQsos makes their books; a crash in between leaves the
    // note to the next sign-in, and a change rolled back leaves one that makes the books the
    // same again.
    virtual void NoteStationQsos(const QString& logCall, qint64 logCallId, qint64 callId) = 0;
    // In the log of the call, in a transaction of its own on that log's connection (a savepoint
    // of the caller's when one is open there): the books of the noted QSOs follow and the note
    // is emptied. Returns the number of noted rows finished; a failure is thrown back, the note
    // kept.
    virtual qint64 FinishNotedQsos(const QString& logCall, qint64 logCallId) = 0;
};
