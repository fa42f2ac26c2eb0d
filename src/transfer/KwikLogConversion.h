// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class ProgressReporter;
class ReportLineSpool;
class Session;

// The first steps of a KwikLog conversion: every QSO file of a KwikLog folder into the staging
// table [Temp - QSOs] (ConvertQSOFiles), the repeats among those contacts marked
// (FindDuplicateQSORecords), and the award credits of the state (book) files added as book rows
// (ConvertStateFiles and its five layouts). The wizard that runs them hands over the folder and
// its auto-fix choice and reads back the running Record ID and book-row count. Files are read a
// block of records at a time; each step writes in one transaction, its rows a batch to a
// statement, and a Cancel the user confirms keeps what the step wrote so far. Nothing but
// [Temp - QSOs] changes.
class KwikLogConversion
{
public:
    enum Outcome { Done = 1, Stopped = 2, Failed = 3 };

    struct StepResult {
        int outcome = Done;
        qint64 rows = 0;          // rows written, or for FindDuplicateQSORecords repeats marked
        QStringList converted;    // the QSO files read, or the states whose book rows were written
        QStringList emptyStates;  // state files missing or without a whole record: skipped
        QStringList skipped;      // for the report: each of those as "state: why"
        qint64 recordLength = 0;  // ConvertStateFiles: the record size found from "AK"
        qint64 skippedRecords = 0;   // ConvertQSOFiles: records refused for a bad character
        qint64 partRecordFiles = 0;  // ConvertQSOFiles: files ending in bytes that are no whole record
        QString error;            // Failed: what went wrong (already told); the step wrote nothing
    };

    KwikLogConversion(Session& session, ProgressReporter& progress, QString folder);
    ~KwikLogConversion();
    KwikLogConversion(const KwikLogConversion&) = delete;
    KwikLogConversion& operator=(const KwikLogConversion&) = delete;

    // Where ConvertQSOFiles names each record it skips and each file's bytes past its last whole
    // record; none names nothing (the counts are kept all the same).
    void setSkippedLines(ReportLineSpool* lines) { m_skippedLines = lines; }
    // "Change Years of 2090 thru 2099 to 1990 thru 1999." of the wizard's auto-fix choices.
    void setYearFix(bool on) { m_yearFix = on; }
    // The last Record ID used: ConvertQSOFiles starts from 0, ConvertStateFiles from the largest
    // in the table.
    qint64 recordId() const { return m_recordId; }
    void setRecordId(qint64 id) { m_recordId = id; }
    // Book rows written since the wizard opened (shown as the state step's count).
    qint64 bookRows() const { return m_bookRows; }
    void setBookRows(qint64 rows) { m_bookRows = rows; }

    // The QSO files of the folder ("*.qso" and "*.log" in either case), by name.
    static QStringList QsoFiles(const QString& folder);
    // The path of the state's book file (named by its code, in either case), or empty.
    static QString StateFile(const QString& folder, const QString& state);
    // The states whose book files a conversion reads: [States] without "DX" and "XX".
    static QStringList StateList(Session& session);
    // The record size of the state files: the length of "AK" divided by 4, a half going to the
    // even neighbour; 0 without the file.
    static qint64 RecordLength(const QString& folder);

    // Step 04: empties [Temp - QSOs] and writes a row for every valid record of every QSO file;
    // the records skipped and the bytes past a file's last whole record are counted and named.
    StepResult ConvertQSOFiles();
    // Step 05: marks [Duplicate Record] on every row that repeats the date, call, both states
    // and counties, mode and time of a row with a lower Record ID (case and blanks aside).
    StepResult FindDuplicateQSORecords();
    // Step 06: reads the record size and converts the states' files with the layout of that
    // size; any other size is told ("Incorrect length for the State File AK: " and the size)
    // and fails the step without writing.
    qint64 GetStateFileRecordLength() const { return RecordLength(m_folder); }
    StepResult ConvertStateFiles(const QStringList& states);
    StepResult ConvertStateFiles40(const QStringList& states) { return convertStates(states, 40); }
    StepResult ConvertStateFiles328(const QStringList& states) { return convertStates(states, 328); }
    StepResult ConvertStateFiles397(const QStringList& states) { return convertStates(states, 397); }
    StepResult ConvertStateFiles479(const QStringList& states) { return convertStates(states, 479); }
    StepResult ConvertStateFiles584(const QStringList& states) { return convertStates(states, 584); }

    // The staging rows as Step 05 compares them (used inside the conversion only).
    struct StagedKeys;
    // The largest Record ID of the staging table as a step left it (used inside the conversion
    // only).
    struct LargestRecordId;

private:
    StepResult convertStates(const QStringList& states, int layout);
    bool stopped();
    void fail(StepResult& result, const QString& error);
    int runYear() const;
    QString userCall() const;

    Session& m_session;
    ProgressReporter& m_progress;
    QString m_folder;
    bool m_yearFix = false;
    qint64 m_recordId = 0;
    qint64 m_bookRows = 0;
    ReportLineSpool* m_skippedLines = nullptr;
    // The keys Step 05 compares, of the rows ConvertQSOFiles staged, while the table is as it
    // left it: Step 05 then need not read them back.
    std::unique_ptr<StagedKeys> m_stagedKeys;
    // The largest Record ID of the table while it is as Step 04 or Step 05 left it: Step 06 then
    // need not read the table for it.
    std::unique_ptr<LargestRecordId> m_largestRecordId;
};
