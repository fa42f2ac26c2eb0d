// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "qso/QsoBookPosting.h"

class Session;
class SqliteDatabase;

// Makes a posting for the team mate all-or-nothing across a crash. Such a posting is committed
// in his log first and in the user's log second, on two connections; the records written here
// say what a crash between the two commits left: his log lists the QSOs of the posting under a
// token ("pending" rows), the user's log holds one row with the same token that marks his own
// side committed. At sign-in, Recover keeps a posting whose mark is there and takes back one whose
// mark is not, so neither log keeps half of it.
class TeamPostingRecovery
{
public:
    static constexpr const char* TableName = "Team Posting - Pending";
    static constexpr const char* BookRowsTableName = "Team Posting - Book Rows";

    // One posting for the team mate: its token, the poster's and the team mate's call, and the
    // QSOs stored in the team mate's log (QSO ID, his County ID) in the order they were stored.
    struct Posting
    {
        QString token;
        QString postedBy;
        QString postedFor;
        QList<QPair<qint64, qint64>> qsos;
        // The team mate's book rows kept by the posting's counties and stations, as they were
        // before it: a take-back puts exactly these back. Without them (booksSaved false) a
        // take-back makes the rows of the QSOs' counties again from the log.
        QList<qint64> bookCounties;
        QList<qint64> bookStations;
        QList<QsoBookPosting::SavedRow> bookRows;
        bool booksSaved = false;
        // Or only the rows the posting changed in his books (changesSaved): as they were before
        // it (a row it added has none) and as it left them (a row it took away has none). A
        // take-back takes out the second and puts back the first.
        QList<QsoBookPosting::SavedRow> bookRowsBefore;
        QList<QsoBookPosting::SavedRow> bookRowsAfter;
        bool changesSaved = false;
        // QSOs his log held already that the posting changes (a fix of the import problems made
        // for him too), and their rows in the log and its problem list as they were before it:
        // a take-back puts exactly these back.
        QList<qint64> changedQsos;
        QList<QsoBookPosting::SavedRow> qsoRows;

        // Whether the posting keeps rows beside its pending rows.
        bool keepsRows() const { return booksSaved || changesSaved || !qsoRows.isEmpty(); }
    };

    // What one Recover found and did.
    struct Figures
    {
        int kept = 0;          // postings found whole: their records cleared
        int undone = 0;        // postings taken back: their QSOs deleted
        int marksCleared = 0;  // marks whose pending rows were already gone
        int waiting = 0;       // postings left alone: the other log is not in the folder
        QStringList problems;  // one line per posting that could not be finished or taken back
    };

    explicit TeamPostingRecovery(Session& session);

    static QString NewToken();

    // The rows of the QSOs in the log and in its problem list, as they are now: what a posting
    // that changes them saves first (Posting::qsoRows).
    static QList<QsoBookPosting::SavedRow> QsoRowsOf(SqliteDatabase& log, const QList<qint64>& qsoIds);

    // Inside the team mate's transaction, before his commit: one row per QSO of the posting (a
    // changed QSO's under its QSO ID made negative), and the rows saved before it. The tables
    // are made when his log lacks them (his log may not have been upgraded yet).
    static void WritePending(SqliteDatabase& mateLog, const Posting& posting);
    // Inside the poster's transaction: the row saying his side of the posting is committed.
    static void WriteMark(SqliteDatabase& posterLog, const Posting& posting);
    // Removes the records of a posting from one log, in a transaction of its own.
    static void Clear(SqliteDatabase& log, const QString& token);
    // The same for a posting whose records were just written and committed in both logs (the
    // tables WritePending and WriteMark wrote are known to be there): his log first, then mine.
    // With both logs in one folder, his commit leaves the folder's sync to mine. Ends with the
    // folder of my log synced, also when it fails, so a commit of my log made just before it may
    // leave that sync to it.
    static void ClearWritten(SqliteDatabase& mateLog, SqliteDatabase& posterLog, const Posting& posting);
    // Whether the two logs lie in one folder. A commit that writes makes its journal beside its
    // log and syncs the folder before it changes the log, so there a commit of one log that
    // leaves the folder unsynced lasts once a commit of the other begins writing.
    static bool ShareFolder(const SqliteDatabase& first, const SqliteDatabase& second);
    // Syncs the folder a log's journal is made in, so that a journal a commit deleted without
    // syncing the folder stays deleted.
    static void SyncFolderOf(const SqliteDatabase& log);

    // Takes a posting back from the current call's log: its QSOs with their flags, problems,
    // cards and book credits, and its pending rows, in one transaction; the QSOs it changed get
    // their saved rows back. The book rows saved before the posting are put back as they were; a
    // posting without them has the rows of its counties made again from the log.
    void Undo(const QString& token, const QList<QPair<qint64, qint64>>& qsos);

    // At sign-in, with the directory, the book lists and the book engine ready: the postings
    // the signed-in call made for his team mate (and for any team mate a mark of his names), and
    // the postings others made for him. A failing posting is named in the figures; the others go on.
    Figures Recover();

private:
    SqliteDatabase* otherLog(const QString& call, bool checkedAtSignIn, Figures& figures);
    void recoverFor(const QString& mate, Figures& figures);
    void recoverReceived(Figures& figures);
    qint64 callIdOf(const QString& call) const;

    Session& m_session;
};
