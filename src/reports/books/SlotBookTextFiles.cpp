// SPDX-License-Identifier: GPL-3.0-or-later
// The text files of the slot books on the frame of the book files: each county takes a line of
// calls and a line of dates (5 Mode adds its modes, Star XX writes four groups of five stars).
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/SlotShape.h"
#include "reports/books/clsReport.h"

namespace {

// Writes the filled report table of a slot book as text in fixed columns. An Export method hands
// exportBookFile a heading writer and a row writer; the heading sets m_text.tabColumns, and the
// rows place their values at those same columns. writeSlotRows reads the table back in state
// order, breaks at each new state and keeps the counts in m_text, leaving the lines of one county
// to the function it is given. The table must therefore be filled by createSlotTempTable before an
// export starts.
bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

const QList<int> FiveColumns = {20, 30, 40, 50, 60};

QStringList numbered(const QString& word, int count)
{
    QStringList items;
    for (int n = 1; n <= count; ++n)
        items << word + QStringLiteral(" %1").arg(n);
    return items;
}

} // namespace

// 5 Star, BINGO - Cinco and 5 Band all arrive here from runSlotKind, so the book's name picks the
// heading; a name that matches neither test gets the 5 Star one.
bool clsReport::Export5StarBook()
{
    if (isBook(QStringLiteral("5 Band")))
        return exportBookFile(&clsReport::Write5BandHeading, &clsReport::Write5StarRows);
    if (isBook(QStringLiteral("BINGO - Cinco")))
        return exportBookFile(&clsReport::WriteBingoCincoHeading, &clsReport::Write5StarRows);
    return exportBookFile(&clsReport::Write5StarHeading, &clsReport::Write5StarRows);
}

bool clsReport::Export5ModeBook() { return exportBookFile(&clsReport::Write5ModeHeading, &clsReport::Write5ModeRows); }

bool clsReport::ExportStarXXBook() { return exportBookFile(&clsReport::WriteStarXXHeading, &clsReport::WriteStarXXRows); }

bool clsReport::ExportUSAPABook() { return exportBookFile(&clsReport::WriteUSAPAHeading, &clsReport::WriteUSAPARows); }

void clsReport::writeHeadingLine(const QString& first, const QStringList& items)
{
    BookTextFile& f = m_text.file;
    f.put(first);
    // Items pair with columns by position, and the shorter list ends the line. Star XX has six
    // columns and five items, so its sixth column stays blank in the heading.
    for (int i = 0; i < items.size() && i < m_text.tabColumns.size(); ++i)
        f.tab(m_text.tabColumns.at(i)).put(items.at(i));
    f.endLine();
}

void clsReport::Write5StarHeading()
{
    WriteUnderline();
    m_text.tabColumns = FiveColumns;
    writeHeadingLine(QStringLiteral("County"), numbered(QStringLiteral("Call"), 5));
    writeHeadingLine({}, numbered(QStringLiteral("Date"), 5));
    WriteUnderline();
}

void clsReport::WriteBingoCincoHeading() { Write5StarHeading(); }

void clsReport::Write5BandHeading()
{
    WriteUnderline();
    m_text.tabColumns = FiveColumns;
    // The bands as the preferences name them now; the slots keep the QSOs they were given.
    const clsSettings& settings = m_session.userSettings();
    QStringList bands;
    for (int n = 1; n <= 5; ++n)
        bands << settings.PreferenceBandN(n) + QStringLiteral(" M");
    writeHeadingLine(QStringLiteral("County"), bands);
    writeHeadingLine({}, numbered(QStringLiteral("Date"), 5));
    WriteUnderline();
}

void clsReport::Write5ModeHeading()
{
    WriteUnderline();
    m_text.tabColumns = FiveColumns;
    writeHeadingLine(QStringLiteral("County"), numbered(QStringLiteral("Call"), 5));
    writeHeadingLine({}, numbered(QStringLiteral("Date"), 5));
    writeHeadingLine({}, numbered(QStringLiteral("Mode"), 5));
    WriteUnderline();
}

void clsReport::WriteStarXXHeading()
{
    WriteUnderline();
    // The sixth column takes the group's label.
    m_text.tabColumns = FiveColumns;
    // WriteStarXXRows reads this entry as tabColumns.at(5). The append changes the list in m_text
    // and leaves FiveColumns as it was.
    m_text.tabColumns << 69;
    writeHeadingLine(QStringLiteral("County"), QStringList(5, QStringLiteral("Call")));
    writeHeadingLine({}, QStringList(5, QStringLiteral("Date")));
    WriteUnderline();
}

void clsReport::WriteUSAPAHeading()
{
    WriteUnderline();
    m_text.tabColumns = {18, 30, 46, 62};
    writeHeadingLine({}, {QStringLiteral("Prefix A"), QStringLiteral("Prefix K"), QStringLiteral("Prefix N"), QStringLiteral("Prefix W")});
    writeHeadingLine({}, QStringList(4, QStringLiteral("Call")));
    writeHeadingLine(QStringLiteral("County"), QStringList(4, QStringLiteral("Date")));
    WriteUnderline();
}

// Both from and to count slots from 1. The value is taken by slot number but the column by place
// in the group: with from 6 and to 10, slot 7 reads columns.at(6) and lands at tabColumns.at(1),
// which is 30 for Star XX.
void clsReport::writeSlotValues(const QVector<QVariant>& row, const QList<int>& columns, int from, int to, bool dates)
{
    BookTextFile& f = m_text.file;
    for (int n = from; n <= to; ++n) {
        const QVariant value = row.at(columns.at(n - 1));
        // An empty slot leaves its column blank; the next value still finds its own column.
        const QString text = dates ? storedDateText(value) : value.toString();
        if (!text.isEmpty())
            f.tab(m_text.tabColumns.at(n - from)).put(text);
    }
}

// Column names come from the same SlotShape that named them in the fill. The statement sorts by
// state without regard to case, and sameText compares the same way, so the rows of one state lie
// together and cause one break.
void clsReport::writeSlotRows(SlotKind kind, const std::function<void(const QVector<QVariant>& row, const SlotFields& fields)>& writeCounty)
{
    const SlotShape& shape = slotShape(kind);
    const RecordSet rs = m_session.logDb().query(QStringLiteral("SELECT * FROM ") + SchemaNames::QuoteTableName(shape.table) +
                                                 QStringLiteral(" ORDER BY [State] COLLATE NOCASE, [County] COLLATE NOCASE, rowid"));
    SlotFields fields;
    fields.county = rs.fieldIndex(QStringLiteral("County"));
    for (int n = 1; n <= shape.slotCount; ++n) {
        fields.calls << rs.fieldIndex(shape.callColumn.arg(n));
        fields.dates << rs.fieldIndex(shape.dateColumn.arg(n));
        if (!shape.modeColumn.isEmpty())
            fields.modes << rs.fieldIndex(shape.modeColumn.arg(n));
    }
    const int state = rs.fieldIndex(QStringLiteral("State"));
    const int countyCount = rs.fieldIndex(QStringLiteral("County Count"));

    m_text.previousState.clear();
    m_text.countyCountOfState = 0;
    // This flag forces a break before the first row, even if its state is empty and so equal to
    // the cleared previousState.
    m_text.firstState = true;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        const QString rowState = row.at(state).toString();
        const qint64 rowCount = row.at(countyCount).toLongLong();
        // The break comes before the row is counted, while previousState, countyCountOfState and
        // workedInState still describe the state just ended; moving the updates above it would put
        // this row in the wrong state's figures.
        if (m_text.firstState || !sameText(rowState, m_text.previousState))
            WriteStateBreak(QStringLiteral("Worked"), StateRow{rowState, rowCount});
        writeCounty(row, fields);
        ++m_text.workedInState;
        ++m_text.totalWorked;
        m_text.previousState = rowState;
        m_text.countyCountOfState = rowCount;
    }
    // No row follows the last state, so the loop cannot close it; its count is written here.
    WriteUnderline();
    m_text.file.centred(m_text.previousState + QStringLiteral(" Worked Count = ") + QString::number(m_text.workedInState));
    WriteUnderline();
}

// Takes two lines per county, or three when the kind has modes. The county's name stands on the
// line of calls.
void clsReport::writeSlotCounty(const QVector<QVariant>& row, const SlotFields& fields, int slotCount, bool emptyLineAfter)
{
    BookTextFile& f = m_text.file;
    f.put(row.at(fields.county).toString());
    writeSlotValues(row, fields.calls, 1, slotCount, false);
    f.endLine();
    writeSlotValues(row, fields.dates, 1, slotCount, true);
    f.endLine();
    if (!fields.modes.isEmpty()) {
        writeSlotValues(row, fields.modes, 1, slotCount, false);
        f.endLine();
    }
    if (emptyLineAfter)
        f.line();
}

void clsReport::Write5StarRows()
{
    // 5 Band's rows are those of 5 Star: only the heading names its bands.
    writeSlotRows(SlotKind::FiveStar, [this](const QVector<QVariant>& row, const SlotFields& fields) { writeSlotCounty(row, fields, 5, true); });
}

void clsReport::Write5ModeRows()
{
    writeSlotRows(SlotKind::FiveMode, [this](const QVector<QVariant>& row, const SlotFields& fields) { writeSlotCounty(row, fields, 5, true); });
}

void clsReport::WriteStarXXRows()
{
    writeSlotRows(SlotKind::StarXX, [this](const QVector<QVariant>& row, const SlotFields& fields) {
        BookTextFile& f = m_text.file;
        // first runs through 1, 6, 11 and 16, giving groups such as "Stars 6 - 10". Each group
        // starts again at the first column, so twenty stars fit in five columns.
        for (int first = 1; first <= 20; first += 5) {
            // The first group's calls follow the county's name.
            if (first == 1)
                f.put(row.at(fields.county).toString());
            writeSlotValues(row, fields.calls, first, first + 4, false);
            // line() ends the line of calls after the label, so no endLine() comes before the
            // dates.
            f.tab(m_text.tabColumns.at(5)).line(QStringLiteral("Stars %1 - %2").arg(first).arg(first + 4));
            writeSlotValues(row, fields.dates, first, first + 4, true);
            f.endLine();
            f.line();
        }
    });
}

// Four slots match the four columns set by WriteUSAPAHeading; a higher count here would ask for a
// column that the list lacks.
void clsReport::WriteUSAPARows()
{
    // No empty line between counties.
    writeSlotRows(SlotKind::UsaPa, [this](const QVector<QVariant>& row, const SlotFields& fields) { writeSlotCounty(row, fields, 4, false); });
}
