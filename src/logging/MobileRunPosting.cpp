// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/MobileRunPosting.h"
#include "core/Session.h"
#include "directory/CallDisplay.h"
#include "directory/CallResolution.h"
#include "logging/FixedEntryPosting.h"
#include "qso/LoggingState.h"
#include "logging/MobileRunGrid.h"
#include "qso/QsoBookPosting.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

// Posts the grid's rows as one FixedEntryPosting run. PostToLog asks first if told to, sets
// m_posting, builds one entry per row from the row's own values and the station fields shared by
// the run, then hands the entries over with callbacks for the failure text and the trace. Entries
// keep the order of the rows, so an entry index from the posting is also a row index. The grid is
// changed only after the posting returns: emptied on success, otherwise kept, with the team mate
// marks cleared if his QSOs stayed in his log.
const QString ScreenTitle = QStringLiteral("Log Entry - Mobile Run");
constexpr qint64 NoCounty = 9999;

// The Test Mode record of a posting; outside Test Mode nothing is written.
class PostingTrace
{
public:
    // The file stays closed outside Test Mode and when opening fails; line() then drops its text,
    // so callers need no check. Truncate leaves only the latest posting in the file.
    PostingTrace(Session& session, const QString& fileName)
    {
        if (!session.testMode())
            return;
        m_file.setFileName(QDir(session.dataFolder()).filePath(fileName));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            m_out.setDevice(&m_file);
    }
    bool isOpen() const { return m_file.isOpen(); }
    void line(const QString& text)
    {
        if (m_file.isOpen())
            m_out << text << '\n';
    }

private:
    QFile m_file;
    // Declared after the file so that it is destroyed first and flushes its buffered text while
    // the file still exists.
    QTextStream m_out;
};

// The county and county-line parts of a row's County cell, as the trace names them.
QString countyPart(const MobileRunRow& row)
{
    const QString cell = row.countyText();
    // "Polk IA / Dallas" gives "Polk IA " with its trailing blank here, and "Dallas" in
    // countyLinePart.
    const qsizetype slash = cell.indexOf(QLatin1Char('/'));
    return slash < 0 ? cell : cell.left(slash);
}
QString countyLinePart(const MobileRunRow& row)
{
    const QString cell = row.countyText();
    const qsizetype split = cell.indexOf(QStringLiteral(" / "));
    return split < 0 ? QString() : cell.mid(split + 3);
}

} // namespace

MobileRunPosting::MobileRunPosting(Session& session)
    : m_session(session)
{
}

MobileRunPosting::Result MobileRunPosting::PostToLog(MobileRunGrid& grid, const Station& station, bool askFirst)
{
    Result result;
    if (m_posting || grid.isEmpty())
        return result;
    // Prompt::Yes is also passed as the last argument; an answer other than Yes counts as
    // Declined.
    if (askFirst
        && m_session.prompt().ask(ScreenTitle, QLatin1String(Question), Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Yes)
               != Prompt::Yes) {
        result.outcome = Outcome::Declined;
        return result;
    }
    m_posting = true;
    // Resets m_posting on every way out, the return after a failure and an exception included;
    // left set, it would make later calls return Ignored.
    struct Clear
    {
        bool& flag;
        ~Clear() { flag = false; }
    } clearPosting{m_posting};

    // A reference to the grid's own list, used by the callbacks below as well, so the grid must
    // not change until the posting is over.
    const QList<MobileRunRow>& rows = grid.rows();
    QList<FixedEntryPosting::Entry> entries;
    entries.reserve(rows.size());
    for (const MobileRunRow& row : rows) {
        // The calls are looked up again as of the start date: the directory may have changed
        // since the row was written.
        FixedEntryPosting::Entry entry;
        FixedEntryPosting::LookUpCalls(m_session, entry, row.calls, station.contactDate);
        // A row without a County ID (his operation "U") is stored at the unknown county.
        entry.hisCounty = row.hisCountyId.value_or(NoCounty);
        // The line is passed on only beside a county, and a negative ID is treated as no line.
        if (row.hisCountyId && row.hisCountyLineId && *row.hisCountyLineId >= 0)
            entry.hisCountyLine = row.hisCountyLineId;
        entry.myCounty = station.myCounty;
        entry.myCountyLine = station.myCountyLine;
        entry.date = row.date;
        // Seconds are dropped: 14:07:42 is passed as "14:07".
        entry.time = row.time.toString(QStringLiteral("HH:mm"));
        entry.frequency = station.frequency;
        entry.mode = station.mode;
        entry.subMode = station.subMode;
        entry.band = station.band;
        entry.rstHis = row.rstHis;
        entry.rstMine = row.rstMine;
        entry.operationHis = row.operationHis;
        entry.operationMine = station.operationMine;
        entry.qrp = false;
        entry.bigRig = row.bigRig.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
        entry.forMe = true;
        // A row whose team mate box was not shown has no mark and counts as not made by him.
        entry.forTeamMate = row.postsForTeamMate();
        entry.teamMateCall = station.teamMateCall;
        entries << entry;
    }

    PostingTrace trace(m_session, QLatin1String(TraceFileName));
    trace.line(QStringLiteral("Posting: ") + m_session.currentCall());
    FixedEntryPosting::RunOptions options;
    options.problemSource = QLatin1String(ProblemSource);
    options.problemOncePerCall = true;
    // The index counts from 0 and the text from 1, so a failure at index 2 names row 3; an index
    // outside the rows, such as -1, names none.
    options.keptText = [&rows](int failed) {
        QString text = QStringLiteral("Nothing of this run was stored; every row stays in the grid.");
        if (failed >= 0 && failed < rows.size())
            text += QStringLiteral(" The posting failed at row %1: %2.").arg(failed + 1).arg(rows.at(failed).calls);
        return text;
    };
    options.trace = [&](FixedEntryPosting::Step step, int index, const QString& call) {
        const MobileRunRow& row = rows.at(index);
        switch (step) {
        case FixedEntryPosting::Step::EntryStart:
            trace.line(QString());
            trace.line(QStringLiteral("Posting: ") + m_session.currentCall());
            break;
        case FixedEntryPosting::Step::HisCounty:
            trace.line(QStringLiteral("Processing My County: ") + station.myCountyText + QStringLiteral(" For: ") + call);
            trace.line(QStringLiteral("Processing His County: ") + countyPart(row));
            break;
        case FixedEntryPosting::Step::HisCountyLine:
            trace.line(QString());
            trace.line(QStringLiteral("Processing His County Line: ") + countyLinePart(row));
            break;
        case FixedEntryPosting::Step::TeamMate:
            trace.line(QString());
            trace.line(QString());
            trace.line(QStringLiteral("Posting Teammate Call: ") + call);
            break;
        }
    };

    // The book engine names each book it credits, for the current call (the team mate's in his
    // passes). Without an engine the posting below fails and reports it.
    QsoBookPosting* books = LoggingState::of(m_session).bookPosting();
    // Takes the callback off the engine on the way out. It is declared after the trace and so
    // destroyed before it, which keeps the engine from holding a callback that refers to a
    // destroyed trace.
    struct CreditTraceOff
    {
        QsoBookPosting* books;
        ~CreditTraceOff()
        {
            if (books)
                books->setCreditTrace({});
        }
    } creditTraceOff{trace.isOpen() ? books : nullptr};
    // Installed only with both an open trace file and an engine. The current call is read at each
    // credit, so it follows the change to the team mate.
    if (creditTraceOff.books)
        books->setCreditTrace([&](const QString& book) {
            trace.line(QStringLiteral("Posted Book: ") + book + QStringLiteral(" For: ") + m_session.currentCall());
        });

    const FixedEntryPosting::Result stored = FixedEntryPosting(m_session, nullptr).PostEntries(entries, options);
    // Copied before the outcome is checked, so a failed posting reports its counts too.
    result.storedMine = stored.storedMine;
    result.storedTeamMate = stored.storedTeamMate;
    if (stored.outcome != FixedEntryPosting::Outcome::Posted) {
        result.outcome = Outcome::Failed;
        result.failedRow = stored.failedEntry;
        // His log was committed and could not be undone: a second posting must not store his
        // QSOs twice.
        if (stored.storedTeamMate > 0)
            grid.ClearTeamMateMarks();
        return result;
    }
    grid.Clear();
    result.outcome = Outcome::Posted;
    return result;
}
