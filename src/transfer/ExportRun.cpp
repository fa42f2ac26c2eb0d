// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/ExportRun.h"

#include "core/Session.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"

#include "platform/DurableSaveFile.h"

#include <QDir>

#include <stdexcept>

namespace {
// The count is drawn at most this often, so the panel never slows a large export.
constexpr qint64 CountEvery = 500;
} // namespace

ExportRun::ExportRun(Session& session, ProgressReporter& progress, QString title)
    : m_session(session), m_progress(progress), m_title(std::move(title))
{
}

void ExportRun::begin(qint64 rows)
{
    m_progress.setProgressMin(0);
    m_progress.setProgressMax(rows);
    m_progress.setProgressValue(0);
    m_progress.setCount(QStringLiteral("0"));
}

// Called by an export's body for each row. The order matters: events run first, so a Cancel
// clicked meanwhile is seen by the check after it, in the same call.
void ExportRun::step(qint64 done)
{
    // With 1250 rows the panel is redrawn at 500 and 1000; the last 250 show only when end is
    // called with 1250.
    if (done % CountEvery == 0) {
        m_progress.setCount(QString::number(done));
        m_progress.setProgressValue(done);
    }
    m_progress.yieldIfDue();
    if (!m_progress.cancelRequested())
        return;
    const Prompt::Answer answer = m_session.prompt().ask(m_title, QStringLiteral("Do you really want to terminate this process??"),
                                                         Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::No);
    // Leaves the body by unwinding to WriteExportFile. Cancelled does not derive from
    // std::exception, so a body that catches only std::exception lets it through, while one with a
    // catch-all must rethrow it.
    if (answer == Prompt::Yes)
        throw Cancelled{};
    m_progress.StartTimer(); // clears the request; the export goes on
}

void ExportRun::end(qint64 done)
{
    m_progress.setCount(QString::number(done));
    m_progress.setProgressValue(done);
}

// Closes a run whatever its outcome. An empty error means there is nothing to tell; otherwise
// cancelled is looked at first, then completed, so an error on a completed export shows as a
// warning and not as a failure.
void ExportRun::finish(const ExportResult& result)
{
    m_progress.StopTimer();
    if (!result.error.isEmpty())
        m_session.prompt().tell(m_title, result.error,
                                result.cancelled   ? Prompt::Icon::Information
                                : result.completed ? Prompt::Icon::Exclamation
                                                   : Prompt::Icon::Critical);
    m_progress.reportFinished();
}

// Static because the refused export has no run of its own: the progress panel belongs to the
// running export and is not touched here.
ExportResult ExportRun::refusedWhileRunning(Session& session, const QString& title)
{
    ExportResult result;
    result.error = QStringLiteral("An export is already running; wait until it has finished before starting another.");
    session.prompt().tell(title, result.error, Prompt::Icon::Exclamation);
    return result;
}

// "K1ABC" passes; "K1ABC/P" is refused for its slash, ".." for its leading dot, and a call of
// blanks because it is empty once trimmed. The message quotes the call untrimmed.
void CheckExportFileCall(const QString& call, const QString& fileKind)
{
    const QString c = call.trimmed();
    if (c.isEmpty() || c.contains(QLatin1Char('/')) || c.contains(QLatin1Char('\\')) || c.startsWith(QLatin1Char('.')))
        throw std::invalid_argument(QStringLiteral("The call '%1' cannot name the %2").arg(call, fileKind).toStdString());
}

ExportResult WriteExportFile(ExportRun& run, const QString& fileKind, const std::function<QString()>& pathOf,
                             const std::function<void(DurableSaveFile&)>& body)
{
    ExportResult result;
    // A try of its own, since no save file exists yet that could be cancelled.
    try {
        result.path = pathOf();
    } catch (const std::exception& e) {
        result.error = QStringLiteral("The %1 could not be written: ").arg(fileKind) + QString::fromUtf8(e.what());
        run.finish(result);
        return result;
    }
    const QString& path = result.path;
    // Declared outside the try so that both handlers can still call cancelWriting on it.
    DurableSaveFile file(path);
    try {
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error(file.errorString().toStdString());
        body(file);
        const bool committed = file.commit();
        // A failed commit is an error only when the new file is not in place; when it is, the
        // export counts as completed and carries a warning.
        if (!committed && !file.inPlace())
            throw std::runtime_error(file.errorString().toStdString());
        result.completed = true;
        // Only the folder's entry did not reach the disk: the new file is there to use.
        if (!committed)
            result.error = QStringLiteral("The %1 %2 is written, but its folder could not be written to the disk, so it may not "
                                          "survive a power cut.")
                               .arg(fileKind, QDir::toNativeSeparators(path));
    } catch (const ExportRun::Cancelled&) {
        file.cancelWriting();
        result.cancelled = true;
        result.error = QStringLiteral("The export was cancelled; %1 is as it was before it.").arg(path);
    } catch (const std::exception& e) {
        file.cancelWriting();
        result.error = QStringLiteral("The %1 %2 could not be written: %3").arg(fileKind, path, QString::fromUtf8(e.what()));
    }
    run.finish(result);
    return result;
}

ExportResult ExportGridFile(Session& session, ProgressReporter& progress, bool& running, const QString& title,
                            const QString& fileKind, const std::function<int()>& createCollection, const GridExportCaptions& captions,
                            const std::function<QString()>& pathOf, const std::function<void(DurableSaveFile&, ExportRun&)>& body)
{
    // Held until this function returns, so the flag also covers the messages shown by finish. A
    // refused call did not acquire it, and its destructor leaves the running export's flag set.
    const ExportBusy busy(running);
    if (!busy.acquired())
        return ExportRun::refusedWhileRunning(session, title);
    ExportRun run(session, progress, title);
    ExportResult result;
    qint64 count = 0;
    try {
        count = createCollection();
    } catch (const std::exception& e) {
        result.error = QStringLiteral("The grid could not be read for the export: ") + QString::fromUtf8(e.what());
        run.finish(result);
        return result;
    }
    progress.setThinkingCaption(captions.thinking);
    progress.setTaskCaption(captions.task);
    progress.setTask(QString::number(count) + captions.recordsText);
    progress.setCountCaption(QStringLiteral("Processing Record:"));
    run.begin(count);
    // Also clears a Cancel request left from before this run, so the first step does not ask about
    // it.
    progress.StartTimer();
    progress.yieldIfDue();
    result = WriteExportFile(run, fileKind, pathOf, [&](DurableSaveFile& file) { body(file, run); });
    // Set only now because the assignment above replaces the whole result, and WriteExportFile
    // leaves records at 0. A cancelled or failed export reports 0 even when some rows were
    // stepped.
    result.records = result.completed ? count : 0;
    return result;
}
