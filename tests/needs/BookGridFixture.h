// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/clsBook.h"
#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/clsViewEditBook.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

// Signed in as K1ABC on the full county list (3,077 counties), every book table of the catalogue
// empty; the tests write QSOs and book rows by hand and show them with a fresh grid builder.
class BookGridTest : public ::testing::Test
{
protected:
    static constexpr qint64 Me = 2100;
    // Counties of the full list.
    static constexpr qint64 CoAdams = 220, CoAlamosa = 221, CoBroomfield = 3077;
    static constexpr qint64 DeKent = 291, DeNewCastle = 292, DeSussex = 293;
    static constexpr qint64 IaAdair = 525, SdOglalaLakota = 2390, TxAnderson = 2496, TxAndrews = 2497;

    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installFull();
        fixtures.signIn(QStringLiteral("K1ABC"));
        session().setUserCall(QStringLiteral("K1ABC"));
        session().setCurrentCallId(Me);
        own().setCurrentCall(QStringLiteral("K1ABC"));
        own().setCallID(Me);
        clsBook::Open(session());
        for (const BookCatalogue::Book& book : BookCatalogue::all())
            CreateBookTableOfShape(log(), book.table, book.shape);
    }

    struct QsoRow
    {
        qint64 id;
        const char* call = "W2DEF";
        qint64 hisCounty = IaAdair;
        qint64 myCounty = IaAdair;
        const char* date = "2020-05-01";
        const char* band = "20";
        const char* mode = "CW";
        const char* time = "12:34:00";
        qint64 callId = 1500;
    };
    void qso(const QsoRow& q)
    {
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                  "[Frequency], [Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, 14.05, ?, ?, 599, 579, 'M', 'M')"),
                   {q.id, QLatin1String(q.call), q.callId, q.hisCounty, q.myCounty, QLatin1String(q.date), QLatin1String(q.time),
                    QLatin1String(q.mode), QLatin1String(q.band)});
    }
    // A row of a book with [County ID] and [QSO ID] (several rows per county where the book allows).
    void entry(const QString& book, qint64 county, qint64 qsoId)
    {
        log().exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) VALUES (?, ?)").arg(table(book)), {county, qsoId});
    }
    // The county's row of a slot book: slot n holds ids[n - 1] (0 leaves it empty).
    void fillSlots(const QString& book, qint64 county, const QList<qint64>& ids)
    {
        const BookCatalogue::Book* b = BookCatalogue::find(book);
        ASSERT_NE(b, nullptr);
        log().exec(QStringLiteral("INSERT INTO %1 ([County ID]) VALUES (?)").arg(table(book)), {county});
        for (int n = 1; n <= ids.size(); ++n) {
            if (ids[n - 1] != 0)
                log().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE [County ID] = ?").arg(table(book), SchemaNames::QuoteColumnName(b->slotColumn(n))),
                           {ids[n - 1], county});
        }
    }
    static QString table(const QString& book) { return SchemaNames::QuoteTableName(BookCatalogue::TableOf(book)); }

    // Shows the book; a grid left with its header alone expects the empty-grid notice.
    clsViewEditBook& show(const QString& book, const QString& state, int option = 0)
    {
        view.ViewBook(book, state, option);
        return view;
    }
    const BookGrid& grid() const { return view.Grid(); }
    QStringList column(int col) const
    {
        QStringList cells;
        for (int row = 1; row < grid().rowCount(); ++row)
            cells << grid().text(row, col);
        return cells;
    }
    QList<BookCellLook> looks() const
    {
        QList<BookCellLook> result;
        for (int row = 1; row < grid().rowCount(); ++row)
            result << grid().look(row);
        return result;
    }
    // The rows of one county, by County ID.
    QList<int> rowsOf(qint64 county) const
    {
        QList<int> rows;
        for (int row = 1; row < grid().rowCount(); ++row) {
            if (grid().text(row, BookGrid::ColCountyId) == QString::number(county))
                rows << row;
        }
        return rows;
    }

    Session& session() { return t.session(); }
    SqliteDatabase& log() { return session().logDb(); }
    clsCountyHunter& own() { return CountyHunterDirectory::of(session()).own(); }

    TestSession t;
    clsViewEditBook view{t.session()};
};
