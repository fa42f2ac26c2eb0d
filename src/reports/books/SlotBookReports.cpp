// SPDX-License-Identifier: GPL-3.0-or-later
// The books of several QSO slots per county (5 Star, BINGO - Cinco, 5 Band, 5 Mode, Star XX and
// USA-PA): their queries, the fills of their report tables and the showing of their designs.
#include "books/BookCatalogue.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "reports/books/ReportContext.h"
#include "reports/books/SlotShape.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/BookLayouts.h"

#include <stdexcept>

namespace {

// Fills a report table from a book that holds several QSOs per county, then prints or exports it.
// The methods named for a book pass a SlotKind to shared code, and slotShape turns that kind into
// the table, column names and completion rule to follow. runSlotKind fixes the order:
// buildSlotBookSQL leaves the query in m_statement, createSlotTempTable copies its rows into the
// report table, and m_outputMode picks a Show or Export method. The query's aliases, such as [Call
// 1], are looked up by name during the fill, so both sides must change together.
bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

// Returns a reference to a function-local static, so callers may keep it without copying. The %1
// in a column name takes the slot number: arg(3) makes "Call Star 3" of "Call Star %1". An empty
// mode column tells the callers that the kind has no modes. The closing flag says whether each
// slot must hold a QSO (true) or the last one alone (false).
const clsReport::SlotShape& clsReport::slotShape(SlotKind kind)
{
    // 5 Star, BINGO - Cinco, 5 Band and USA-PA share [Temp - 5 Star]; USA-PA leaves slot 5 empty.
    static const SlotShape fiveStar{QStringLiteral("Temp - 5 Star"), 5, QStringLiteral("Call Star %1"), QStringLiteral("Date Star %1"), {},
                                    QStringLiteral("5 Star Count"), QStringLiteral("Record Count:"), false};
    static const SlotShape fiveBand{QStringLiteral("Temp - 5 Star"), 5, QStringLiteral("Call Star %1"), QStringLiteral("Date Star %1"), {},
                                    QStringLiteral("5 Star Count"), QStringLiteral("Record Count:"), true};
    static const SlotShape usaPa{QStringLiteral("Temp - 5 Star"), 4, QStringLiteral("Call Star %1"), QStringLiteral("Date Star %1"), {},
                                 QStringLiteral("5 Star Count"), QStringLiteral("Record Count:"), true};
    static const SlotShape fiveMode{QStringLiteral("Temp - 5 Mode"), 5, QStringLiteral("Call Mode %1"), QStringLiteral("Date Mode %1"),
                                    QStringLiteral("Mode %1"), QStringLiteral("5 Mode Count"), QStringLiteral("5 Mode Count:"), false};
    static const SlotShape starXX{QStringLiteral("Temp - Star XX"), 20, QStringLiteral("Call Star %1"), QStringLiteral("Date Star %1"), {},
                                  QStringLiteral("20 Star Count"), QStringLiteral("20 Star Count:"), false};
    switch (kind) {
    case SlotKind::FiveStar:
        return fiveStar;
    case SlotKind::FiveBand:
        return fiveBand;
    case SlotKind::FiveMode:
        return fiveMode;
    case SlotKind::StarXX:
        return starXX;
    case SlotKind::UsaPa:
        return usaPa;
    }
    // The switch has no default, so a SlotKind without a shape ends here instead of getting
    // another kind's table.
    throw std::logic_error("unknown slot book kind");
}

void clsReport::Run5StarBookReport() { runSlotKind(SlotKind::FiveStar); }
// BINGO - Cinco runs as the 5 Star kind, so its fifth slot decides whether a county is listed; the
// export tells the two apart by the book's name.
void clsReport::RunBingoCincoBookReport() { runSlotKind(SlotKind::FiveStar); }
void clsReport::Run5BandBookReport() { runSlotKind(SlotKind::FiveBand); }
void clsReport::Run5ModeBookReport() { runSlotKind(SlotKind::FiveMode); }
void clsReport::RunStarXXBookReport() { runSlotKind(SlotKind::StarXX); }
void clsReport::RunUSAPABookReport() { runSlotKind(SlotKind::UsaPa); }

void clsReport::runSlotKind(SlotKind kind)
{
    // The order matters: the fill looks up columns that the query has just named, and the || skips
    // the fill when no query could be built. On either failure nothing is shown or exported.
    if (!buildSlotBookSQL(kind) || !createSlotTempTable(kind))
        return;
    const bool print = sameText(m_outputMode, QStringLiteral("Print"));
    const bool file = sameText(m_outputMode, QStringLiteral("Export"));
    switch (kind) {
    case SlotKind::FiveStar:
    case SlotKind::FiveBand:
        if (print)
            Show5StarReport();
        else if (file)
            Export5StarBook();
        break;
    case SlotKind::FiveMode:
        if (print)
            Show5ModeReport();
        else if (file)
            Export5ModeBook();
        break;
    case SlotKind::StarXX:
        if (print)
            ShowStarXXReport();
        else if (file)
            ExportStarXXBook();
        break;
    case SlotKind::UsaPa:
        if (print)
            ShowUSAPAReport();
        else if (file)
            ExportUSAPABook();
        break;
    }
}

bool clsReport::Build5StarBookSQL() { return buildSlotBookSQL(SlotKind::FiveStar); }
bool clsReport::BuildBingoCincoBookSQL() { return buildSlotBookSQL(SlotKind::FiveStar); }
bool clsReport::Build5BandBookSQL() { return buildSlotBookSQL(SlotKind::FiveBand); }
bool clsReport::Build5ModeBookSQL() { return buildSlotBookSQL(SlotKind::FiveMode); }
bool clsReport::BuildStarXXBookSQL() { return buildSlotBookSQL(SlotKind::StarXX); }
bool clsReport::BuildUSAPABookSQL() { return buildSlotBookSQL(SlotKind::UsaPa); }

// Selects one row per book row, joining [QSO - Master] once for each slot under the aliases q1, q2
// and so on. A false return leaves before the new text is put in m_statement.
bool clsReport::buildSlotBookSQL(SlotKind kind)
{
    const SlotShape& shape = slotShape(kind);
    const BookCatalogue::Book* entry = BookCatalogue::find(m_bookName.trimmed());
    const QString book = checkedBookTable();
    if (book.isEmpty())
        return false;
    // The joins ask the catalogue for slotColumn(1) up to the shape's count, so a book with fewer
    // slots is turned away. One with more slots passes, and the extra ones are not read.
    if (!entry || entry->slotCount < shape.slotCount) {
        tellBookError();
        return false;
    }
    // Slot n's QSO as [Call n], [Date n] (and [Mode n]). A negative ID is the user's own credit
    // for his county and names its QSO all the same. The last slot's QSO must exist; for the
    // kinds completed only by every slot, each slot's must.
    QString columns = QStringLiteral("lc.[State ID] AS [State ID], s.[State] AS [State], s.[County Count] AS [County Count], "
                                     "lc.[County] AS [County]");
    QString joins;
    for (int n = 1; n <= shape.slotCount; ++n) {
        const QString q = QStringLiteral("q%1").arg(n);
        columns += QStringLiteral(", %1.[Call] AS [Call %2], %1.[Date] AS [Date %2]").arg(q).arg(n);
        if (!shape.modeColumn.isEmpty())
            columns += QStringLiteral(", %1.[Mode] AS [Mode %2]").arg(q).arg(n);
        // For 5 Star, slots 1 to 4 are left-joined and slot 5 is inner-joined: a county with slot
        // 5 alone filled is listed, while one with slots 1 to 4 filled is not. For 5 Band and
        // USA-PA the inner join on each slot drops a county as soon as one QSO is absent.
        const bool required = shape.everySlot || n == shape.slotCount;
        joins += (required ? QStringLiteral(" INNER JOIN") : QStringLiteral(" LEFT JOIN")) +
                 QStringLiteral(" [QSO - Master] AS %1 ON %1.[QSO ID] = abs(b.%2)").arg(q, SchemaNames::QuoteColumnName(entry->slotColumn(n)));
    }
    // The inner join on [List of Counties] drops book rows whose county ID is not in that list,
    // while the left join on [States] keeps a county whose state is not found. The rowid settles
    // the order of rows with equal state and county names.
    m_statement = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + book +
                  QStringLiteral(" AS b INNER JOIN [List of Counties] AS lc ON lc.[County ID] = b.[County ID] "
                                 "LEFT JOIN [States] AS s ON s.[State ID] = lc.[State ID]") +
                  joins + QStringLiteral(" ORDER BY s.[State] COLLATE NOCASE, lc.[County] COLLATE NOCASE, b.rowid");
    // The text holds no placeholders, so values left by an earlier statement must go, or they
    // would not match it.
    m_statementValues.clear();
    return true;
}

bool clsReport::Create5StarTempTable() { return createSlotTempTable(SlotKind::FiveStar); }
bool clsReport::Create5BandTempTable() { return createSlotTempTable(SlotKind::FiveBand); }
bool clsReport::Create5ModeTempTable() { return createSlotTempTable(SlotKind::FiveMode); }
bool clsReport::CreateStarXXTempTable() { return createSlotTempTable(SlotKind::StarXX); }
bool clsReport::CreateUSAPATempTable() { return createSlotTempTable(SlotKind::UsaPa); }

// Looks up the column positions once, then writeFill calls the lambda with a row number and a list
// that takes that row's values.
bool clsReport::createSlotTempTable(SlotKind kind)
{
    const SlotShape& shape = slotShape(kind);
    RecordSet rs;
    if (!openFill(rs, shape.countCaption))
        return false;

    // The row's columns by position, read once.
    const int stateId = rs.fieldIndex(QStringLiteral("State ID"));
    const int state = rs.fieldIndex(QStringLiteral("State"));
    const int countyCount = rs.fieldIndex(QStringLiteral("County Count"));
    const int county = rs.fieldIndex(QStringLiteral("County"));
    QList<int> calls;
    QList<int> dates;
    QList<int> modes;
    // The lambda must add its values in exactly this order: the four county columns, then call,
    // date and, for 5 Mode, mode for each slot, then the mark. That makes 4 + 5 x 2 + 1 = 15
    // values for 5 Star, 20 for 5 Mode and 45 for Star XX.
    QStringList columns = {QStringLiteral("County Count"), QStringLiteral("State"), QStringLiteral("State ID"), QStringLiteral("County")};
    for (int n = 1; n <= shape.slotCount; ++n) {
        calls << rs.fieldIndex(QStringLiteral("Call %1").arg(n));
        dates << rs.fieldIndex(QStringLiteral("Date %1").arg(n));
        columns << shape.callColumn.arg(n) << shape.dateColumn.arg(n);
        if (!shape.modeColumn.isEmpty()) {
            modes << rs.fieldIndex(QStringLiteral("Mode %1").arg(n));
            columns << shape.modeColumn.arg(n);
        }
    }
    columns << shape.markColumn;
    const QString insertSql = InsertStatement(shape.table, columns);

    return writeFill(SchemaNames::QuoteTableName(shape.table), insertSql, rs.recordCount(), [&](int r, QVariantList& values) {
        const QVector<QVariant>& row = rs.row(r);
        values << row.at(countyCount).toLongLong() << row.at(state) << row.at(stateId) << row.at(county);
        // The mark counts a completed county: its last slot (every slot for the kinds that need
        // them all) holds a call.
        bool complete = true;
        for (int n = 0; n < shape.slotCount; ++n) {
            const QVariant call = row.at(calls.at(n));
            // n counts from 0 here, so n + 1 is the slot number. The query's inner joins already
            // ensure that the required QSOs exist; what this still catches is a QSO whose call is
            // Null or empty.
            if ((shape.everySlot || n + 1 == shape.slotCount) && call.toString().isEmpty())
                complete = false;
            const QDate date = StoredDate(row.at(dates.at(n)));
            takeDate(date);
            values << call << (date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant());
            if (!modes.isEmpty()) {
                const QVariant mode = row.at(modes.at(n));
                values << (mode.isNull() ? QVariant() : QVariant(ShownMode(mode.toString())));
            }
        }
        values << (complete ? 1 : 0);
        return row.at(state).toString();
    });
}

const QStringList& clsReport::HtmlAndUnicodeFormats()
{
    static const QStringList formats = {QStringLiteral("key_def_HTML"), QStringLiteral("key_def_UnicodeHTML_UTF8"), QStringLiteral("key_def_UnicodeText")};
    return formats;
}

void clsReport::Show5StarReport() { presentBookDesign(BookLayouts::DRLog5Star(), HtmlAndUnicodeFormats()); }

void clsReport::Show5ModeReport() { presentBookDesign(BookLayouts::DRLog5Mode(), HtmlAndUnicodeFormats()); }

void clsReport::ShowStarXXReport()
{
    // Set before the design is presented, so the addition is in place when presentBookDesign runs.
    m_extraTitle = QStringLiteral(" - Completed");
    presentBookDesign(BookLayouts::DRLogStarXX(), HtmlAndUnicodeFormats());
}

void clsReport::ShowUSAPAReport() { presentBookDesign(BookLayouts::DRLogUSAPA(), HtmlAndUnicodeFormats()); }
