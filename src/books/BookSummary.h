// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookLists.h"

#include <QString>
#include <memory>

class Session;
class colBooks;

// The worked and needed counts of the book summary. What the two numbers mean depends on the
// book: counties credited against all counties, counties with their slots filled, stations
// against award levels, band-counties over ten band books, or counties transmitted from under a
// rule. A book whose table the log lacks counts as an empty book.
class BookSummary
{
public:
    explicit BookSummary(Session& session);

    // The tracked books (but Net Control Time, DX Mobile and Special) in name order, with counts.
    std::shared_ptr<colBooks> ShowBookSummaryAll();

    // Counts one book (a book name, or a table name when it holds "Book") into WorkedCount and
    // NeededCount; a name no counter knows leaves both 0. CountyCount must be set (by
    // ShowBookSummaryAll or setCountyCount).
    void ShowBookSummary(const QString& bookOrTable);
    // One fewer needed when the current call holds the award named like the book from before
    // 15 November 2001, never below 0.
    void AdjustNeededForAwardDate(const QString& bookName);

    // Counties of [List of Counties] between 1 and 3999.
    int CountyCount() const { return m_countyCount; }
    void setCountyCount(int count) { m_countyCount = count; }
    void LoadCountyCount();

    int WorkedCount() const { return m_worked; }
    int NeededCount() const { return m_needed; }
    // The book and table last counted.
    QString BookName() const { return m_bookName; }
    QString BookTableName() const { return m_tableName; }

    // One book counted as the summary list carries it (16-bit counts).
    BookLists::Counts countsOf(const QString& bookName);

private:
    void CountBookCounties(bool distinctCounties);
    void CountOpenSlotCounties(int slotCount, const QString& slotPrefix, bool lastSlotOnly);
    void CountListOfCountiesBook();
    void CountPolarisGemini(const QList<int>& levels);
    void CountCountyChallenge();
    void CountXmittedCounties();
    void CountXmittedCountiesMG();
    void CountXmittedCountiesMD();
    void CountXmittedCountiesDD();
    bool hasTable() const;
    QString quotedTable() const;

    Session& m_session;
    int m_countyCount = 0;
    int m_worked = 0;
    int m_needed = 0;
    QString m_bookName;
    QString m_tableName;
};
