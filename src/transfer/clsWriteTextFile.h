// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "transfer/ExportRun.h"

#include <QString>

class ExportTextWriter;
class ProgressReporter;
class QsoGridSource;
class Session;

// The log screen's rows as a fixed-width text file for printing or keeping: "Text File - <call>.txt"
// in the data folder, UTF-8 with CR LF, a header about the user and the export, then one line per
// grid row. A value longer than its field is written whole and pushes the rest of its line on.
class clsWriteTextFile
{
public:
    clsWriteTextFile(Session& session, ProgressReporter& progress);

    // The grid WriteFile reads; not owned.
    const QsoGridSource* LogGrid() const { return m_logGrid; }
    void setLogGrid(const QsoGridSource* grid) { m_logGrid = grid; }
    // Throws std::invalid_argument when the current call cannot name a file.
    QString exportFilePath() const;
    // Writes the file, a line per row of LogGrid as it stands. The description (the log
    // screen's view, one or more lines) follows "Exported Data: ". A failure or a confirmed
    // Cancel keeps the file before it.
    ExportResult WriteFile(const QString& logViewDescription);

    // The two column-heading lines and the underline above the records.
    static const QString HeadingLine1;
    static const QString HeadingLine2;

private:
    void writeRows(ExportTextWriter& out, ExportRun& run) const;

    Session& m_session;
    ProgressReporter& m_progress;
    const QsoGridSource* m_logGrid = nullptr;
    bool m_exporting = false;
};
