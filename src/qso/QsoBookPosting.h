// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QPair>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <optional>

class ProgressReporter;
class clsQSO;

// What the QSO store needs of the book engine, which sits above logging: the engine implements
// it and sign-in hands it to LoggingState, so a delete can take a QSO out of the books and a
// county repost can credit a stored QSO again.
class QsoBookPosting
{
public:
    virtual ~QsoBookPosting() = default;

    // Takes the QSO out of every book.
    virtual void DeleteEntry(qint64 qsoId, qint64 countyId, ProgressReporter* progress) = 0;
    // Credits the QSO (stored: its QSO ID is the one its book rows keep) to the books.
    virtual void PostAll(const clsQSO& qso) = 0;
    // The fields a change wrote, for the books it can touch (AnyField: every book). StationField:
    // the QSO's station, its Call ID alone (or the marks and awards of that station), changed.
    enum ChangedField { BandField = 1, ModeField = 2, QrpField = 4, BigRigField = 8, OtherField = 16, StationField = 32, AnyField = OtherField };
    // The counties where the QSO holds a book entry (either sign), and whether it holds one in a
    // station-keyed book.
    virtual void EntriesOf(qint64 /*qsoId*/, QList<qint64>& /*counties*/, bool& /*station*/) {}
    // The same for many QSOs at once, by QSO ID (a QSO with no entries may be left out), with
    // whether it holds one in a transmitted-county book (of my county alone). Given the fields a
    // change writes (ChangedField), the books it cannot touch may be left unread.
    struct Entries
    {
        QList<qint64> counties;
        bool station = false;
        bool transmitted = false;
        // Each book table (lower case) with a county it holds an entry of there, where the
        // books tell them.
        std::optional<QSet<QPair<QString, qint64>>> tableCounties;
    };
    virtual QHash<qint64, Entries> EntriesOfEach(const QList<qint64>& qsoIds, int /*fields*/ = AnyField)
    {
        QHash<qint64, Entries> each;
        for (qint64 id : qsoIds) {
            Entries& e = each[id];
            EntriesOf(id, e.counties, e.station);
            e.transmitted = !e.counties.isEmpty();
        }
        return each;
    }

    // One book row as stored: its table, its columns and their values.
    struct SavedRow
    {
        QString table;
        QStringList columns;
        QVariantList values;
    };
    // Every row of every book kept by the counties (his or mine) or, in the station-keyed books,
    // by the stations: all a posting of QSOs of those counties and stations can change.
    virtual QList<SavedRow> RowsOf(const QList<qint64>& /*counties*/, const QList<qint64>& /*callIds*/) { return {}; }
    // Puts the rows RowsOf gave back in place of whatever the same counties and stations hold now.
    virtual void PutBackRows(const QList<qint64>& /*counties*/, const QList<qint64>& /*callIds*/, const QList<SavedRow>& /*rows*/) {}
    // The tables RowsOf reads (in lower case), where the engine tells them: a posting whose
    // writes there are watched need save only the rows it changes. None: RowsOf alone.
    virtual std::optional<QSet<QString>> BookTables() { return std::nullopt; }
    // Takes back the changes of the current call's books: each row of after (as a posting left
    // it) taken out, one row holding exactly its values, then each row of before put back.
    virtual void PutBackChangedRows(const QList<SavedRow>& /*before*/, const QList<SavedRow>& /*after*/) {}

    // A QSO changed on the log screen, as it was and as it is now (its row already stored).
    struct QsoState
    {
        qint64 his = 0;
        qint64 mine = 0;
        qint64 callId = 0;
        QString operationMine;
        QString operationHis;
        QString moment; // "YYYY-MM-DD HH:MM:SS", as posting in date order meets it
        // As stored (a missing one empty), as posting reads them.
        QString band;
        QString mode;
    };
    struct ChangedQso
    {
        qint64 qsoId = 0;
        QsoState before;
        QsoState after;
        QList<qint64> entryCounties; // where it held book entries before the change
        // Whether it held an entry of a station-keyed book, and of a transmitted-county book,
        // then (true when not known).
        bool entryStation = true;
        bool entryTransmitted = true;
        // The book tables (lower case) and counties of those entries, where known.
        std::optional<QSet<QPair<QString, qint64>>> entryTableCounties;

        // A QSO new to the log, as it is stored: it holds no entry anywhere yet.
        static ChangedQso newToTheLog(qint64 qsoId, const QsoState& state)
        {
            ChangedQso change;
            change.qsoId = qsoId;
            change.before = state;
            change.after = state;
            change.entryStation = false;
            change.entryTransmitted = false;
            change.entryTableCounties.emplace();
            return change;
        }
    };
    // After the QSOs were changed, every book row the changes can touch is made as posting the
    // log as it now stands from the start gives it: the books the fields written can touch, the
    // counties and stations of the QSOs before and after, from the earliest moment a change
    // touches each. Runs in the caller's transaction; a failure is thrown back.
    virtual void RepostChanged(const QList<ChangedQso>& /*changes*/, int /*fields*/, ProgressReporter* /*progress*/) {}
    // After a QSO was deleted (given as it stood, before and after alike): the rows it held, and
    // those of its counties and station from its moment on, made as posting the log without it
    // gives them. Runs in the caller's transaction; a failure is thrown back.
    virtual void RepostDeleted(const ChangedQso& removed, ProgressReporter* progress) { RepostChanged({removed}, AnyField, progress); }

    // The owner's own awards changed (they set the windows of whole series): what the books
    // keep in memory of the current call's owner's awards (the award windows, the current book of
    // each series, made when missing) is read again, and every book of that log is made again as
    // Recalculate makes it, in the caller's transaction.
    virtual void ReloadOwnAwards() {}
    virtual void RebuildEveryBook() {}

    // A run of postings inside the caller's own transaction (one Post To Log over both logs):
    // StartRun empties the saved-QSO lines; PostAllInRun credits the QSO and writes its
    // lines, throwing a failure back so the caller can roll the whole run back; RunRolledBack
    // drops the run's lines and has the needs, which followed the rolled-back credits, loaded
    // again; EndRun closes the run, committed or not. Between StartRun and EndRun the caller
    // writes no QSO rows other than those it hands to PostAllInRun, each as it is stored.
    virtual void StartRun() {}
    virtual void PostAllInRun(const clsQSO& qso) { PostAll(qso); }
    virtual void RunRolledBack() {}
    virtual void EndRun() {}

    // Called with the book's name for every book a QSO is credited to, until set empty again
    // (a posting screen's Test Mode trace).
    using CreditTrace = std::function<void(const QString& book)>;
    virtual void setCreditTrace(CreditTrace) {}
};
