// SPDX-License-Identifier: GPL-3.0-or-later
// The needs of the books of several QSO slots per county (USA-PA, 5 Band, 5 Star, BINGO - Cinco,
// 5 Mode, Star XX) and of the two award-holder books (Polaris, Gemini).
#include "books/BookCatalogue.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/ReportContext.h"
#include "reports/books/SlotNeeds.h"
#include "reports/books/SlotShape.h"
#include "reports/books/clsReport.h"

namespace {

// Finds the counties a slot book still lacks, or the award holders a holder book has not credited,
// and fills the report with them. A Build method first leaves the query and its bound values in
// m_statement and m_statementValues; a Create method then opens the records through openNeedsFill.
// Label needs and holders become short entries for packNeeds, while the other slot books write
// full rows through writeFill into the tables that slotShape names. The aliases [Slot 1], [Call 1]
// and so on tie the two steps together.
QList<QVariant> slotValues(const QVector<QVariant>& record, const QList<int>& columns)
{
    QList<QVariant> values;
    for (int c : columns)
        values << record.at(c);
    return values;
}

} // namespace

// Starts from the list of counties and left-joins the book, so a county the book has no row for
// still appears, with each slot Null. With qsos false just the slot IDs are selected, enough for
// labels; with qsos true each slot also brings its QSO's call, date and mode.
bool clsReport::buildSlotNeedsSQL(bool qsos)
{
    const QString table = checkedBookTable();
    if (table.isEmpty())
        return false;
    const BookCatalogue::Book* book = BookCatalogue::find(m_bookName.trimmed());
    if (!book || book->kind != BookCatalogue::Kind::MultiSlot) {
        tellBookError();
        return false;
    }
    const std::optional<SqlCondition> state = needsStateCondition(QStringLiteral("s.[State ID]"));
    if (!state) {
        tellNoNeeds();
        return false;
    }
    QString columns = QStringLiteral("lc.[State ID] AS [State ID], s.[State] AS [State], s.[County Count] AS [County Count], lc.[County] AS [County]");
    QString joins;
    for (int n = 1; n <= book->slotCount; ++n) {
        const QString slot = QStringLiteral("b.") + SchemaNames::QuoteColumnName(book->slotColumn(n));
        // The raw slot ID is selected beside the QSO's fields because it alone decides whether the
        // slot is filled, even when no such QSO is found in [QSO - Master].
        columns += QStringLiteral(", %1 AS [Slot %2]").arg(slot).arg(n);
        if (!qsos)
            continue;
        // A self credit holds its QSO's ID negated.
        const QString q = QStringLiteral("q%1").arg(n);
        columns += QStringLiteral(", %1.[Call] AS [Call %2], %1.[Date] AS [Date %2], %1.[Mode] AS [Mode %2]").arg(q).arg(n);
        // A left join keeps the county when a slot is empty; an inner join would drop the very
        // counties that are needed.
        joins += QStringLiteral(" LEFT JOIN [QSO - Master] AS %1 ON %1.[QSO ID] = abs(%2)").arg(q, slot);
    }
    // The state condition's text goes straight between the needed condition and ORDER BY, so
    // unless it is empty it must start with AND and end in a blank.
    m_statement = QStringLiteral("SELECT ") + columns +
                  QStringLiteral(" FROM [List of Counties] AS lc INNER JOIN [States] AS s ON s.[State ID] = lc.[State ID] LEFT JOIN ") + table +
                  QStringLiteral(" AS b ON b.[County ID] = lc.[County ID]") + joins +
                  QStringLiteral(" WHERE (lc.[State ID] <> 'DX') AND (lc.[State ID] <> 'XX') AND ") + SlotNeeds::NeededCondition(*book, QStringLiteral("b")) +
                  QLatin1Char(' ') + state->sql + QStringLiteral("ORDER BY s.[State] COLLATE NOCASE, lc.[County] COLLATE NOCASE");
    m_statementValues = state->values;
    return true;
}

bool clsReport::BuildUSAPANeedsSQL() { return buildSlotNeedsSQL(false); }
bool clsReport::Build5BandNeedsSQL() { return buildSlotNeedsSQL(false); }
bool clsReport::Build5StarNeedsSQL() { return buildSlotNeedsSQL(true); }
bool clsReport::BuildBingoCincoNeedsSQL() { return buildSlotNeedsSQL(true); }
bool clsReport::Build5ModeNeedsSQL() { return buildSlotNeedsSQL(true); }
bool clsReport::BuildStarXXNeedsSQL() { return buildSlotNeedsSQL(true); }

bool clsReport::CreateUSAPANeedsTempTable(int n) { return createSlotLabelNeedsTempTable(n, SlotNeeds::PrefixLabels()); }

bool clsReport::Create5BandNeedsTempTable(int n)
{
    // Slot n is labelled with the user's band n as it stands when the report is made.
    return createSlotLabelNeedsTempTable(n, SlotNeeds::FiveBandLabels(m_session.userSettings()));
}

// The number of labels decides how many [Slot n] columns are read, so it must not exceed the slot
// count that buildSlotNeedsSQL used. A USA-PA county with slots 2 and 3 empty becomes its name
// followed by (K N).
bool clsReport::createSlotLabelNeedsTempTable(int n, const QStringList& labels)
{
    RecordSet rs;
    if (!openNeedsFill(rs, QStringLiteral("Record Count:")))
        return false;
    const CountyColumns columns = CountyColumnsOf(rs);
    QList<int> cells;
    for (int s = 1; s <= labels.size(); ++s)
        cells << rs.fieldIndex(QStringLiteral("Slot %1").arg(s));
    return packNeeds(n, rs, [&](const QVector<QVariant>& record) {
        // A county without a book row still has its cells here: they are all Null, read as empty,
        // and so each label is listed.
        const QList<bool> filled = SlotNeeds::FilledSlots(slotValues(record, cells));
        return CountyNeedsEntry(record, columns,
                                SlotNeeds::NeedsEntry(record.at(columns.county).toString(), SlotNeeds::MissingLabels(labels, &filled)));
    });
}

bool clsReport::Create5StarNeedsTempTable() { return createSlotNeedsTempTable(SlotKind::FiveStar); }
bool clsReport::Create5ModeNeedsTempTable() { return createSlotNeedsTempTable(SlotKind::FiveMode); }
bool clsReport::CreateStarXXNeedsTempTable() { return createSlotNeedsTempTable(SlotKind::StarXX); }

// Fills one row for each needed county, with the QSOs of the leading filled slots and blanks from
// the first gap on. It needs a query built with qsos true, since it looks up [Call n], [Date n]
// and [Mode n].
bool clsReport::createSlotNeedsTempTable(SlotKind kind)
{
    // The report tables of the book reports, with their count column holding what is needed.
    const SlotShape& shape = slotShape(kind);
    RecordSet rs;
    if (!openNeedsFill(rs, shape.countCaption))
        return false;
    const CountyColumns county = CountyColumnsOf(rs);
    QList<int> cells;
    QList<int> calls;
    QList<int> dates;
    QList<int> modes;
    QStringList columns = {QStringLiteral("County Count"), QStringLiteral("State"), QStringLiteral("State ID"), QStringLiteral("County")};
    for (int n = 1; n <= shape.slotCount; ++n) {
        cells << rs.fieldIndex(QStringLiteral("Slot %1").arg(n));
        calls << rs.fieldIndex(QStringLiteral("Call %1").arg(n));
        dates << rs.fieldIndex(QStringLiteral("Date %1").arg(n));
        modes << rs.fieldIndex(QStringLiteral("Mode %1").arg(n));
        // Mode goes before call and date here, and the lambda adds its values in that same order.
        // createSlotTempTable puts mode after them, so the two column lists cannot be swapped.
        if (!shape.modeColumn.isEmpty())
            columns << shape.modeColumn.arg(n);
        columns << shape.callColumn.arg(n) << shape.dateColumn.arg(n);
    }
    columns << shape.markColumn;
    const QString insertSql = InsertStatement(shape.table, columns);
    // 5 Mode and Star XX keep the words of their book reports when cancelled.
    const FillTexts texts = kind == SlotKind::FiveStar ? NeedsFillTexts() : BookFillTexts();
    return writeFill(
        SchemaNames::QuoteTableName(shape.table), insertSql, rs.recordCount(),
        [&](int r, QVariantList& values) {
            const QVector<QVariant>& record = rs.row(r);
            values << record.at(county.countyCount).toLongLong() << record.at(county.state) << record.at(county.stateId) << record.at(county.county);
            // The slots worked: those filled before the first empty one. A slot whose QSO is
            // gone from the log is worked all the same and shows blank.
            const int worked = SlotNeeds::LeadingFilled(SlotNeeds::FilledSlots(slotValues(record, cells)));
            for (int n = 0; n < shape.slotCount; ++n) {
                // With slots 1, 2 and 4 filled, worked is 2, so slots 1 and 2 are shown and slot 4
                // stays blank.
                const bool shown = n < worked;
                if (!shape.modeColumn.isEmpty()) {
                    const QVariant mode = record.at(modes.at(n));
                    values << (shown && !mode.isNull() ? QVariant(ShownMode(mode.toString())) : QVariant());
                }
                const QDate date = StoredDate(record.at(dates.at(n)));
                values << (shown ? record.at(calls.at(n)) : QVariant())
                       << (shown && date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant());
            }
            // For 5 Star that county gets 5 - 2 = 3, the slots from the first gap on; a county of
            // the other kinds gets 1.
            values << (kind == SlotKind::FiveStar ? shape.slotCount - worked : 1);
            return record.at(county.state).toString();
        },
        texts);
}

// Selects the holders of the award whose ID the catalogue keeps in the book's detail. NOT EXISTS
// drops a holder once a row of the book has his Call ID and a QSO ID; a row with a Null QSO ID
// leaves him on the list.
bool clsReport::BuildPolarisOrGeminiNeedsSQL()
{
    const QString table = checkedBookTable();
    if (table.isEmpty())
        return false;
    const BookCatalogue::Book* book = BookCatalogue::find(m_bookName.trimmed());
    if (!book || book->traits().needsReport != BookCatalogue::NeedsReportKind::Holders) {
        tellBookError();
        return false;
    }
    // A holder is worked once the book credits his Call ID with a QSO.
    m_statement = QStringLiteral("SELECT w.[To Call] AS [To Call], w.[Certificate Number] AS [Certificate Number], w.[Award Date] AS [Award Date] "
                                 "FROM [Worked all Counties] AS w WHERE (w.[Award ID] = ?) AND NOT EXISTS (SELECT 1 FROM ") +
                  table +
                  QStringLiteral(" AS b WHERE b.[Call ID] = w.[Call ID] AND b.[QSO ID] IS NOT NULL) "
                                 "ORDER BY upper(trim(w.[To Call])), w.[Certificate Number]");
    m_statementValues = {book->detail.toLongLong()};
    return true;
}

bool clsReport::CreatePolarisOrGeminiNeedsTempTable(int n)
{
    RecordSet rs;
    if (!openNeedsFill(rs, QStringLiteral("Record Count:")))
        return false;
    const int call = rs.fieldIndex(QStringLiteral("To Call"));
    const int number = rs.fieldIndex(QStringLiteral("Certificate Number"));
    // Each holder becomes one entry under the first character of his call. Trimming and upper case
    // match the query's ORDER BY, so holders with the same prefix arrive together.
    return packNeeds(n, rs, [&](const QVector<QVariant>& record) {
        const QString toCall = record.at(call).toString().trimmed();
        const QString prefix = toCall.left(1).toUpper();
        return NeedsEntry{prefix, prefix, SlotNeeds::HolderEntry(toCall, record.at(number).toString()), 0, QStringLiteral("Prefix: ") + prefix};
    });
}
