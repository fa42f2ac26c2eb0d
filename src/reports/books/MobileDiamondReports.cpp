// SPDX-License-Identifier: GPL-3.0-or-later
// Xmitted Counties - MD and - DD: the QSOs made from each of the user's counties, band by band
// in rows of three, holders marked "*"; a county is complete once two rows are full and a call
// of a full row is a holder. Both books fill [Temp - Mobile Diamond] and show one design.
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/BookLayouts.h"

#include <array>

namespace {

// Turns the QSOs of a book into rows of up to three calls and dates for one county of the user and
// one band, and marks the row that completes a county. Both Run methods hand their steps to
// runOwnKind: build the statement, fill the temp table, then show the design or export the text
// file. The fill depends on the statement's sort order, because it compares a QSO only with the
// row in hand and the county last written. The export replays the table in rowid order, and
// m_bookName decides which holder flag and heading legend apply.
bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

const QString MdTable = QStringLiteral("Temp - Mobile Diamond");
const QStringList MdColumns = {QStringLiteral("Call 1"), QStringLiteral("Date 1"), QStringLiteral("Call 2"), QStringLiteral("Date 2"),
                               QStringLiteral("Call 3"), QStringLiteral("Date 3"), QStringLiteral("State"), QStringLiteral("State ID"),
                               QStringLiteral("County"), QStringLiteral("County Count"), QStringLiteral("Band"),
                               QStringLiteral("State County XC Status"), QStringLiteral("State County Status")};

// A band right-aligned in three characters, so that 6 sorts before 10 and 160 after 80.
QString rightAligned(const QString& band) { return band.trimmed().rightJustified(3, QLatin1Char(' ')); }

// Tells the two books apart by name, ignoring case and outer blanks. Any other name is treated as
// the MD book, both for the holder column in the statement and for the legend in the heading.
bool isDiamondBook(const QString& name) { return sameText(name.trimmed(), QStringLiteral("Xmitted Counties - DD")); }

// The row of up to three QSOs being gathered, and what decides a county's completion.
struct Pending
{
    // Unused places hold a single blank, not an empty string; a row closed after two QSOs
    // therefore stores " " as its third call and date.
    std::array<QString, 3> calls;
    std::array<QVariant, 3> dates;
    // Kept as the query returns it, for comparison with the next QSO's band; the padding is added
    // only when the row is written.
    QString band;
    QVariant state;
    QVariant stateId;
    QString county;
    qint64 countyCount = 0;
    // Compared with the county last written, to decide whether the name is printed and a separator
    // goes in front.
    qint64 countyId = 0;
};

} // namespace

void clsReport::RunXmittedCountiesMDBookReport()
{
    runOwnKind(&clsReport::BuildXmittedCountiesMDBookSQL, &clsReport::CreateXmittedCountiesMDTempTable, &clsReport::ShowXmittedCountiesMDReport,
               &clsReport::ExportXmittedCountiesMDBook);
}

void clsReport::RunXmittedCountiesDDBookReport()
{
    // Differs from the MD run only in its first step, which itself ends in the MD statement.
    // Filling, showing and exporting are shared, so a change to any of them affects both books.
    runOwnKind(&clsReport::BuildXmittedCountiesDDBookSQL, &clsReport::CreateXmittedCountiesMDTempTable, &clsReport::ShowXmittedCountiesMDReport,
               &clsReport::ExportXmittedCountiesMDBook);
}

bool clsReport::BuildXmittedCountiesMDBookSQL()
{
    // The table name goes into the statement as text, so an empty result has to stop the build
    // here.
    const QString book = checkedBookTable();
    if (book.isEmpty())
        return false;
    // The holder flag is a fixed name per book, never built from data.
    const QString holder = isDiamondBook(m_bookName) ? QStringLiteral("b.[Mobile Diamond Holder]") : QStringLiteral("b.[Master Platinum Holder]");
    // The inner joins drop QSOs whose own county is not in the county list or whose state is not
    // in [States]. A null holder flag reads as 0, so such a call gets no star. Bands shorter than
    // three characters are padded in the sort, giving "  6", " 10", "160"; longer texts are left
    // whole. Holders sort first within a band, which puts them into its first row of three, where
    // they can count towards completion.
    m_statement = QStringLiteral("SELECT q.[Call] AS [Call], lc.[State ID] AS [State ID], s.[State] AS [State], lc.[County] AS [County], "
                                 "q.[County ID - Mine] AS [County ID - Mine], Trim(q.[Band]) AS [Band], coalesce(") +
                  holder + QStringLiteral(", 0) <> 0 AS [Holder], q.[Date] AS [Date], s.[County Count] AS [County Count] FROM ") + book +
                  QStringLiteral(" AS b INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] "
                                 "INNER JOIN [List of Counties] AS lc ON lc.[County ID] = q.[County ID - Mine] "
                                 "INNER JOIN [States] AS s ON s.[State ID] = lc.[State ID] "
                                 "ORDER BY lc.[State ID], lc.[County] COLLATE NOCASE, q.[County ID - Mine], "
                                 "CASE WHEN length(Trim(q.[Band])) < 3 THEN substr('   ' || Trim(q.[Band]), -3) ELSE Trim(q.[Band]) END, "
                                 "[Holder] DESC, q.[Call] COLLATE NOCASE, q.[Date], q.[QSO ID]");
    // The statement has no placeholders, so values bound for an earlier statement must not stay
    // behind.
    m_statementValues.clear();
    return true;
}

bool clsReport::BuildXmittedCountiesDDBookSQL() { return BuildXmittedCountiesMDBookSQL(); }

// Gathers all rows in memory and passes them to writeRows at the end. A row closes when it holds
// three QSOs or when the band or county changes. Seven QSOs on one band, the first by a holder,
// give two full rows and one of a single call; the second full row is marked complete.
bool clsReport::CreateXmittedCountiesMDTempTable()
{
    RecordSet rs;
    if (!openFill(rs, QStringLiteral("Complete Count:")))
        return false;
    ProgressReporter& progress = m_context->progress();
    progress.setTaskCaption(QStringLiteral("Record:"));
    const int call = rs.fieldIndex(QStringLiteral("Call"));
    const int stateId = rs.fieldIndex(QStringLiteral("State ID"));
    const int state = rs.fieldIndex(QStringLiteral("State"));
    const int county = rs.fieldIndex(QStringLiteral("County"));
    const int countyId = rs.fieldIndex(QStringLiteral("County ID - Mine"));
    const int band = rs.fieldIndex(QStringLiteral("Band"));
    const int holder = rs.fieldIndex(QStringLiteral("Holder"));
    const int date = rs.fieldIndex(QStringLiteral("Date"));
    const int countyCount = rs.fieldIndex(QStringLiteral("County Count"));

    const QString blank = QStringLiteral(" ");
    const QString line8 = QStringLiteral("________");
    QList<FillRow> rows;
    Pending pending;
    pending.calls.fill(blank);
    pending.dates.fill(blank);
    // The next free place in the row, 1 to 3; 1 means that nothing is pending.
    int place = 1;
    // County of the last row written, 0 before the first. It differs from previousRow, the county
    // of the last QSO read, as long as a county's first row is still being gathered.
    qint64 lastWritten = 0;
    qint64 previousRow = 0;
    bool firstFull = false;
    bool secondFull = false;
    bool holderSeen = false;
    // True until the county has been marked complete, so that later rows of the same county are
    // neither marked nor counted again.
    bool uncounted = false;
    qint64 complete = 0;

    // Writes a row of underscores between two counties. It takes state and county count from the
    // pending row, so it belongs to the county that follows: at a change of state the export
    // prints the state break first and the separator after it. The values must keep the order of
    // MdColumns.
    const auto writeSeparator = [&]() {
        FillRow out;
        out.values.reserve(MdColumns.size());
        out.values << line8 << line8 << line8 << line8 << line8 << line8 << pending.state << QVariant() << QStringLiteral("________________")
                   << pending.countyCount << QStringLiteral("____") << line8 << QVariant();
        out.task = pending.state.toString();
        rows << out;
    };
    // Writes the pending row and empties its places. It leaves place alone, so the caller must set
    // it or start a new row.
    const auto writePending = [&]() {
        QString countyText = blank;
        // The county name appears on the county's first row only; later rows carry a blank.
        if (pending.countyId != lastWritten) {
            if (lastWritten > 0)
                writeSeparator();
            countyText = pending.county;
        }
        FillRow out;
        out.values.reserve(MdColumns.size());
        for (int i = 0; i < 3; ++i)
            out.values << pending.calls[i] << pending.dates[i];
        out.values << pending.state << pending.stateId << countyText << pending.countyCount << rightAligned(pending.band);
        // Full rows may lie on different bands: three QSOs on 20 and three on 40 are enough if one
        // of the six calls is a holder. If the first holder turns up in a third full row, that row
        // gets the mark instead.
        if (firstFull && secondFull && holderSeen && uncounted) {
            out.values << QStringLiteral("Complete") << 1;
            ++complete;
            progress.setCount(QString::number(complete));
            uncounted = false;
        } else {
            out.values << blank << 0;
        }
        out.task = pending.state.toString();
        rows << out;
        pending.calls.fill(blank);
        pending.dates.fill(blank);
        lastWritten = pending.countyId;
    };
    // Puts the QSO in the first place and takes band, state and county from it for the whole row.
    const auto startRow = [&](const QVector<QVariant>& row, const QString& callText, const QVariant& dateValue) {
        pending.calls[0] = callText;
        pending.dates[0] = dateValue;
        pending.band = row.at(band).toString();
        pending.state = row.at(state);
        pending.stateId = row.at(stateId);
        pending.county = row.at(county).toString();
        pending.countyCount = row.at(countyCount).toLongLong();
        pending.countyId = row.at(countyId).toLongLong();
        place = 2;
    };

    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        const QDate qsoDate = StoredDate(row.at(date));
        takeDate(qsoDate);
        const qint64 rowCounty = row.at(countyId).toLongLong();
        // This can run while a short row of the previous county is still pending. That row loses
        // no mark, since a county completes only on a full row, and a full row is written at once.
        if (rowCounty != lastWritten) {
            firstFull = secondFull = holderSeen = false;
            uncounted = true;
        }
        const QString callText = (row.at(holder).toBool() ? QStringLiteral("*") : QString()) + row.at(call).toString();
        const QVariant dateValue = qsoDate.isValid() ? QVariant(IsoDateText(qsoDate)) : QVariant(blank);
        // The query has already trimmed the band. The county is compared as well, because one
        // county may end on the same band the next begins with.
        const bool newRow = place > 1 && (!sameText(row.at(band).toString(), pending.band) || rowCounty != previousRow);
        if (place == 1) {
            startRow(row, callText, dateValue);
        } else if (newRow) {
            writePending();
            startRow(row, callText, dateValue);
        } else if (place == 2) {
            pending.calls[1] = callText;
            pending.dates[1] = dateValue;
            place = 3;
        } else {
            pending.calls[2] = callText;
            pending.dates[2] = dateValue;
            // Only full rows are searched for the star, so a holder in a row of one or two calls
            // does not help to complete the county.
            for (const QString& c : pending.calls) {
                if (c.contains(QLatin1Char('*')))
                    holderSeen = true;
            }
            if (firstFull)
                secondFull = true;
            else
                firstFull = true;
            writePending();
            place = 1;
        }
        previousRow = rowCounty;
        progress.yieldIfDue();
        // Leaves before writeRows, so a cancelled fill passes on none of the rows gathered.
        if (cancelled())
            return false;
    }
    // The last row is still pending unless it was filled to three. Without QSOs place is still 1
    // and nothing is written.
    if (place > 1)
        writePending();
    return writeRows(MdTable, MdColumns, rows);
}

void clsReport::ShowXmittedCountiesMDReport()
{
    presentBookDesign(BookLayouts::DRLogXmittedCountiesMD(), HtmlAndUnicodeFormats());
}

bool clsReport::ExportXmittedCountiesMDBook()
{
    return exportBookFile(&clsReport::WriteXmittedCountiesHeading, &clsReport::WriteXmittedCountiesRows);
}

void clsReport::WriteXmittedCountiesHeading()
{
    WriteUnderline();
    // One column for each of the six texts after "County". The date headings below and the tabs in
    // WriteXmittedCountiesRows repeat 18 to 57, so these numbers have to change together.
    m_text.tabColumns = {18, 27, 37, 47, 57, 70};
    writeHeadingLine(QStringLiteral("County"), {QStringLiteral("Status"), QStringLiteral("Band"), QStringLiteral("Call 1"), QStringLiteral("Call 2"),
                                                QStringLiteral("Call 3"),
                                                isDiamondBook(m_bookName) ? QStringLiteral("* = MD") : QStringLiteral("* = MP")});
    m_text.file.tab(37).put(QStringLiteral("Date 1"));
    m_text.file.tab(47).put(QStringLiteral("Date 2"));
    m_text.file.tab(57).line(QStringLiteral("Date 3"));
    WriteUnderline();
}

void clsReport::WriteXmittedCountiesRows()
{
    BookTextFile& f = m_text.file;
    // The rows print in the order they were written: separators stand where they belong.
    const RecordSet rs = m_session.logDb().query(QStringLiteral("SELECT * FROM [Temp - Mobile Diamond] ORDER BY rowid"));
    const auto field = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
    const int state = field("State");
    const int countyCount = field("County Count");
    const int status = field("State County XC Status");
    m_text.previousState.clear();
    m_text.countyCountOfState = 0;
    m_text.firstState = true;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        const auto text = [&row](int i) { return row.at(i).toString(); };
        const QString rowState = text(state);
        const qint64 rowCount = row.at(countyCount).toLongLong();
        // The break comes before the fields are updated at the foot of the loop, so previousState
        // and countyCountOfState still describe the finished state when it runs.
        if (m_text.firstState || rowState != m_text.previousState)
            WriteStateBreak(QStringLiteral("Worked"), StateRow{rowState, rowCount});
        f.put(text(field("County")));
        f.tab(18).put(text(status));
        f.tab(27).put(text(field("Band")));
        f.tab(37).put(text(field("Call 1")));
        f.tab(47).put(text(field("Call 2")));
        f.tab(57).line(text(field("Call 3")));
        f.tab(37).put(storedDateText(row.at(field("Date 1"))));
        f.tab(47).put(storedDateText(row.at(field("Date 2"))));
        f.tab(57).line(storedDateText(row.at(field("Date 3"))));
        f.line();
        // At most one row of a county carries this text, so counting rows counts counties.
        // Separators hold underscores here and are passed over.
        if (text(status) == QLatin1String("Complete")) {
            ++m_text.totalWorked;
            ++m_text.workedInState;
        }
        m_text.previousState = rowState;
        m_text.countyCountOfState = rowCount;
    }
    WriteUnderline();
    // A state's count is otherwise due at the change to the next state, which the last state does
    // not have.
    f.centred(m_text.previousState + QStringLiteral(" Worked Count = ") + QString::number(m_text.workedInState));
    WriteUnderline();
}
