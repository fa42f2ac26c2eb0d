// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-book needs cross-reference: the counties that any of two to ten picked books still
// needs, each with what every picked book needs there, in [Temp - Needs - Cross Reference].
#include "books/BookCatalogue.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"
#include "reports/books/PrintNeedsRules.h"
#include "reports/books/ReportContext.h"
#include "reports/books/SlotNeeds.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/NeedsLayouts.h"
#include "reports/layouts/ReportPresenter.h"

#include <stdexcept>

namespace {

// Finds the counties that at least one picked book still needs and stores, for each, a text per
// book in the columns [Book 1] to [Book 10]. The books are first read into m_crossBooks, then the
// counties of the chosen state are walked one by one. For each county the fill sets m_countyInHand
// and clears m_needed, and GetCrossReferenceNeed reads the one and raises the other. The report is
// laid out from a list of book names, which must have the order used for the fill, or headings and
// columns no longer match.
constexpr int MaxBooks = 10;

} // namespace

// Returns true when the table has been filled, even if no county was needed. It returns false
// after a refused book, a database error or a confirmed cancel. Books are checked before the table
// is touched, so a refused one leaves the earlier rows in place.
bool clsReport::CreateNeedsCrossReferenceTempTable(ReportContext& context, const QString& state, const QStringList& books)
{
    m_context = &context;
    m_stateChoice = state;
    m_outputMode = QStringLiteral("Print");
    m_crossBooks.clear();
    Prompt& prompt = m_session.prompt();
    SqliteDatabase& db = m_session.logDb();
    // Thrown rather than told to the user: the table has only ten book columns, and the caller
    // must keep to that.
    if (books.size() > MaxBooks)
        throw std::invalid_argument("the cross-reference takes at most ten books");

    // Each picked book read once: the slots of every county it holds.
    try {
        for (const QString& picked : books) {
            QString name = picked;
            // The mark belongs to the picked text, not to the book's name, and has to go before
            // the name is checked and looked up.
            name.remove(PrintNeedsRules::UnknownMark);
            if (!PrintNeedsRules::KeptByCounty(name)) {
                prompt.tell(m_session.appTitle(), PrintNeedsRules::MultiselectMessage(name), Prompt::Icon::Exclamation);
                return false;
            }
            m_bookName = name; // a book at fault is named
            const QString table = checkedBookTable();
            if (table.isEmpty())
                return false;
            CrossReferenceBook book;
            book.book = BookCatalogue::find(name.trimmed());
            const BookCatalogue::NeedsReportKind needs = book.book->traits().needsReport;
            // Books of other kinds keep an empty label list.
            if (needs == BookCatalogue::NeedsReportKind::FiveBand)
                book.labels = SlotNeeds::FiveBandLabels(m_session.userSettings());
            else if (needs == BookCatalogue::NeedsReportKind::UsaPa)
                book.labels = SlotNeeds::PrefixLabels();
            // A book that is not multi-slot gets 0, so only its county IDs are read and both slot
            // loops are skipped.
            const int slotCount = book.book->kind == BookCatalogue::Kind::MultiSlot ? book.book->slotCount : 0;
            QString columns = QStringLiteral("[County ID]");
            for (int n = 1; n <= slotCount; ++n)
                columns += QStringLiteral(", ") + SchemaNames::QuoteColumnName(book.book->slotColumn(n));
            // The county ID is value 0, so slot n is value n: with five slots, values 1 to 5. The
            // rowid order settles which row counts when a county is held twice.
            SqliteStatement rows = db.prepare(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY rowid"));
            while (rows.step()) {
                const qint64 county = rows.value(0).toLongLong();
                if (book.counties.contains(county))
                    continue; // a county held twice counts by its first row
                QList<QVariant> cells;
                for (int n = 1; n <= slotCount; ++n)
                    cells << rows.value(n);
                book.counties.insert(county, SlotNeeds::FilledSlots(cells));
            }
            // Position matters: the book at index 0 fills [Book 1], the next one [Book 2].
            m_crossBooks << book;
        }
    } catch (const SqliteError&) {
        tellBookError();
        return false;
    }

    // Every county of the state chosen (a state [States] does not hold lists none).
    const std::optional<SqlCondition> stateCondition = needsStateCondition(QStringLiteral("s.[State ID]"));
    RecordSet counties;
    if (stateCondition) {
        // The condition's text is inserted with neither an AND before it nor a space after it, so
        // it has to bring both itself.
        counties = db.query(QStringLiteral("SELECT lc.[State ID] AS [State ID], lc.[County] AS [County], lc.[County ID] AS [County ID], "
                                           "s.[State] AS [State], s.[County Count] AS [County Count] FROM [List of Counties] AS lc "
                                           "INNER JOIN [States] AS s ON lc.[State ID] = s.[State ID] "
                                           "WHERE (lc.[County ID] < 9999) AND (lc.[County ID] > 0) ") +
                                stateCondition->sql + QStringLiteral("ORDER BY s.[State] COLLATE NOCASE, lc.[County] COLLATE NOCASE"),
                            stateCondition->values);
    }

    ProgressReporter& progress = context.progress();
    progress.setTaskCaption(QStringLiteral("State:"));
    progress.setTask({});
    progress.setCountCaption(QStringLiteral("Record Count:"));
    progress.setProgressMin(0);
    progress.setProgressMax(counties.recordCount());
    progress.setThinkingCaption(QStringLiteral("Writing Data to a Temporary Table"));
    progress.yieldIfDue();
    // Every way out from here on stops the timer: the confirmed cancel, the database error and the
    // normal end.
    progress.StartTimer();

    const int stateId = counties.fieldIndex(QStringLiteral("State ID"));
    const int stateName = counties.fieldIndex(QStringLiteral("State"));
    const int countyName = counties.fieldIndex(QStringLiteral("County"));
    const int countyId = counties.fieldIndex(QStringLiteral("County ID"));
    const int countyCount = counties.fieldIndex(QStringLiteral("County Count"));
    try {
        // One unit of work; a cancel keeps the rows written so far.
        Transaction transaction(db);
        // Deleting the old rows belongs to the same transaction as the inserts, so one commit
        // covers both.
        db.exec(QStringLiteral("DELETE FROM [Temp - Needs - Cross Reference]"));
        QString columns = QStringLiteral("[State ID], [State], [County], [County Count]");
        for (int n = 1; n <= MaxBooks; ++n)
            columns += QStringLiteral(", [Book %1]").arg(n);
        // Fourteen placeholders, four for the county and ten for the books. They are filled by
        // position, so the column list and values must keep the same order.
        SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO [Temp - Needs - Cross Reference] (") + columns + QStringLiteral(") VALUES (") +
                                            QStringList(4 + MaxBooks, QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")"));
        QVariantList values;
        for (int r = 0; r < counties.recordCount(); ++r) {
            const QVector<QVariant>& county = counties.row(r);
            m_countyInHand = county.at(countyId).toLongLong();
            progress.setTask(county.at(stateName).toString());
            // Must be cleared for each county, since GetCrossReferenceNeed only ever sets it;
            // otherwise one needed county would let all later ones into the table.
            m_needed = false;
            values = {county.at(stateId), county.at(stateName), county.at(countyName), county.at(countyCount).toLongLong()};
            // Runs over all ten columns, whatever the number of books. With three books, [Book 4]
            // to [Book 10] are stored as null, as is the column of a book that needs nothing in
            // this county.
            for (int n = 1; n <= MaxBooks; ++n) {
                const QString text = n <= m_crossBooks.size() ? GetCrossReferenceNeed(n) : QString();
                values << (text.isEmpty() ? QVariant() : QVariant(text));
            }
            // One book's need is enough to store the county, and the row then shows the other
            // books too.
            if (m_needed)
                insert.execute(values);
            // Counts the counties looked at, not the rows stored, so the bar reaches its maximum
            // even if few are needed.
            progress.setProgressValue(r + 1);
            progress.setCount(QString::number(r + 1));
            progress.yieldIfDue();
            if (progress.cancelRequested()) {
                // The question comes after the current county has been dealt with, so a Yes keeps
                // that county's row as well. No is the default answer.
                if (prompt.ask(m_session.appTitle(), QStringLiteral("Are you sure you want to cancel??"), Prompt::Buttons::YesNo,
                               Prompt::Icon::Question, Prompt::No) == Prompt::Yes) {
                    transaction.commit();
                    progress.StopTimer();
                    return false;
                }
                progress.StartTimer(); // goes on, Cancel released
            }
        }
        transaction.commit();
    } catch (const SqliteError&) {
        progress.StopTimer();
        tellBookError();
        return false;
    }
    progress.StopTimer();
    return true;
}

// Takes a book number from 1, matching the column names. An empty text means that the book needs
// nothing in the county in hand. Besides returning the text it raises m_needed, which decides
// whether the county is stored.
QString clsReport::GetCrossReferenceNeed(int bookNumber)
{
    const CrossReferenceBook& book = m_crossBooks.at(bookNumber - 1);
    const auto it = book.counties.constFind(m_countyInHand);
    // A county the book does not hold is passed as a null pointer, which keeps it distinct from
    // one that is held with no slot filled.
    const QString text = SlotNeeds::CrossReferenceText(*book.book, it == book.counties.constEnd() ? nullptr : &*it, book.labels);
    if (!text.isEmpty())
        m_needed = true;
    return text;
}

void clsReport::ShowNeedsMultiBookReport(const QString& mode, const QStringList& books)
{
    Q_UNUSED(mode); // the preview prints as well as it shows
    // The design is built inside the callback, which refers to the books list of this call.
    presentNeedsDesign([&] {
        Report::Design design = NeedsLayouts::DRNeedsMulti();
        // A column without a book has neither heading nor counts.
        for (int n = 1; n <= MaxBooks; ++n) {
            const bool used = n <= books.size();
            QString caption = used ? books.at(n - 1) : QString();
            caption.remove(PrintNeedsRules::UnknownMark);
            // Unused columns get an empty caption, which also clears any heading the layout brings
            // along.
            design.setCaption(QStringLiteral("PageHeader"), QStringLiteral("lblPageHdrBook%1").arg(n), caption);
            design.setCaption(QStringLiteral("rptFooter"), QStringLiteral("lblRptFooterBook%1").arg(n), caption);
            design.setVisible(QStringLiteral("Section7"), QStringLiteral("Function%1").arg(n), used);
            // The footer's controls are numbered on from the section's: the third book uses
            // Function3 in Section7 and Function13 in the report footer.
            design.setVisible(QStringLiteral("rptFooter"), QStringLiteral("Function%1").arg(n + MaxBooks), used);
        }
        design.setCaption(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"), QStringLiteral("Needs: Multi-Book"));
        design.setCaption(QStringLiteral("Header"), QStringLiteral("rptHeaderCall"), m_session.currentCall());
        design.leftMargin = 500;
        design.rightMargin = 100;
        return design;
    });
}
