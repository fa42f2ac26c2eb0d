// SPDX-License-Identifier: GPL-3.0-or-later
// The needs report run: routing of the book names, the needed-county queries, the packing of
// [Temp - Needs] and the showing of the needs designs.
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/clsFilter.h"
#include "books/colFilters.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "core/CommonLookups.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/NeedsLayouts.h"
#include "reports/layouts/ReportPresenter.h"

#include <stdexcept>

namespace {

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

const QString XmittedCounties = QStringLiteral("Xmitted Counties");
const QString XmittedRas = QStringLiteral("Xmitted Counties - RAS");
const QString PrintMode = QStringLiteral("Print");
const QString FileMode = QStringLiteral("Write To File");
const QString ChatMode = QStringLiteral("Write To File MIRC Format");

using NeedsKind = BookCatalogue::NeedsReportKind;

NeedsKind needsKindOf(const QString& bookName)
{
    if (sameText(bookName, XmittedRas))
        return NeedsKind::XmittedRas;
    const BookCatalogue::Book* book = BookCatalogue::find(bookName);
    return book ? book->traits().needsReport : NeedsKind::None;
}

} // namespace

bool clsReport::NeedsReportKnows(const QString& bookName)
{
    const QString name = bookName.contains(QStringLiteral("1.25")) ? QStringLiteral("125 Meters") : bookName;
    return needsKindOf(name) != NeedsKind::None;
}

void clsReport::PrintNeeds(ReportContext& context, const QString& bookName, const QString& outputMode)
{
    m_context = &context;
    m_bookAsGiven = bookName;
    m_bookName = bookName;
    if (m_bookName.contains(QStringLiteral("1.25")))
        m_bookName = QStringLiteral("125 Meters");
    m_outputMode = outputMode;
    m_stateChoice = context.statesText();
    m_titleSuffix.clear();
    m_statement.clear();
    m_statementValues.clear();
    m_netControlDate.clear();
    RouteNeedsReport();
    context.progress().yieldIfDue();
    context.progress().reportFinished();
}

void clsReport::RouteNeedsReport()
{
    const bool print = sameText(m_outputMode, PrintMode);
    const bool file = sameText(m_outputMode, FileMode);
    const bool chat = sameText(m_outputMode, ChatMode);
    const int n = print ? 7 : file ? 4 : 1;
    const auto output = [&] {
        if (print)
            ShowNeedsReport();
        else if (file || chat)
            WriteNeedsFile();
    };
    const NeedsKind kind = needsKindOf(m_bookName);
    switch (kind) {
    case NeedsKind::Plain:
        if (BuildPlainNeedsSQL() && CreateNeedsTempTable(n))
            output();
        break;
    case NeedsKind::CountyList:
        if (BuildCountyListNeedsSQL() && CreateNeedsTempTable(n))
            output();
        break;
    case NeedsKind::Xmitted:
    case NeedsKind::XmittedRas:
        // Both list the counties not yet transmitted from under the screen's band and mode.
        if (!BuildXmittedCountiesNeedsSQL())
            break;
        if (print ? CreateXmittedCountiesNeedsTempTable() : CreateNeedsTempTable(n))
            output();
        break;
    // The slot, star and mode needs print only (5 Star and BINGO - Cinco also have a file).
    case NeedsKind::UsaPa:
        if (!print)
            tellNotAvailable();
        else if (BuildUSAPANeedsSQL() && CreateUSAPANeedsTempTable(4))
            ShowNeedsReport();
        break;
    case NeedsKind::FiveBand:
        if (!print)
            tellNotAvailable();
        else if (Build5BandNeedsSQL() && Create5BandNeedsTempTable(4))
            ShowNeedsReport(QStringLiteral("DRNeeds5Band"));
        break;
    case NeedsKind::FiveStar:
    case NeedsKind::BingoCinco: {
        const bool cinco = kind == NeedsKind::BingoCinco;
        if (chat)
            tellNotAvailable();
        else if ((cinco ? BuildBingoCincoNeedsSQL() : Build5StarNeedsSQL()) && Create5StarNeedsTempTable()) {
            if (print)
                ShowNeedsReport(QStringLiteral("DRNeeds5Star"));
            else if (file)
                Write5StarNeedsFile();
        }
        break;
    }
    case NeedsKind::FiveMode:
        if (!print)
            tellNotAvailable();
        else if (Build5ModeNeedsSQL() && Create5ModeNeedsTempTable())
            ShowNeedsReport(QStringLiteral("DRNeeds5Mode"));
        break;
    case NeedsKind::StarXX:
        if (!print)
            tellNotAvailable();
        else if (BuildStarXXNeedsSQL() && CreateStarXXNeedsTempTable())
            ShowNeedsReport(QStringLiteral("DRNeedsStarXX"));
        break;
    case NeedsKind::Holders:
        if (BuildPolarisOrGeminiNeedsSQL() && CreatePolarisOrGeminiNeedsTempTable(n)) {
            if (print)
                ShowNeedsReport(QStringLiteral("DRNeedsPolarisOrGemini"));
            else
                output();
        }
        break;
    case NeedsKind::None:
        break;
    }
}

std::optional<SqlCondition> clsReport::needsStateCondition(const QString& column)
{
    const QString state = m_stateChoice.trimmed();
    if (sameText(state, QStringLiteral("All")))
        return SqlCondition{};
    // Only a state of [States] narrows the query; any other text finds nothing.
    if (state.isEmpty() ||
        m_session.logDb().scalar(QStringLiteral("SELECT 1 FROM [States] WHERE [State ID] = ? COLLATE NOCASE"), {state}).isNull())
        return std::nullopt;
    return SqlCondition{QStringLiteral("AND (") + column + QStringLiteral(" = ? COLLATE NOCASE) "), {state}};
}

void clsReport::tellNoNeeds()
{
    const QString name = m_bookName.contains(QStringLiteral("125")) ? QStringLiteral("1.25 Meters") : m_bookName;
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("No needed counties for ") + name + QStringLiteral("!"));
}

bool clsReport::BuildPlainNeedsSQL()
{
    const QString book = checkedBookTable();
    if (book.isEmpty())
        return false;
    const std::optional<SqlCondition> state = needsStateCondition(QStringLiteral("s.[State ID]"));
    if (!state) {
        tellNoNeeds();
        return false;
    }
    m_statement = QStringLiteral("SELECT lc.[State ID] AS [State ID], s.[State] AS [State], s.[County Count] AS [County Count], "
                                 "lc.[County] AS [County] FROM [List of Counties] AS lc LEFT JOIN ") +
                  book +
                  QStringLiteral(" AS b ON lc.[County ID] = b.[County ID] LEFT JOIN [States] AS s ON lc.[State ID] = s.[State ID] "
                                 "WHERE (lc.[State ID] <> 'DX') AND (lc.[State ID] <> 'XX') AND (b.[County ID] IS NULL) ") +
                  state->sql + QStringLiteral("ORDER BY s.[State] COLLATE NOCASE, lc.[County] COLLATE NOCASE");
    m_statementValues = state->values;
    return true;
}

bool clsReport::BuildCountyListNeedsSQL()
{
    const QString book = checkedBookTable();
    if (book.isEmpty())
        return false;
    const std::optional<SqlCondition> state = needsStateCondition(QStringLiteral("s.[State ID]"));
    if (!state) {
        tellNoNeeds();
        return false;
    }
    // The list and its county count are fixed names chosen by the book, never built from it.
    const bool nativeAmerican = m_bookName.trimmed().startsWith(QStringLiteral("Native American"), Qt::CaseInsensitive);
    const QString list = nativeAmerican ? QStringLiteral("[List of Counties - Native American]") : QStringLiteral("[List of Counties - US Presidents]");
    const QString count = nativeAmerican ? QStringLiteral("[County Count - Native American]") : QStringLiteral("[County Count - US Presidents]");
    m_statement = QStringLiteral("SELECT s.[State] AS [State], s.") + count +
                  QStringLiteral(" AS [County Count], lc.[County] AS [County], s.[State ID] AS [State ID], b.[QSO ID] AS [QSO ID] FROM ") + list +
                  QStringLiteral(" AS n LEFT JOIN ") + book +
                  QStringLiteral(" AS b ON n.[County ID] = b.[County ID] INNER JOIN [List of Counties] AS lc ON n.[County ID] = lc.[County ID] "
                                 "INNER JOIN [States] AS s ON s.[State ID] = lc.[State ID] WHERE (b.[County ID] IS NULL) ") +
                  state->sql + QStringLiteral("ORDER BY s.[State] COLLATE NOCASE, lc.[County] COLLATE NOCASE");
    m_statementValues = state->values;
    return true;
}

bool clsReport::BuildXmittedCountiesNeedsSQL()
{
    const QString book = checkedBookTable(XmittedCounties); // the RAS list reads the same book
    if (book.isEmpty())
        return false;
    const std::optional<SqlCondition> state = needsStateCondition(QStringLiteral("lc.[State ID]"));
    if (!state) {
        tellNoNeeds();
        return false;
    }
    // A county stays needed until one of its entries' QSOs passes the screen's band and mode.
    const SqlCondition filter = SQLBandModeFilter();
    m_statement = QStringLiteral("SELECT lc.[State ID] AS [State ID], lc.[County] AS [County], lc.[County ID] AS [County ID], s.[State] AS [State], "
                                 "s.[County Count] AS [County Count] FROM [List of Counties] AS lc "
                                 "LEFT JOIN [States] AS s ON lc.[State ID] = s.[State ID] "
                                 "WHERE (lc.[State ID] <> 'XX') AND (lc.[State ID] <> 'DX') ") +
                  state->sql + QStringLiteral("AND NOT EXISTS (SELECT 1 FROM ") + book +
                  QStringLiteral(" AS x LEFT JOIN [QSO - Master] AS q ON x.[QSO ID] = q.[QSO ID] WHERE ") + filter.sql +
                  QStringLiteral("(x.[County ID] = lc.[County ID])) ORDER BY s.[State] COLLATE NOCASE, lc.[County] COLLATE NOCASE");
    m_statementValues = state->values + filter.values;
    return true;
}

bool clsReport::CreateXmittedCountiesNeedsTempTable()
{
    const QString band = m_context ? m_context->filterBand().trimmed() : QString();
    const QString mode = m_context ? m_context->filterMode().trimmed() : QString();
    QString suffix;
    if (!sameText(band, QStringLiteral("All")))
        suffix = band;
    if (!sameText(mode, QStringLiteral("All")))
        suffix += (suffix.isEmpty() ? QString() : QStringLiteral(", ")) + mode;
    m_titleSuffix = suffix.isEmpty() ? QString() : QStringLiteral(" (") + suffix + QStringLiteral(")");
    return CreateNeedsTempTable(7);
}

void clsReport::InsertNeedsRow(SqliteStatement& insert, NeedsRow& row)
{
    if (!row.entries.isEmpty() && !sameText(row.stateId, QStringLiteral("XX"))) {
        QVariantList values{row.stateId, row.state};
        for (int i = 0; i < 7; ++i)
            values << (i < row.entries.size() ? row.entries.at(i) : QString());
        values << qint64(row.entries.size()) << row.countyCount;
        insert.execute(values);
    }
    row.entries.clear();
}

clsReport::FillTexts clsReport::BookFillTexts() { return FillTexts{}; }

clsReport::FillTexts clsReport::NeedsFillTexts()
{
    return FillTexts{QStringLiteral("User canceled needs report: '"), QStringLiteral("Creating Needs Report - Please Wait")};
}

bool clsReport::openNeedsFill(RecordSet& rs, const QString& countCaption)
{
    if (!m_context)
        throw std::logic_error("a needs table is filled only within PrintNeeds");
    ProgressReporter& progress = m_context->progress();
    try {
        rs = m_session.logDb().query(m_statement, m_statementValues);
    } catch (const SqliteError&) {
        tellBookError();
        return false;
    }
    progress.yieldIfDue();
    if (rs.recordCount() == 0) {
        tellNoNeeds();
        progress.StopTimer();
        return false;
    }
    progress.setTaskCaption(QStringLiteral("State:"));
    progress.setTask({});
    progress.setCountCaption(countCaption);
    progress.setProgressMin(0);
    progress.setProgressMax(rs.recordCount());
    progress.setProgressValue(0);
    progress.setCount(QStringLiteral("0"));
    progress.setThinkingCaption(QStringLiteral("Writing Needs: '") + m_bookName + QStringLiteral("' to a Temporary Table"));
    progress.yieldIfDue();
    progress.StartTimer();
    return true;
}

bool clsReport::CreateNeedsTempTable(int n)
{
    RecordSet rs;
    if (!openNeedsFill(rs, QStringLiteral("Record Count:")))
        return false;
    const CountyColumns columns = CountyColumnsOf(rs);
    return packNeeds(n, rs, [&](const QVector<QVariant>& record) {
        const QString id = record.at(columns.stateId).toString();
        const QString name = record.at(columns.county).toString();
        // Chat-format rows name the state after the county: "County, ST".
        return CountyNeedsEntry(record, columns, n == 1 ? name + QStringLiteral(", ") + id : name);
    });
}

clsReport::CountyColumns clsReport::CountyColumnsOf(const RecordSet& rs)
{
    return CountyColumns{rs.fieldIndex(QStringLiteral("State ID")), rs.fieldIndex(QStringLiteral("State")), rs.fieldIndex(QStringLiteral("County")),
                         rs.fieldIndex(QStringLiteral("County Count"))};
}

clsReport::NeedsEntry clsReport::CountyNeedsEntry(const QVector<QVariant>& record, const CountyColumns& columns, const QString& entry)
{
    const QString state = record.at(columns.state).toString();
    return NeedsEntry{record.at(columns.stateId).toString(), state, entry, record.at(columns.countyCount).toLongLong(), state};
}

bool clsReport::packNeeds(int n, const RecordSet& rs, const std::function<NeedsEntry(const QVector<QVariant>& record)>& entryOf)
{
    ProgressReporter& progress = m_context->progress();
    SqliteDatabase& db = m_session.logDb();
    const FillTexts texts = NeedsFillTexts();
    try {
        // One unit of work: a cancel keeps the rows written so far, an error leaves the table
        // as it was.
        Transaction transaction(db);
        db.exec(QStringLiteral("DELETE FROM [Temp - Needs]"));
        SqliteStatement insert = db.prepare(QStringLiteral(
            "INSERT INTO [Temp - Needs] ([State ID], [State], [County 1], [County 2], [County 3], [County 4], [County 5], [County 6], "
            "[County 7], [Count], [County Count]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        NeedsRow row;
        for (int r = 0; r < rs.recordCount(); ++r) {
            const NeedsEntry e = entryOf(rs.row(r));
            progress.setTask(e.task);
            if (n == 1) {
                // Chat-format rows: one entry each.
                row = NeedsRow{e.stateId, QStringLiteral(" "), {e.entry}, e.countyCount};
                InsertNeedsRow(insert, row);
            } else {
                // Rows never mix two groups; a group's last row holds the remainder.
                if (!row.entries.isEmpty() && e.stateId.compare(row.stateId, Qt::CaseInsensitive) != 0)
                    InsertNeedsRow(insert, row);
                if (row.entries.isEmpty())
                    row = NeedsRow{e.stateId, e.state, {}, e.countyCount};
                row.entries << e.entry;
                if (row.entries.size() == n)
                    InsertNeedsRow(insert, row);
            }
            progress.setProgressValue(r + 1);
            progress.setCount(QString::number(r + 1));
            progress.yieldIfDue();
            if (progress.cancelRequested()) {
                transaction.commit();
                cancelled(texts);
                return false;
            }
        }
        InsertNeedsRow(insert, row);
        transaction.commit();
    } catch (const SqliteError&) {
        progress.StopTimer();
        tellBookError();
        return false;
    }
    progress.setThinkingCaption(texts.finishing);
    progress.yieldIfDue();
    progress.StopTimer();
    return true;
}

void clsReport::ShowNeedsReport(const QString& designName)
{
    presentNeedsDesign([&] {
        Report::Design design = NeedsLayouts::design(designName);
        if (design.exportFormats.size() > 1) {
            design.removeExportFormat(QStringLiteral("key_def_HTML"));
            design.removeExportFormat(QStringLiteral("key_def_UnicodeHTML_UTF8"));
            design.removeExportFormat(QStringLiteral("key_def_UnicodeText"));
        }
        SetNeedsReportCaptions(design);
        return design;
    });
}

void clsReport::presentNeedsDesign(const std::function<Report::Design()>& prepare)
{
    try {
        Report::Design design = prepare();
        TitleFromHeading(design);
        const Report::Data data = Report::Data::load(m_session.logDb(), design.command);
        Report::Layout::Context context;
        context.printDate = m_session.clock().nowLocal().date();
        context.shortDateFormat = m_session.commonValues().shortDateFormat;
        m_presenter.present(design, data, context);
    } catch (const SqliteError&) {
        tellBookError();
    } catch (const std::exception& error) {
        m_session.prompt().tell(QStringLiteral("Error in report"), QString::fromUtf8(error.what()), Prompt::Icon::Critical);
    }
}

void clsReport::SetNeedsReportCaptions(Report::Design& design)
{
    QString name = m_bookName;
    // The transmitted counties keep the suffix their fill set from the screen's filter.
    if (!sameText(name.trimmed(), XmittedCounties) && !sameText(name.trimmed(), XmittedRas)) {
        if (sameText(name.trimmed(), QStringLiteral("125 Meters")))
            name = QStringLiteral("1.25 Meters");
        m_titleSuffix.clear();
        // A book without a stored filter gets no suffix rather than a made-up one.
        if (const clsFilter* filter = AwardBookState::of(m_session).filters().find(m_bookName.trimmed())) {
            const QString text = filter->Band().trimmed() + QStringLiteral(", ") + filter->Mode().trimmed();
            if (text != QLatin1String(", "))
                m_titleSuffix = QStringLiteral(" (") + text + QStringLiteral(")");
        }
    }
    design.setCaption(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"), QStringLiteral("Needs: ") + name + m_titleSuffix);
    design.setCaption(QStringLiteral("Header"), QStringLiteral("rptHeaderCall"), m_session.currentCall());
}
