// SPDX-License-Identifier: GPL-3.0-or-later
// The County Challenge: for every county of the log, the ten bands of the challenge it was
// worked on, read straight from the QSOs; shown as DRCountyChallenge or written with state and
// band totals.
#include "core/Session.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/BookLayouts.h"

#include <array>

namespace {

// The ten bands in the order of the table's columns and the file's columns.
constexpr std::array<const char*, 10> Bands = {"160", "80", "40", "30", "20", "17", "15", "12", "10", "6"};
constexpr std::array<int, 10> BandColumns = {18, 23, 28, 33, 38, 43, 48, 53, 58, 63};

// The challenge band a QSO's band marks; -1 for a band outside the challenge. 75 m is counted
// under 80 m, as the book summary's top list counts it.
int challengeBand(QString band)
{
    band = band.trimmed();
    if (band == QLatin1String("75"))
        band = QStringLiteral("80");
    for (int i = 0; i < int(Bands.size()); ++i) {
        if (band == QLatin1String(Bands[i]))
            return i;
    }
    return -1;
}

QString bandColumn(int i) { return QLatin1String(Bands[i]) + QStringLiteral(" Meters"); }

} // namespace

void clsReport::RunCountyChallengeBookReport()
{
    runOwnKind(&clsReport::BuildCountyChallengeSQL, &clsReport::CreateCountyChallengeTempTable, &clsReport::ShowCountyChallengeReport,
               &clsReport::ExportCountyChallengeBook);
}

bool clsReport::BuildCountyChallengeSQL()
{
    // Counties only: no DX station, no independent city, no QSO without a county. A county's
    // QSOs come together, band by band, the earliest of each band first.
    m_statement = QStringLiteral(
        "SELECT Trim(q.[Band]) AS [Band], q.[Date] AS [Date], lc.[State ID] AS [State ID], q.[County ID] AS [County ID], "
        "s.[State] AS [State], lc.[County] AS [County], s.[County Count] AS [County Count] "
        "FROM [QSO - Master] AS q LEFT JOIN [List of Counties] AS lc ON lc.[County ID] = q.[County ID] "
        "LEFT JOIN [States] AS s ON s.[State ID] = lc.[State ID] "
        "WHERE q.[County ID] > 0 AND q.[County ID] < 4000 "
        "ORDER BY s.[State] COLLATE NOCASE, lc.[County] COLLATE NOCASE, q.[County ID], Trim(q.[Band]), q.[Date], q.[Time], q.[QSO ID]");
    m_statementValues.clear();
    return true;
}

bool clsReport::CreateCountyChallengeTempTable()
{
    RecordSet rs;
    if (!openFill(rs, QStringLiteral("Record Count:")))
        return false;
    ProgressReporter& progress = m_context->progress();
    const int band = rs.fieldIndex(QStringLiteral("Band"));
    const int date = rs.fieldIndex(QStringLiteral("Date"));
    const int stateId = rs.fieldIndex(QStringLiteral("State ID"));
    const int countyId = rs.fieldIndex(QStringLiteral("County ID"));
    const int state = rs.fieldIndex(QStringLiteral("State"));
    const int county = rs.fieldIndex(QStringLiteral("County"));
    const int countyCount = rs.fieldIndex(QStringLiteral("County Count"));

    QStringList columns = {QStringLiteral("State"), QStringLiteral("County"), QStringLiteral("State ID"), QStringLiteral("County Count")};
    for (int i = 0; i < int(Bands.size()); ++i)
        columns << bandColumn(i);
    columns << QStringLiteral("County Challenge Count");

    // The county in hand: its first QSO's row, and its marks.
    QList<FillRow> rows;
    int first = -1;
    std::array<bool, 10> marks{};
    QString previousBand;
    const auto writeCounty = [&]() {
        const QVector<QVariant>& row = rs.row(first);
        FillRow out;
        out.values << row.at(state) << row.at(county) << row.at(stateId) << row.at(countyCount).toLongLong();
        int count = 0;
        for (int i = 0; i < int(Bands.size()); ++i) {
            out.values << (marks[i] ? QVariant(QLatin1String(Bands[i])) : QVariant());
            count += marks[i] ? 1 : 0;
        }
        out.values << count;
        out.task = row.at(state).toString();
        rows << out;
    };
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        if (first < 0 || row.at(countyId) != rs.row(first).at(countyId)) {
            if (first >= 0)
                writeCounty();
            first = r;
            marks.fill(false);
            previousBand.clear();
        }
        const QString qsoBand = row.at(band).toString();
        if (r == first || qsoBand != previousBand) {
            // The county's first QSO on the band: it marks the band and dates the report.
            const int i = challengeBand(qsoBand);
            if (i >= 0)
                marks[i] = true;
            takeDate(StoredDate(row.at(date)));
            previousBand = qsoBand;
        }
        progress.yieldIfDue();
        if (cancelled())
            return false;
    }
    writeCounty();
    return writeRows(QStringLiteral("Temp - County Challenge"), columns, rows);
}

void clsReport::ShowCountyChallengeReport()
{
    presentBookDesign(BookLayouts::DRCountyChallenge(), HtmlAndUnicodeFormats());
}

bool clsReport::ExportCountyChallengeBook()
{
    return exportBookFile(&clsReport::WriteCountyChallengeHeading, &clsReport::WriteCountyChallengeRows);
}

void clsReport::WriteCountyChallengeHeading()
{
    WriteUnderline();
    m_text.tabColumns = QList<int>(BandColumns.begin(), BandColumns.end());
    QStringList bands;
    for (const char* b : Bands)
        bands << QLatin1String(b);
    writeHeadingLine(QStringLiteral("County"), bands);
    WriteUnderline();
}

void clsReport::WriteCountyChallengeRows()
{
    BookTextFile& f = m_text.file;
    const RecordSet rs =
        m_session.logDb().query(QStringLiteral("SELECT * FROM [Temp - County Challenge] ORDER BY [State] COLLATE NOCASE, [County] COLLATE NOCASE, rowid"));
    const int state = rs.fieldIndex(QStringLiteral("State"));
    const int county = rs.fieldIndex(QStringLiteral("County"));
    const int countyCount = rs.fieldIndex(QStringLiteral("County Count"));
    QList<int> bandFields;
    for (int i = 0; i < int(Bands.size()); ++i)
        bandFields << rs.fieldIndex(bandColumn(i));

    std::array<qint64, 10> stateCounts{};
    std::array<qint64, 10> totals{};
    bool alternate = false;
    m_text.firstState = true;
    m_text.previousState.clear();
    const auto numbers = [](const std::array<qint64, 10>& counts) {
        QStringList items;
        for (qint64 n : counts)
            items << QString::number(n);
        return items;
    };
    // A state break: the first opens the file's first state; every later one closes the
    // finished state with its band counts and, unless it is the last, opens the next.
    const auto stateBreak = [&](const QString& nextState, qint64 nextCount, bool final) {
        if (m_text.firstState) {
            f.centred(nextState + QStringLiteral(" County Count = ") + QString::number(nextCount));
            m_text.firstState = false;
        } else {
            WriteUnderline();
            writeHeadingLine(QStringLiteral("State Totals:"), numbers(stateCounts));
            m_text.totalWorked = 0;
            for (int i = 0; i < int(Bands.size()); ++i) {
                totals[i] += stateCounts[i];
                m_text.totalWorked += totals[i];
            }
            stateCounts.fill(0);
            WriteUnderline();
            f.line();
            WriteUnderline();
            if (!final)
                f.centred(nextState + QStringLiteral(" Count = ") + QString::number(nextCount));
        }
        WriteUnderline();
        alternate = true;
    };

    qint64 lastCount = 0;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        const QString rowState = row.at(state).toString();
        lastCount = row.at(countyCount).toLongLong();
        // The county lines of a state come in pairs between dash lines.
        if (alternate)
            WriteDashLine();
        if (r == 0 || rowState != m_text.previousState)
            stateBreak(rowState, lastCount, false);
        alternate = !alternate;
        QStringList texts;
        for (int i = 0; i < int(Bands.size()); ++i) {
            const QVariant mark = row.at(bandFields.at(i));
            texts << (mark.isNull() ? QString() : mark.toString());
            if (!mark.isNull())
                ++stateCounts[i];
        }
        f.put(row.at(county).toString());
        for (int i = 0; i < int(Bands.size()); ++i) {
            if (!texts.at(i).isEmpty())
                f.tab(BandColumns[i]).put(texts.at(i));
        }
        f.endLine();
        m_text.previousState = rowState;
    }
    WriteDashLine();
    stateBreak(m_text.previousState, lastCount, true);
    WriteDashLine();
    QStringList bands;
    for (const char* b : Bands)
        bands << QLatin1String(b);
    writeHeadingLine(QStringLiteral("Bands:"), bands);
    writeHeadingLine(QStringLiteral("Band Totals:"), numbers(totals));
}
