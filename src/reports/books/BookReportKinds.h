// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class SqliteDatabase;

// Which report a book gets, and where its rows are.
enum class BookReportKind {
    Plain,         // one QSO per county, [Temp - Log]
    NamedCounties, // the counties of a list of their own, with the origin of each name
    YLOM,          // two QSOs per county
    FiveStar,      // five star slots per county, [Temp - 5 Star]
    BingoCinco,    // five BINGO credits per county, [Temp - 5 Star]
    FiveBand,      // a QSO on each of the five preference bands, [Temp - 5 Star]
    FiveMode,      // five QSOs of different modes, [Temp - 5 Mode]
    StarXX,        // twenty star slots per county, [Temp - Star XX]
    UsaPa,         // a QSO of each prefix A, K, N and W, [Temp - 5 Star]
    CountyChallenge, // the bands of every county of the log, [Temp - County Challenge]
    XmittedMG,     // the QSOs from each of the user's counties, up to 50, [Temp - Log]
    XmittedRAS,    // the first QSO from each county since the last award, [Temp - Log]
    XmittedMD,     // QSOs from the user's counties in rows of three, [Temp - Mobile Diamond]
    XmittedDD,
    PolarisGemini, // a worked holder per certificate, [Temp - Log]
    NetControlTime, // the net days and their runs, [Temp - Net Control]
    NotBuilt,      // a kind with a report of its own, not built yet
    None,          // no book report serves the name
};

// By the book's name, without regard to case ("125 Meters" for the 1.25 m book).
BookReportKind BookReportKindOf(const QString& bookName);
// The book's table ("Book - " and the name as the log keeps it).
QString BookTableNameOf(const QString& bookName);
// The name under which [Book List] lists the book.
QString BookListNameOf(const QString& bookName);

// The book's table, quoted, when the book is one of the log's listed books and its table one of
// the log's own; empty otherwise (only then does its name become an identifier).
QString CheckedBookTable(SqliteDatabase& logDb, const QString& bookName);
// What a report says of a book whose table it cannot read.
QString BookErrorMessage(const QString& bookName);
