// SPDX-License-Identifier: GPL-3.0-or-later
// The transmitted-county books listed in [Temp - Log] under the state transmitted from:
// Xmitted Counties - MG counts the QSOs made from each of the user's counties (up to 50), and
// Xmitted Counties - RAS lists the first QSO from each county since the user's last award.
#include "core/Session.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "qso/clsQSO.h"
#include "reports/books/PrintNeedsRules.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"

#include <QDate>

namespace {

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The MG book credits a county's QSOs up to this many.
constexpr qint64 MgCountLimit = 50;
// The award of every state transmitted from.
constexpr int AllStatesAward = 100;

// Both fills below stream their values in exactly this order, 19 per row. A column added or moved
// here needs the same change in both value lists, or values land in the wrong columns.
const QStringList TempLogColumns = {
    QStringLiteral("Call"),         QStringLiteral("State"),          QStringLiteral("State ID"),        QStringLiteral("County"),
    QStringLiteral("City"),         QStringLiteral("Mode"),           QStringLiteral("Date"),            QStringLiteral("Time"),
    QStringLiteral("Band"),         QStringLiteral("County Count"),   QStringLiteral("My RST"),          QStringLiteral("His RST"),
    QStringLiteral("Frequency"),    QStringLiteral("My State"),       QStringLiteral("My County"),       QStringLiteral("Operation - Mine"),
    QStringLiteral("Operation - His"), QStringLiteral("County Count X"), QStringLiteral("Confirmed")};

// An invalid date becomes a null value rather than an empty text, so the report row holds no date
// at all.
QVariant isoDate(const QDate& date) { return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(); }

} // namespace

void clsReport::RunXmittedCountiesMGBookReport()
{
    // RunBookReport has already cleared the title suffix, so this book is titled without one.
    runOwnKind(&clsReport::BuildXmittedCountiesMGBookSQL, &clsReport::CreateBookTempTableXmittedCountiesMG, &clsReport::ShowBookReport,
               &clsReport::ExportBook);
}

void clsReport::RunXmittedCountiesRASBookReport()
{
    // The suffix is set here because RunBookReport clears it just before dispatching. A state
    // choice of Ohio gives the suffix " - Ohio", and All gives " - All".
    m_titleSuffix = QStringLiteral(" - ") + m_stateChoice;
    runOwnKind(&clsReport::BuildXmittedCountiesRASBookSQL, &clsReport::CreateBookTempTableXmittedCountiesRanAllState, &clsReport::ShowBookReport,
               &clsReport::ExportBook);
}

// Leaves one row per credited QSO, with the county it was made from. The left joins keep a QSO
// whose county or state is not listed, with blank names. The order matters to the fill: rows of
// one county ID must be adjacent, and date, time and QSO ID put the county's earliest QSO first.
bool clsReport::BuildXmittedCountiesMGBookSQL()
{
    const QString book = checkedBookTable();
    if (book.isEmpty())
        return false;
    // A credit whose QSO is gone names no county to count it under.
    m_statement = QStringLiteral(
                      "SELECT q.[Call] AS [Call], s1.[State] AS [State], q.[County ID - Mine] AS [County ID - Mine], q.[Mode] AS [Mode], "
                      "q.[Date] AS [Date], q.[Band] AS [Band], s1.[County Count] AS [County Count], q.[Operation - Mine] AS [Operation - Mine], "
                      "q.[Operation - His] AS [Operation - His], lc1.[County] AS [My County] FROM ") +
                  book +
                  QStringLiteral(" AS b INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] "
                                 "LEFT JOIN [List of Counties] AS lc1 ON lc1.[County ID] = q.[County ID - Mine] "
                                 "LEFT JOIN [States] AS s1 ON s1.[State ID] = lc1.[State ID] "
                                 "ORDER BY q.[County ID - Mine], q.[Date], q.[Time], q.[QSO ID]");
    // This statement has no placeholders, so values left by an earlier statement must not stay
    // bound to it.
    m_statementValues.clear();
    return true;
}

// Reads the sorted rows once and writes a county when the next row shows a different county ID.
// The county's row takes its details from its first QSO and its count from all of them. The rows
// are collected in memory and reach [Temp - Log] only at the end, so a cancel during the loop
// leaves without writing any of them.
bool clsReport::CreateBookTempTableXmittedCountiesMG()
{
    RecordSet rs;
    if (!openFill(rs, QStringLiteral("MG Count:")))
        return false;
    ProgressReporter& progress = m_context->progress();
    progress.setTaskCaption(QStringLiteral("Record:"));
    const int countyId = rs.fieldIndex(QStringLiteral("County ID - Mine"));
    const int myCounty = rs.fieldIndex(QStringLiteral("My County"));
    QList<FillRow> rows;
    // Stays -1 until the first record is read, which marks that no county is open yet.
    int first = -1; // the county's first QSO
    qint64 count = 0;
    // Captures by reference, so it sees first and count as they stand when it is called. It must
    // run before the loop resets them for the next county.
    const auto writeCounty = [&]() {
        const QVector<QVariant>& row = rs.row(first);
        const auto at = [&](const char* field) { return row.at(rs.fieldIndex(QLatin1String(field))); };
        const QString blank = QStringLiteral(" ");
        FillRow out;
        // The count goes out twice: in the county's text, as in "Adams (12)", and as a number in
        // [County Count X]. Columns this book does not use get a single blank.
        out.values << at("Call") << at("State") << blank << row.at(myCounty).toString() + QStringLiteral(" (%1)").arg(count) << blank
                   << at("Mode") << isoDate(StoredDate(at("Date"))) << blank << at("Band").toString().trimmed()
                   << at("County Count").toLongLong() << blank << blank << blank << blank << blank << at("Operation - Mine")
                   << at("Operation - His") << count << QVariant();
        out.task = at("State").toString();
        rows << out;
    };
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        // Every QSO widens the report's period, including those past the count limit and those
        // that are not the county's first.
        takeDate(StoredDate(row.at(rs.fieldIndex(QStringLiteral("Date")))));
        if (first < 0 || row.at(countyId) != rs.row(first).at(countyId)) {
            if (first >= 0)
                writeCounty();
            first = r;
            count = 0;
        }
        // The count stops at the limit: a county with 49 QSOs shows 49, and one with 50 or 73
        // shows 50.
        count = qMin(count + 1, MgCountLimit);
        progress.yieldIfDue();
        if (cancelled())
            return false;
    }
    // No later row triggers the last county, so it is written here. openFill has returned false
    // for an empty result, so first is a valid row by now.
    writeCounty();
    return writeRows(QStringLiteral("Temp - Log"), TempLogColumns, rows);
}

// Gives the day that BuildXmittedCountiesRASBookSQL compares QSO dates with. For "All" it looks
// for the award of all states by its ID; otherwise it matches the state's name, ignoring case and
// outer blanks in the stored text.
QDate clsReport::lastRanAllStateAwardDate(const QString& state)
{
    // The latest award counts: the counties are transmitted from again after it. The station's
    // own awards are read ("+" keeps the award's index, every holder of it, out of the search).
    const QVariant date =
        sameText(state, QStringLiteral("All"))
            ? m_session.logDb().scalar(QStringLiteral("SELECT MAX(day_of([Award Date])) FROM [Worked all Counties] WHERE [Call ID] = ? AND +[Award ID] = ?"),
                                       {m_session.currentCallId(), AllStatesAward})
            : m_session.logDb().scalar(QStringLiteral("SELECT MAX(day_of([Award Date])) FROM [Worked all Counties] WHERE [Call ID] = ? AND "
                                                      "Trim([State]) = ? COLLATE NOCASE"),
                                       {m_session.currentCallId(), state});
    const QDate award = StoredDate(date);
    // Without a dated award the result is 1 January 1900, so the "later than" test lets through
    // every QSO dated after that day.
    return award.isValid() ? award : InitialDateOfLastQSO();
}

bool clsReport::BuildXmittedCountiesRASBookSQL()
{
    // The rows come from the transmitted-counties book's table, not from one named after this
    // report, so the name is passed explicitly.
    const QString book = checkedBookTable(PrintNeedsRules::XmittedCounties);
    if (book.isEmpty())
        return false;
    // Three outcomes matter: an empty condition for "All", a condition for a known state, and no
    // value for a text that is no state. The last must stay distinct from the empty one, or a
    // mistyped state would list every state.
    const std::optional<SqlCondition> state = needsStateCondition(QStringLiteral("lc1.[State ID]"));
    const QString choice = m_stateChoice.trimmed();
    // For an unknown state the name passed is empty. The date found then has no effect, because
    // the statement's "0 = 1" already excludes every row.
    const QDate award = lastRanAllStateAwardDate(state ? choice : QString());
    const SqlCondition filter = SQLBandModeFilter();
    // A text that is none of the states finds nothing.
    m_statement = QStringLiteral(
                      "SELECT lc.[State ID] AS [His State], lc.[County] AS [His County], s.[State] AS [State], lc1.[County] AS [My County], "
                      "q.[Call] AS [Call], q.[Date] AS [Date], q.[Time] AS [Time], q.[Mode] AS [Mode], q.[Band] AS [Band], q.[Frequency] AS [Frequency], "
                      "ch.[City] AS [City], ch.[State] AS [Home State], q.[RST - His] AS [RST - His], q.[RST - Mine] AS [RST - Mine], "
                      "s.[County Count] AS [County Count], q.[Operation - His] AS [Operation - His], q.[Operation - Mine] AS [Operation - Mine], "
                      "q.[County ID - Mine] AS [County ID - Mine] FROM ") +
                  book +
                  QStringLiteral(" AS x INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = x.[QSO ID] "
                                 "LEFT JOIN [List of Counties] AS lc1 ON lc1.[County ID] = q.[County ID - Mine] "
                                 "LEFT JOIN [List of Counties] AS lc ON lc.[County ID] = x.[County ID] "
                                 "LEFT JOIN [States] AS s ON s.[State ID] = lc1.[State ID] "
                                 "LEFT JOIN [County Hunters] AS ch ON ch.[Call ID] = q.[Call ID] WHERE ") +
                  filter.sql + (state ? QStringLiteral("1 = 1 ") + state->sql : QStringLiteral("0 = 1 ")) +
                  QStringLiteral("AND (") + clsQSO::DaySql() + QStringLiteral(" > ?) "
                                 "ORDER BY s.[State] COLLATE NOCASE, lc1.[County] COLLATE NOCASE, q.[County ID - Mine], q.[Date], q.[Time], q.[QSO ID]");
    // The values must follow the order of the placeholders: band, mode, state, then the award
    // date. The date test is strictly greater, so after an award of 2020-05-10 a QSO counts from
    // 2020-05-11 on.
    m_statementValues = filter.values + (state ? state->values : QVariantList()) << award.toString(Qt::ISODate);
    return true;
}

// Relies on the statement's order: the rows of a county are adjacent and the earliest comes first,
// so comparing a row with the one before it is enough to keep one QSO per county. As in the MG
// fill, nothing is written until the whole result has been read.
bool clsReport::CreateBookTempTableXmittedCountiesRanAllState()
{
    RecordSet rs;
    if (!openFill(rs, QStringLiteral("Record Count:")))
        return false;
    const int countyId = rs.fieldIndex(QStringLiteral("County ID - Mine"));
    QList<FillRow> rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        // rs.value, rs.text and rs.number read the current record, so it must be moved along with
        // r; rs.row takes an index and does not depend on it.
        rs.move(r);
        // The date is taken before the county check, so the period also spans QSOs whose row is
        // then skipped.
        takeDate(StoredDate(rs.value(QStringLiteral("Date"))));
        // One row per county transmitted from: its first QSO since the award.
        if (r > 0 && rs.row(r).at(countyId) == rs.row(r - 1).at(countyId))
            continue;
        const QString city = rs.text(QStringLiteral("City"));
        // The operation code decides whether the home city stands: "F" keeps it, as in "Dayton,
        // OH", or "Unknown" when no city is stored; "P" gives "Unknown" even if a city is known;
        // any other code, an empty one included, gives "N/A".
        QString whereabouts = city.isEmpty() ? QStringLiteral("Unknown") : city + QStringLiteral(", ") + rs.text(QStringLiteral("Home State"));
        const QString operation = rs.text(QStringLiteral("Operation - His"));
        if (operation == QLatin1String("P"))
            whereabouts = QStringLiteral("Unknown");
        else if (operation != QLatin1String("F"))
            whereabouts = QStringLiteral("N/A");
        FillRow out;
        // The other station's state and county go into [State ID] and [County], while the county
        // transmitted from goes into [My County]. [State] and [My State] both get the state
        // transmitted from. Each row counts as one county, hence the fixed 1.
        out.values << rs.value(QStringLiteral("Call")) << rs.value(QStringLiteral("State")) << rs.value(QStringLiteral("His State"))
                   << rs.value(QStringLiteral("His County")) << whereabouts << rs.value(QStringLiteral("Mode"))
                   << isoDate(StoredDate(rs.value(QStringLiteral("Date")))) << TimeText(rs.value(QStringLiteral("Time")))
                   << rs.text(QStringLiteral("Band")).trimmed() << rs.number(QStringLiteral("County Count"))
                   << rs.value(QStringLiteral("RST - Mine")) << rs.value(QStringLiteral("RST - His"))
                   << FrequencyText(rs.value(QStringLiteral("Frequency"))) << rs.value(QStringLiteral("State"))
                   << rs.value(QStringLiteral("My County")) << rs.value(QStringLiteral("Operation - Mine"))
                   << rs.value(QStringLiteral("Operation - His")) << 1 << QString();
        out.task = rs.text(QStringLiteral("State"));
        rows << out;
        m_context->progress().yieldIfDue();
        if (cancelled())
            return false;
    }
    return writeRows(QStringLiteral("Temp - Log"), TempLogColumns, rows);
}
