// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookRebuild.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>
#include <deque>
#include <string>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class SqliteDatabase;
class SqliteStatement;

// The log as one rebuild run reads it: every QSO of [QSO - Master] with the fields the rules
// use, read once for the whole run instead of once per book and kept in the table's order, with
// the order of day, time and QSO ID beside it. A book's selection then only asks the database
// which rows pass its conditions (or tests them here) and takes them in the run's order. Valid
// while the log's QSOs do not change, which no book's rebuild does.
class BookRebuildQsos
{
public:
    // With the number of QSOs when known, or a number never below it (-1 to count them).
    explicit BookRebuildQsos(SqliteDatabase& log, qint64 qsos = -1);
    ~BookRebuildQsos();

    // The lowest and highest rowid of [QSO - Master]; none for an empty log. Each is read from
    // its end of the table, not by a pass over it.
    static std::optional<std::pair<qint64, qint64>> rowidBounds(SqliteDatabase& log);

    // The rows of [QSO - Master] AS q that pass the condition (bound to its values) and the test
    // when there is one, ordered by day, time and then orderTail, a fixed ordering text of the
    // rules (never outside input).
    BookRebuild::SelectedQsos select(const QString& where, const QVariantList& values, const QString& orderTail,
                                     const std::function<bool(const BookRebuild::LoggedQso&)>& test = {});
    // The rows that pass the test, in the same order. A test that passes only days from firstDay
    // to lastDay (either invalid for no bound) is put to the rows of those days alone.
    BookRebuild::SelectedQsos select(const std::function<bool(const BookRebuild::LoggedQso&)>& test, const QString& orderTail,
                                     const QDate& firstDay = QDate(), const QDate& lastDay = QDate());
    // The rows that pass a test that reads the QSO's band and mode alone, in the same order:
    // the test is put to one row of each pair of band and mode texts the log holds.
    BookRebuild::SelectedQsos selectByBandAndMode(const std::function<bool(const BookRebuild::LoggedQso&)>& test, const QString& orderTail);
    // The rows whose call passes callTest (which reads the QSO's call alone) and that pass
    // rowTest when there is one, in the same order: callTest is put to one row of each call
    // text the log holds.
    BookRebuild::SelectedQsos selectByCall(const std::function<bool(const BookRebuild::LoggedQso&)>& callTest,
                                           const std::function<bool(const BookRebuild::LoggedQso&)>& rowTest, const QString& orderTail);
    // The rows of each class a test of the call text alone puts them in, each class's rows in
    // the order of day, time and QSO ID: classOf gives a class from 0 below classes, or -1 for
    // none, and is asked once for each call text the log holds. Kept for the run under the
    // name, so the books of one rule share one walk over the log.
    const std::vector<std::vector<int>>& rowsByCallClass(const QString& name, int classes, const std::function<int(const QString& call)>& classOf);
    // The rows at the places given (as rowsByCallClass() gives them), in that order.
    BookRebuild::SelectedQsos rowsAt(std::vector<int> places) const { return BookRebuild::SelectedQsos(&m_rows, std::move(places)); }
    // The rows that pass the test, in the table's order.
    BookRebuild::SelectedQsos inTableOrder(const std::function<bool(const BookRebuild::LoggedQso&)>& test) const;
    // Every row, in the order of day, time and QSO ID.
    BookRebuild::SelectedQsos all() const;

    // Every County ID, County ID - Mine, Call ID and QSO ID held Null or a whole number, so a
    // test of them here gives what SQLite's comparison gives (a Null reads as 0).
    bool wholeNumbers() const { return m_wholeNumbers; }
    // Every QSO's date is "YYYY-MM-DD" and no more: the order of day and time is then the order
    // of the stored date and of the time of day read here (as clsQSO::TimeSql reads it).
    bool plainDaysAndTimes() const { return m_plainDaysAndTimes; }
    // The rows carry their minute of the day and YL mark (the shared database has its [YLs]).
    bool ylsRead() const { return m_ylsRead; }

    // Texts read once per distinct value and shared by the rows that hold it; each keeps its
    // place for the pool's life.
    class TextPool
    {
    public:
        // The column as SqliteStatement::value(i).toString() gives it.
        const QString* text(const SqliteStatement& st, int i);
        // The same, tried first against the text last found under the hint (-1 for none), as
        // for a column whose rows of one key hold the same text; the hint becomes that text's.
        const QString* text(const SqliteStatement& st, int i, int& hint);
        // A text found under a key (as a station's Call ID), told again by its bytes' key and
        // length alone: a large log's rows look up their calls without a walk through the pool.
        struct Hint
        {
            quint64 key = 0; // as the pool keys the text's bytes
            const QString* text = nullptr; // none yet
            int found = -1; // its place in the pool
            quint32 bytes = 0;
        };
        // The same with two hints, the text last found first: as for a station's calls, logged
        // with and without "/M". The hints become the text's and the other one tried.
        const QString* text(const SqliteStatement& st, int i, std::array<Hint, 2>& hints);
        // The texts a column gave last, each by its bytes (up to eight of them): for a column of
        // a few short texts that its rows take in no order, as a band or a mode.
        struct Recent
        {
            static constexpr int Size = 16;
            std::array<quint64, Size> keys{};
            std::array<int, Size> found = filled(); // places in the pool, -1 for none
            std::array<quint8, Size> bytes{};

        private:
            static std::array<int, Size> filled()
            {
                std::array<int, Size> none;
                none.fill(-1);
                return none;
            }
        };
        // The same, tried first against the recent texts of the column, which it joins.
        const QString* text(const SqliteStatement& st, int i, Recent& recent);
        // The text itself.
        const QString* text(const QString& text);

    private:
        const QString* find(const char* utf8, int bytes, const QString* made, int* found = nullptr);

        struct Entry
        {
            quint64 hash;
            quint32 at; // its UTF-8 in m_bytes
            quint32 bytes;
            const QString* text;
        };
        std::string m_bytes;
        std::deque<QString> m_texts;
        std::vector<Entry> m_entries;
        std::vector<int> m_slots; // open addressing: places in m_entries, -1 for none
    };

    // How a selection reads a QSO (columns() as the statement's first columns, rowOf() of its
    // row) and sorts by day and time, shared with a selection made directly on the database.
    static QString columns();
    static QString dayAndTimeOrder();
    static BookRebuild::LoggedQso rowOf(const SqliteStatement& st, TextPool& texts);

    // A number for the text's key as QsoText::keySql() makes it (Null as empty): texts with one
    // key get one number; keyText() gives the key back.
    int keyOf(const QString* text);
    const QString& keyText(int key) const { return m_keyTexts[size_t(key)]; }

    // The place in the table's order of the row with the rowid; -1 for none.
    int positionOf(qint64 rowid) const;
    qsizetype size() const { return m_rows.size(); }

private:
    // The places of every row in the order of day, time and orderTail; read on first use.
    const std::vector<int>& order(const QString& orderTail);

    // Puts the rows in the order given (the places of the rows in the table's order), when it
    // holds each row once; the order becomes that of the places.
    void keepInOrder(std::vector<int>& order);

    SqliteDatabase& m_log;
    TextPool m_texts; // the rows' texts
    // Every key column held Null or a whole number, so the keys order as SQLite would.
    bool m_wholeNumbers = true;
    bool m_plainDaysAndTimes = true;
    bool m_ylsRead = true;
    QList<BookRebuild::LoggedQso> m_rows; // in the order of day, time and QSO ID when it could be read
    std::vector<int> m_tableOrder;        // the places of the rows in the table's order; empty when that is m_rows' own
    std::vector<int> m_tablePlace;        // by place in m_rows, its place in the table's order; empty as m_tableOrder
    std::vector<int> m_position;          // rowid -> place in m_rows, -1 for none
    std::vector<std::pair<qint64, int>> m_sparse; // (rowid, place) by rowid, when rowids lie far apart
    QHash<QString, std::vector<int>> m_orders;
    // By place in m_rows, the number of its pair of band and mode texts; with one row of each
    // pair. Made on first use.
    std::vector<int> m_pairOf;
    std::vector<int> m_pairRow;
    // The same for the call texts.
    std::vector<int> m_callOf;
    std::vector<int> m_callRow;
    QHash<QString, std::vector<std::vector<int>>> m_callClasses;
    QHash<const QString*, int> m_keyOfText;
    QHash<QString, int> m_keyNumbers;
    std::vector<QString> m_keyTexts;
};
