// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "transfer/KwikLogStagedText.h"
#include "transfer/ReportLineSpool.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ProgressReporter;
class Session;
class SqliteStatement;

// The end of a KwikLog conversion, after the files are staged in [Temp - QSOs]: calls and
// counties given their IDs (ConvertCallsAndCounties), book rows tied to the contacts that earned
// them and every QSO numbered (FindDuplicateStateRecords, with the chosen auto fixes), the log
// replaced by the staged QSOs with their problems (CreateQSOMaster), the cards (CreateMRCTables)
// and the Big Rig rows (PostBigRigQSOs), then every book made from the new log (RecreateBooks).
// Run() does all of that in one transaction over the log and the shared database, then writes the
// error files. Values are bound and stored as read; dates are ISO text.
class KwikLogImport
{
public:
    enum Outcome { Done = 1, Stopped = 2, Failed = 3 };

    // The auto-fix choices of the wizard's first page.
    struct AutoFix {
        bool repairBookDates = true; // book rows with a bad date join the call's one contact there
        bool homeCounty = false;     // my unknown county of a fixed contact is the home county
        bool reports = true;         // reports in error or missing: 59 for phone, 599 for CW
        bool netFrequencies = true;  // a frequency that is not a number: the band's net frequency
        bool yearFix = true;         // book dates of 2090 to 2099 are of the 1990s
    };

    // The user's home county as the directory gives it; countyId 0 when it is not found.
    struct HomeCounty {
        qint64 countyId = 0;
        QString county, state;
    };
    static HomeCounty FindHomeCounty(Session& session);

    // The wizard's "Problem Data" boxes.
    struct Counters {
        enum Box { NewCalls, HisCounties, MyCounties, Dates, Times, HisRst, MyRst, Frequencies, Bands, BookQsos, Count };
        std::array<int, Count> values{};
        int& operator[](Box b) { return values[b]; }
        int operator[](Box b) const { return values[b]; }
    };

    struct Result {
        int outcome = Done;
        QString error;         // Stopped or Failed: what the user was told
        qint64 qsos = 0;       // QSOs of the new log
        qint64 skippedRecords = 0;  // QSO-file records not taken (a bad character in a checked field)
        qint64 partRecordFiles = 0; // QSO files ending in bytes that are no whole record
    };

    KwikLogImport(Session& session, ProgressReporter& progress);
    ~KwikLogImport();

    void setAutoFix(const AutoFix& fix) { m_fix = fix; }
    void setHomeCountyID(qint64 id) { m_homeCountyId = id; }
    // Step 07 first deletes the calls the user added to the directory earlier.
    void setDeleteNewCalls(bool on) { m_deleteNewCalls = on; }
    // Told the base name of each step's description ("Step 07 - Convert Calls").
    void setStepShown(std::function<void(const QString&)> f) { m_stepShown = std::move(f); }
    // Told whenever a problem counter changes.
    void setCountersChanged(std::function<void(const Counters&)> f) { m_countersChanged = std::move(f); }
    // Runs before each QSO that Step 12 writes, with its position from 1 (tests inject failures).
    void setBeforeQso(std::function<void(qint64)> f) { m_beforeQso = std::move(f); }
    const Counters& counters() const { return m_counters; }

    // Steps 07 to 13, the Big Rig rows and every book made again as one transaction; on success
    // the error files, then the directory and needs loaded again. A confirmed Cancel or a
    // failure, a book's included, rolls everything back and is told.
    Result Run();
    // The whole conversion of a KwikLog folder: its QSO files and repeats (Steps 04, 05) and
    // its state files (Step 06) staged, then Run(). The error file is begun first, so a run
    // that stops before Step 07 leaves it with its first line only. The error file names every
    // QSO-file record skipped and every file's bytes past its last whole record, and a run that
    // skipped any says how many at its end.
    Result RunFolder(const QString& folder);

    // The steps, each in the caller's transaction; 1 when done, 2 when the user stopped it. The
    // first reads the staging rows and the later ones go on with them as they left them (each
    // writes back what it changed), so the table is changed by nothing else between the steps.
    int ConvertCallsAndCounties();
    int FindDuplicateStateRecords();
    int CreateQSOMaster();
    int CreateMRCTables();
    void PostBigRigQSOs();
    // Step 14: every book the log keeps made from its QSOs as Recalculate makes it, in the
    // caller's transaction; nothing for an empty log.
    int RecreateBooks();
    // The files of a committed run, in the data folder, replaced when they exist.
    void WriteErrorFile(const QString& closingLine = {});
    void WriteBookQsoReport();
    void WriteSortedErrorFile();

    QString errorFilePath() const;
    QString bookQsoReportPath() const;
    QString sortedErrorFilePath() const;

    // The frequency to store of a staged frequency in megahertz: signs dropped, kilohertz
    // without a point divided by 1000, a decimal comma read as a point; nothing when it is not
    // a number.
    static std::optional<double> KwikLogFrequency(const QString& text);
    // The net frequency of a band and mode, or an empty text for a pair that has none.
    static QString NetFrequency(const QString& band, const QString& mode);

    // A staging row as the steps see it (KwikLogImportRow.h).
    struct Staged;

private:
    struct Cancelled {};
    void load();
    void flush();
    // The end of a step that changed rows: written back, unless Run goes on with them in memory.
    void stepWritten();
    // Whether the position is worth showing: the shown percent changed, or it is the last row.
    bool progressDue(qint64 position, qint64 total);
    void poll();
    void show(const QString& step);
    void raise(Counters::Box box, int by = 1);
    void setCounter(Counters::Box box, int value);
    void progressRow(qint64 position, qint64 total, qint64 count);
    bool isMasterGoldStation(const QString& date, qint64 callId);
    void applyAutoFixes();
    QString userCall() const;
    QVariant CheckTempQSORecord(const Staged& row, const QString& field);
    QVariant checkField(const Staged& row, int field);
    // A problem's type and data as Step 12 binds and keeps them, made once however many rows
    // have the problem.
    struct ProblemText {
        QString type, data;
        QByteArray typeUtf8, dataUtf8;
        KwikLogStagedText keptType, keptData;
    };
    // A field checked from one staged text: its value and the problem it has, if any, the same
    // for every row that holds the text.
    struct CheckedText {
        QVariant value;
        QByteArray utf8;               // the value's text as bound, when it is a text
        const char* problem = nullptr; // the problem's type
        QString data;
        int box = -1;                  // the counter the problem raises, or none
        KwikLogStagedText kept; // the value's text as Run keeps it, when it is kept
        // The problem's texts made once for every row that has it (Step 12), or none.
        std::optional<ProblemText> made;
    };
    ProblemText makeProblemText(const QString& type, const QString& data);
    // A row's source (its book, or its QSO file) as bound and kept, made once per text.
    struct SourceText {
        QByteArray utf8;
        KwikLogStagedText kept;
    };
    const SourceText& sourceOf(const QString& source);
    QHash<const QString*, SourceText> m_sources; // by the staged text's address, while Step 12 runs
    void addProblem(const Staged& row, const ProblemText& problem);
    CheckedText checkText(const Staged& row, int field) const;
    static const KwikLogStagedText* checkedFrom(const Staged& row, int field);
    const CheckedText& reportChecked(const Staged& row, const CheckedText& checked);
    void AddQSOProblem(const Staged& row, const QString& type, const QString& data);

    Session& m_session;
    ProgressReporter& m_progress;
    AutoFix m_fix;
    qint64 m_homeCountyId = 0;
    bool m_deleteNewCalls = false;
    std::function<void(const QString&)> m_stepShown;
    std::function<void(const Counters&)> m_countersChanged;
    std::function<void(qint64)> m_beforeQso;
    Counters m_counters;

    std::vector<Staged> m_rows;
    KwikLogStagedText::Pool m_texts; // the texts m_rows point to
    bool m_loaded = false;      // m_rows holds the staging table as the steps leave it
    bool m_inRun = false;       // Run keeps what the steps change in memory: the staging table is not written back
    qint64 m_shownPercent = -1;
    SqliteStatement* m_addProblem = nullptr; // Step 12's insert of a problem while it runs
    // Step 12's problems waiting to go in together, in their order; m_addProblems inserts a
    // whole batch of them with one statement.
    struct PendingProblem {
        qint64 qsoId;
        QByteArray type, data, source;
    };
    std::vector<PendingProblem> m_pendingProblems;
    SqliteStatement* m_addProblems = nullptr;
    void flushProblems();
    ReportLineSpool m_errorLines; // Step 12's lines of the error file
    // In a run, Step 12's lines go straight into the error file being written (its first line
    // before them), which WriteErrorFile finishes and puts in place once the new log is
    // committed; elsewhere, or when it cannot be begun, they wait in m_errorLines.
    class ReportFile;
    std::unique_ptr<ReportFile> m_errorDraft;
    bool m_draftErrorFile = false; // Run has Step 12 begin the error file
    bool m_errorLinesBegun = false;
    void addErrorLine(const QString& line);
    void clearErrorLines();
    QStringList m_skippedStates;  // Step 06's state files not read, "state: why", for the error file
    ReportLineSpool m_skippedRecords; // Step 04's QSO-file records and file ends not read, for the error file
    qint64 m_skippedRecordCount = 0;
    qint64 m_partRecordFiles = 0;
    QByteArray m_bookQsoLines;    // the book-created QSOs' report in UTF-8 with CR LF, empty when none
    // Step 12's QSOs as it stored them, by QSO ID: their dates for the cards, and with its
    // problems (kept when Run has it keep them) the sorted error file's lines, so that file is
    // not read back from the tables just written. Their texts are in m_keptTexts.
    struct KeptProblem {
        qint64 qsoId;
        KwikLogStagedText type, data, source;
    };
    struct KeptQso {
        KwikLogStagedText call, date;
        qint64 countyId = 0;
        bool stored = false;
    };
    bool m_keepStored = false; // Step 12 keeps its problems too (set by Run)
    // In blocks: their number is not known ahead, and a list grown by doubling would hold twice
    // their memory at its peak.
    std::deque<KeptProblem> m_keptProblems;
    std::vector<KeptQso> m_keptQsos; // by QSO ID
    KwikLogStagedText::Pool m_keptTexts;
    void dropKept();
    // The sorted error file's problems with their QSOs' call, date and county, from the tables
    // or from what Step 12 kept; written by writeSortedErrorFile.
    struct SortedProblem;
    void writeSortedErrorFile(std::vector<SortedProblem>& problems);
    qint64 m_qsoCount = 0;           // QSOs of the new log
    QHash<QString, bool> m_masterGold;
};
