// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "NeedsFixture.h"
#include "books/colFilters.h"
#include "core/clsSettings.h"
#include "needs/NeedsGrid.h"
#include "needs/NeedsGridBuilder.h"

// Needs loaded for K1ABC, a grid built from them, and every tracked book's filter open to all
// bands and modes unless a test narrows one.
class NeedsGridTest : public NeedsTest
{
protected:
    static inline const QString Twenty = QStringLiteral(" 20 Meters");
    static inline const QString Forty = QStringLiteral(" 40 Meters");

    void SetUp() override
    {
        NeedsTest::SetUp();
        const char* bands[] = {"20", "40", "80", "15", "10"};
        for (int n = 1; n <= 5; ++n)
            session().userSettings().setPreferenceBandN(n, QLatin1String(bands[n - 1]));
    }

    // Tracks the books in this order, opens their filters and loads the user's needs.
    void track(const QStringList& books)
    {
        QList<QPair<QString, int>> codes;
        for (const QString& book : books) {
            codes.append({book, int(codes.size()) + 1});
            if (!this->books().filters().contains(book.trimmed()))
                this->books().filters().Add(QStringLiteral("All"), QStringLiteral("All"), book.trimmed());
        }
        trackOnly(codes);
        engine().LoadAllBooksNeeds(QLatin1String(Me));
        ASSERT_TRUE(engine().failedBooks().isEmpty()) << engine().failedBooks().join(QLatin1Char('\n')).toStdString();
    }
    void narrowFilter(const QString& book, const QString& band, const QString& mode)
    {
        clsFilter& f = books().filters().Item(book.trimmed());
        f.setBand(band);
        f.setMode(mode);
    }

    // The grid for the county (and the county line, when given), as the entry screen builds it.
    void build(qint64 county, qint64 countyLine = 0, const QString& state = QStringLiteral("IA"))
    {
        NeedsGridBuilder builder(session(), engine());
        builder.CreateGridHeaders(grid, state, QLatin1String(Me));
        builder.PopulateGrid(grid, QString::number(county), QLatin1String(Me), false);
        if (countyLine > 0) {
            NeedsGridBuilder::RemoveCountyLineRows(grid);
            builder.PopulateGrid(grid, QString::number(countyLine), QLatin1String(Me), true);
        }
    }
    // Every data row as "county | book | state needs | USA needs".
    QStringList rows() const
    {
        QStringList out;
        for (int r = 1; r < grid.rowCount(); ++r)
            out << QStringLiteral("%1 | %2 | %3 | %4")
                       .arg(grid.text(r, NeedsGrid::ColCounty), grid.text(r, NeedsGrid::ColBook),
                            grid.text(r, NeedsGrid::ColStateNeeds), grid.text(r, NeedsGrid::ColUsaNeeds));
        return out;
    }
    // The row of the book's county need (or county-line need).
    int rowOf(const QString& book, bool countyLine = false)
    {
        const clsGridNeed& record = grid.records().Item(book);
        return countyLine ? record.CountyLineRow : record.CountyRow;
    }
    // All counties but these are credited in the book.
    void needOnly(const QString& book, const QList<qint64>& counties)
    {
        QList<qint64> worked = allCounties();
        for (qint64 c : counties)
            worked.removeAll(c);
        credit(book, worked);
    }

    NeedsGrid grid;
};
