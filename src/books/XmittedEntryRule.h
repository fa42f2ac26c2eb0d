// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookRebuild.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <array>
#include <initializer_list>

class BookRebuildQsos;
class SqliteDatabase;
class SqliteStatement;
class clsQSO;

// Which QSOs "Xmitted Counties" and "Xmitted Counties - MG" enter, said once for every way the
// books are made: posting a QSO (alone, or in a run that keeps the book's keys), Recalculate by
// one statement of the database, and Recalculate over the QSOs a run has read. Of the QSOs I
// made mobile from a county, a book enters the first of each key (my county and the day, and
// more parts as the book adds them), the first as the log's QSOs are posted (by day, time of
// day and QSO ID), while my county holds fewer entries than the book allows.
class XmittedEntryRule
{
public:
    // What a key is made of.
    enum class Part {
        MyCounty, // the County ID - Mine
        Day,      // the first ten characters of the stored date
        Band,     // the stored band, blanks off both ends and ASCII letters in capitals
        Mode,     // the stored mode, likewise
    };
    static constexpr int MaxParts = 4;

    // "Xmitted Counties": one entry per county, day, band and mode.
    static const XmittedEntryRule& xmitted();
    // "Xmitted Counties - MG": one entry per county and day, at most 50 a county.
    static const XmittedEntryRule& masterGold();

    XmittedEntryRule(std::initializer_list<Part> key, int entriesPerCounty);

    const QList<Part>& key() const { return m_key; }
    // At most this many entries of one county; 0 for no limit.
    int entriesPerCounty() const { return m_entriesPerCounty; }

    // --- The QSOs a book can take ---
    // Made mobile ("M") from a county 1 to LastCountyId: a condition of [QSO - Master] AS q and
    // its test of a row a run has read, as posting asks it of a QSO (isMyOperationMobileInCounty).
    static BookRebuild::Condition mobileInCounty();

    // --- On the database, [QSO - Master] AS q ---
    // The key's parts as expressions, joined by ", ": a PARTITION BY, or the first columns of a
    // statement that keyOfColumns() reads.
    QString keySql() const;
    // The order that makes a QSO the first of its key (ORDER BY terms): the order QSOs are posted in.
    static QString firstSql();
    // The key of the row at hand of a statement whose columns from `first` on are keySql()'s,
    // written over `key`; false when a part cannot equal a QSO's (a County ID or date of another
    // type).
    bool keyOfColumns(const SqliteStatement& st, int first, QByteArray& key) const;

    // --- Posting ---
    // The key of the QSO being posted, as keyOfColumns() reads it of its stored row; empty when
    // its date is not a day (no entry holds such a key).
    QByteArray keyOf(const clsQSO& q) const;
    // Whether the book (its table) holds an entry of the QSO's key, or my county all the
    // entries the book allows: one query of the database.
    bool holds(SqliteDatabase& log, const QString& table, const clsQSO& q) const;

    // --- Rows a rebuild run has read (plain numbers, days and times) ---
    using RowKey = std::array<qint64, MaxParts>;
    struct RowKeyHash
    {
        size_t operator()(const RowKey& k) const { return qHashRange(k.cbegin(), k.cend()); }
    };
    // The row's key: County IDs and days as numbers, bands and modes as the run's key numbers.
    RowKey keyOf(const BookRebuild::LoggedQso& q, BookRebuildQsos& qsos) const;
    // The order of keys the statement of the database gives its partitions in.
    bool keyBefore(const RowKey& a, const RowKey& b, const BookRebuildQsos& qsos) const;
    // a comes first of its key before b, as firstSql() orders them.
    static bool comesFirst(const BookRebuild::LoggedQso& a, const BookRebuild::LoggedQso& b);

private:
    QList<Part> m_key;
    int m_entriesPerCounty = 0;
};
