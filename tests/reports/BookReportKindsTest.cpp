// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/BookCatalogue.h"
#include "reports/books/BookReportKinds.h"
#include "reports/books/PrintNeedsRules.h"
#include "reports/books/clsReport.h"
#include "reports/printer/clsPrintBook.h"

#include <gtest/gtest.h>

#include <QHash>

namespace book_report_kinds_test {

namespace {

using BookCatalogue::NeedsReportKind;
using BookCatalogue::PrintKind;
using BookCatalogue::ReportKind;

struct Layouts
{
    ReportKind report;
    PrintKind printed;
    NeedsReportKind needs;
    bool keptByCounty = true; // the needs of several books read it
};

// The books whose layouts are not the plain ones; every other book of the catalogue prints,
// reports and lists its needs one county to a line, and keeps its credits county by county.
const QHash<QString, Layouts>& ownLayouts()
{
    using R = ReportKind;
    using P = PrintKind;
    using N = NeedsReportKind;
    static const QHash<QString, Layouts> books{
        {QStringLiteral("Mobile To Mobile"), {R::Plain, P::NotAvailable, N::Plain}},
        {QStringLiteral("Native American Counties"), {R::NamedCounties, P::Plain, N::CountyList}},
        {QStringLiteral("US Presidents Counties"), {R::NamedCounties, P::Plain, N::CountyList}},
        {QStringLiteral("USA-PA"), {R::UsaPa, P::UsaPa, N::UsaPa}},
        {QStringLiteral("(Wkd 1 Star) - Polaris"), {R::PolarisGemini, P::Plain, N::Holders, false}},
        {QStringLiteral("(Wkd 2 Stars) - Gemini"), {R::PolarisGemini, P::Plain, N::Holders, false}},
        {QStringLiteral("5 Star"), {R::FiveStar, P::FiveStar, N::FiveStar}},
        {QStringLiteral("Star XX"), {R::StarXX, P::StarXX, N::StarXX}},
        {QStringLiteral("BINGO - Cinco"), {R::BingoCinco, P::NotAvailable, N::BingoCinco}},
        {QStringLiteral("5 Band"), {R::FiveBand, P::FiveBand, N::FiveBand}},
        {QStringLiteral("5 Mode"), {R::FiveMode, P::FiveMode, N::FiveMode}},
        {QStringLiteral("YL/OM"), {R::YLOM, P::YLOM, N::Plain}},
        {QStringLiteral("Ran All USA I"), {R::NotBuilt, P::Plain, N::Plain}},
        {QStringLiteral("Ran All USA II"), {R::NotBuilt, P::Plain, N::Plain}},
        {QStringLiteral("Xmitted Counties"), {R::None, P::NotAvailable, N::Xmitted}},
        {QStringLiteral("Xmitted Counties - MG"), {R::XmittedMG, P::None, N::None}},
        {QStringLiteral("Xmitted Counties - MP"), {R::Plain, P::None, N::None}},
        {QStringLiteral("Xmitted Counties - MD"), {R::XmittedMD, P::None, N::None, false}},
        {QStringLiteral("Xmitted Counties - DD"), {R::XmittedDD, P::None, N::None, false}},
        {QStringLiteral("SSB"), {R::None, P::None, N::None}},
    };
    return books;
}

} // namespace

// The book report, the printed book and the needs report each take the layout of the book's
// rule: the same for every book of a rule, whichever of its names is given.
TEST(BookReportKinds, EveryBookOfTheCatalogueKeepsItsLayouts)
{
    const Layouts plain{ReportKind::Plain, PrintKind::Plain, NeedsReportKind::Plain};
    qsizetype own = 0;
    for (const BookCatalogue::Book& book : BookCatalogue::all()) {
        SCOPED_TRACE(book.name.toStdString());
        const auto it = ownLayouts().constFind(book.name);
        own += it != ownLayouts().constEnd();
        const Layouts expected = it == ownLayouts().constEnd() ? plain : *it;
        for (const QString& name : {book.name, book.name.toUpper(), BookCatalogue::GetBookTableName(book.name)}) {
            EXPECT_EQ(BookReportKindOf(name), expected.report) << name.toStdString();
            EXPECT_EQ(clsPrintBook::BookKindOf(name), expected.printed) << name.toStdString();
        }
        EXPECT_EQ(book.traits().needsReport, expected.needs);
        EXPECT_EQ(clsReport::NeedsReportKnows(book.name), expected.needs != NeedsReportKind::None);
        EXPECT_EQ(PrintNeedsRules::KeptByCounty(book.name), expected.keptByCounty);
    }
    EXPECT_EQ(own, ownLayouts().size()) << "a book of the list is not in the catalogue";
}

// Names of the report screen that are no award book of the catalogue.
TEST(BookReportKinds, BooksOfTheScreenOutsideTheCatalogue)
{
    struct Case
    {
        const char* name;
        ReportKind report;
        PrintKind printed;
        bool needs;
    };
    const Case cases[] = {
        {"County Challenge", ReportKind::CountyChallenge, PrintKind::None, false},
        {"net control time", ReportKind::NetControlTime, PrintKind::None, false},
        {"Xmitted Counties - RAS", ReportKind::XmittedRAS, PrintKind::NotAvailable, true},
        {"1.25 Meters", ReportKind::Plain, PrintKind::Plain, true},
        {"No Such Book", ReportKind::None, PrintKind::None, false},
    };
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.name);
        EXPECT_EQ(BookReportKindOf(name), c.report) << c.name;
        EXPECT_EQ(clsPrintBook::BookKindOf(name), c.printed) << c.name;
        EXPECT_EQ(clsReport::NeedsReportKnows(name), c.needs) << c.name;
    }
}

} // namespace book_report_kinds_test
