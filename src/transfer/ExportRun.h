// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <functional>

class DurableSaveFile;

class ProgressReporter;
class Session;

// How an export ended. A failure or a Cancel leaves the earlier export as it was.
struct ExportResult
{
    bool completed = false;
    bool cancelled = false;
    QString error;   // already told to the user; a completed export's is a warning
    qint64 records = 0;
    QString path;
};

// The progress and Cancel handling that the exports share: the count and bar follow the rows,
// the event loop runs now and then, and a Cancel asks before the export stops.
class ExportRun
{
public:
    // Thrown by step() when the user confirms the Cancel.
    struct Cancelled {};

    ExportRun(Session& session, ProgressReporter& progress, QString title);

    // Sets the bar's range and the count to 0 for a run of rows.
    void begin(qint64 rows);
    // After each row: shows the count now and then, lets events run and polls Cancel.
    void step(qint64 done);
    // Shows the final count.
    void end(qint64 done);
    // Stops the panel; tells the user the error or the Cancel of the result, if any.
    void finish(const ExportResult& result);

    QString title() const { return m_title; }

    // The result of an export asked for while the same exporter is still running one (the first
    // lets events run, so a second click can reach it): refused and told, the running one untouched.
    static ExportResult refusedWhileRunning(Session& session, const QString& title);

private:
    Session& m_session;
    ProgressReporter& m_progress;
    QString m_title;
};

// Marks an exporter busy for the length of one export; the flag is the exporter's own.
class ExportBusy
{
public:
    explicit ExportBusy(bool& running) : m_running(running), m_acquired(!running) { m_running = true; }
    ~ExportBusy()
    {
        if (m_acquired)
            m_running = false;
    }
    ExportBusy(const ExportBusy&) = delete;
    ExportBusy& operator=(const ExportBusy&) = delete;

    // False when another export of the same exporter was already running.
    bool acquired() const { return m_acquired; }

private:
    bool& m_running;
    bool m_acquired;
};

// A call names an export file: throws std::invalid_argument, naming the file kind, for a call that
// is empty or could reach another folder.
void CheckExportFileCall(const QString& call, const QString& fileKind);

// How the progress panel names a grid export: its title, its task caption, and what follows the
// number of records in the task ("N" + recordsText).
struct GridExportCaptions
{
    QString thinking;
    QString task;
    QString recordsText;
};

// The frame of the exports of the log screen's grid: a second export while one runs (running is
// the exporter's own flag) is refused; createCollection fills the exporter's records from the
// grid and gives their count (a grid that cannot be read is told and returned); the panel shows
// the captions and counts the records; then the file is written as WriteExportFile writes it,
// body writing the records and stepping run. records is the count written when completed.
ExportResult ExportGridFile(Session& session, ProgressReporter& progress, bool& running, const QString& title,
                            const QString& fileKind, const std::function<int()>& createCollection, const GridExportCaptions& captions,
                            const std::function<QString()>& pathOf, const std::function<void(DurableSaveFile&, ExportRun&)>& body);

// Writes an export file through a save file: the file pathOf names is replaced only when body
// has written it whole. A failure (pathOf or body throwing) or a confirmed Cancel keeps the
// file before it; either is told through run.finish and returned. fileKind names the file in
// the messages ("ADIF file").
ExportResult WriteExportFile(ExportRun& run, const QString& fileKind, const std::function<QString()>& pathOf,
                             const std::function<void(DurableSaveFile&)>& body);
