// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/LoggedDataReport.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "qso/LoggingState.h"
#include "platform/RecordSet.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"
#include "platform/StoredDayText.h"

#include <QDate>

namespace {

// Report column, [Temp - Log] field.
const QList<QPair<QString, QString>> CommonColumns = {
    {QStringLiteral("Call"), QStringLiteral("Call")},         {QStringLiteral("His County"), QStringLiteral("County")},
    {QStringLiteral("Date"), QStringLiteral("Date")},         {QStringLiteral("Band"), QStringLiteral("Band")},
    {QStringLiteral("Mode"), QStringLiteral("Mode")},         {QStringLiteral("Frequency"), QStringLiteral("Frequency")},
    {QStringLiteral("Time"), QStringLiteral("Time")},         {QStringLiteral("My RST"), QStringLiteral("My RST")},
    {QStringLiteral("His RST"), QStringLiteral("His RST")},   {QStringLiteral("My County"), QStringLiteral("My County")},
    {QStringLiteral("Big Rig"), QStringLiteral("Big Rig")},
};
// Added behind the common columns, so the positions of county and date are the same in both forms
// of the report.
const QList<QPair<QString, QString>> OperationColumns = {
    {QStringLiteral("Operation His"), QStringLiteral("Operation - His")},
    {QStringLiteral("Operation Mine"), QStringLiteral("Operation - Mine")},
};

} // namespace

// A row without a county is still listed and counted by rowCount, but adds nothing here.
int LoggedDataReport::Group::worked() const
{
    int n = 0;
    for (const Row& row : rows)
        n += row.hasCounty ? 1 : 0;
    return n;
}

// Must name the columns in the order in which load fills the cells: the common ones, then the
// operations only when there are no date groups.
QStringList LoggedDataReport::columns() const
{
    QStringList names;
    for (const auto& c : CommonColumns)
        names << c.first;
    if (!m_grouped) {
        for (const auto& c : OperationColumns)
            names << c.first;
    }
    return names;
}

// Builds the whole report in one pass over the table. The report switch decides three things
// together: the columns, the sort order and whether rows are split by date.
LoggedDataReport LoggedDataReport::load(Session& session)
{
    const LoggingState& state = LoggingState::of(session);
    LoggedDataReport report;
    report.m_grouped = state.reportSwitch;
    report.m_callCaption = session.currentCall() + QStringLiteral("'s Log");
    report.m_logType = state.logTypeText;

    auto fields = CommonColumns;
    if (!report.m_grouped)
        fields += OperationColumns;
    QStringList select;
    // Several field names hold blanks or a hyphen, such as "Operation - His", so each is quoted
    // before it enters the SQL.
    for (const auto& f : fields)
        select << SchemaNames::QuoteColumnName(f.second);
    QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM [Temp - Log]");
    // Grouping below compares a row only with the last group, so rows of one date must arrive next
    // to each other.
    sql += report.m_grouped ? QStringLiteral(" ORDER BY [Date] DESC, [Time] DESC") : QStringLiteral(" ORDER BY rowid");

    RecordSet rs = session.logDb().query(sql);
    // Position of "Date" in CommonColumns; the county is read from position 1 in the same way.
    // Both have to follow if that list is reordered.
    const int dateColumn = 2;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        Row row;
        for (int i = 0; i < fields.size(); ++i)
            row.cells << rs.text(fields.at(i).second);
        // Stored as ISO text; shown in the user's short date form.
        const QDate stored = StoredDayText::dayOf(row.cells.at(dateColumn));
        // A date that cannot be read keeps its stored text in the cell, and in a grouped report
        // that text heads its group.
        if (stored.isValid())
            row.cells[dateColumn] = ShortDateText(stored, session.commonValues().shortDateFormat);
        row.hasCounty = !row.cells.at(1).trimmed().isEmpty();
        // Without date groups the key is empty for each row, so all rows fall into a single group.
        // An empty table gives no group at all.
        const QString date = report.m_grouped ? row.cells.at(dateColumn) : QString();
        if (report.m_groups.isEmpty() || report.m_groups.last().date != date)
            report.m_groups << Group{date, {}};
        report.m_groups.last().rows << row;
    }
    return report;
}

int LoggedDataReport::rowCount() const
{
    int n = 0;
    for (const Group& g : m_groups)
        n += int(g.rows.size());
    return n;
}

// Adds up the groups, so it matches the totals shown per date.
int LoggedDataReport::totalWorked() const
{
    int n = 0;
    for (const Group& g : m_groups)
        n += g.worked();
    return n;
}
