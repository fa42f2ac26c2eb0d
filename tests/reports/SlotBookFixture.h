// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "BookReportFixture.h"
#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/Schema.h"
#include "core/SchemaNames.h"
#include "core/clsSettings.h"

// The slot books on the small log: Star XX's tables made as for a 5 Stars holder, and helpers
// that write a county's slots and read the report tables back.
class SlotBookTest : public BookReportTest
{
protected:
    void SetUp() override
    {
        BookReportTest::SetUp();
        // The preferences as sign-in reads them: the five default 5 Band bands.
        session().userSettings().GetPreferences();
        CreateBookTableOfShape(db(), QStringLiteral("Book - Star XX"), Schema::BookShape::StarXX);
        AddBookListRow(db(), QStringLiteral("Star XX"), BookSortCode::StarXX);
        db().exec(Schema::findLogTable(QStringLiteral("Temp - Star XX"))->createTableSql());
    }

    // QSOs 1 to n: calls W2DEF, N3GHI and KD4XYZ in turn, one day apart from the first date.
    void addQsos(int count, const QDate& first = QDate(2021, 1, 1), const QStringList& modes = {QStringLiteral("SSB")})
    {
        const struct
        {
            int callId;
            const char* call;
        } stations[] = {{Ids::BobCallId, "W2DEF"}, {Ids::CarolCallId, "N3GHI"}, {Ids::DaveCallId, "KD4XYZ"}};
        for (int n = 1; n <= count; ++n) {
            Qso q{n, stations[(n - 1) % 3].callId, QLatin1String(stations[(n - 1) % 3].call)};
            q.date = first.addDays(n - 1).toString(Qt::ISODate);
            q.mode = modes.at((n - 1) % modes.size());
            addQso(q);
        }
    }

    // The county's row of the book: slot n holds ids[n - 1] (a null variant leaves it empty).
    void fillSlots(const QString& book, int county, const QVariantList& ids)
    {
        const BookCatalogue::Book* b = BookCatalogue::find(book);
        ASSERT_NE(b, nullptr) << book.toStdString();
        QStringList columns = {QStringLiteral("[County ID]")};
        QVariantList values = {county};
        for (int n = 1; n <= ids.size(); ++n) {
            columns << SchemaNames::QuoteColumnName(b->slotColumn(n));
            values << ids.at(n - 1);
        }
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(SchemaNames::QuoteTableName(b->table), columns.join(QStringLiteral(", ")),
                           QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                  values);
    }

    static QVariantList slotsFrom(int first, int count)
    {
        QVariantList ids;
        for (int n = 0; n < count; ++n)
            ids << first + n;
        return ids;
    }

    static int slotCountOf(const QString& book) { return BookCatalogue::find(book)->slotCount; }

    // The report table a book's report fills, and its call and date columns.
    static QString tempTableOf(const QString& book)
    {
        if (book.compare(QLatin1String("5 Mode"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Temp - 5 Mode");
        if (book.compare(QLatin1String("Star XX"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Temp - Star XX");
        return QStringLiteral("Temp - 5 Star");
    }
    static QString callColumn(const QString& book, int n)
    {
        return (tempTableOf(book) == QLatin1String("Temp - 5 Mode") ? QStringLiteral("Call Mode %1") : QStringLiteral("Call Star %1")).arg(n);
    }
    static QString dateColumn(const QString& book, int n)
    {
        return (tempTableOf(book) == QLatin1String("Temp - 5 Mode") ? QStringLiteral("Date Mode %1") : QStringLiteral("Date Star %1")).arg(n);
    }

    // A report table's rows in the order they were written, one map per row.
    QList<QMap<QString, QVariant>> tempRows(const QString& table) { return tableRows(SchemaNames::QuoteTableName(table)); }

    // Three completed counties of two states: O'Brien and Osceola in Iowa, Fairfax in
    // Virginia, each slot a QSO of its own.
    void twoStateBook(const QString& book, const QStringList& modes = {QStringLiteral("SSB")})
    {
        const int count = slotCountOf(book);
        addQsos(3 * count, QDate(2021, 1, 1), modes);
        int first = 1;
        for (int county : {Ids::IaOBrien, Ids::IaOsceola, Ids::VaFairfax}) {
            fillSlots(book, county, slotsFrom(first, count));
            first += count;
        }
    }
};
