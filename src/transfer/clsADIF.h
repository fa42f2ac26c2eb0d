// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "transfer/AdifReader.h"
#include "transfer/clsErrorsImport.h"
#include "transfer/ExportRun.h"
#include "transfer/colRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class ProgressReporter;
class QsoGridSource;
class Session;
class colQSO;
class ExistingQsoKeys;
struct StagedRows;

// The ADIF import: stages a file's records, lets the user mend calls with a "/", gives calls and
// counties their IDs, checks every value, makes the new QSOs with their cards and flag rows and,
// when asked, posts them to the books. Staging is written on its own; everything else is one
// transaction that a failure or a confirmed Cancel rolls back whole.
class clsADIF
{
public:
    struct Result {
        bool completed = false;   // committed
        bool cancelled = false;
        QString error;            // why it was rolled back
        qint64 stagedRows = 0;
        qint64 newQsos = 0;
        int malformedRecords = 0;   // could not be read
        int notConverted = 0;       // read, but not staged
        QString unfinishedRecord;   // call, date and time of a last record the file cut off
        QString errorFile;          // where the error file is
        QString errorFileProblem;   // why the error file was not saved; empty when it was
        bool errorFileInPlace = false; // with a problem: written, but it may not survive a power cut
    };

    clsADIF(Session& session, ProgressReporter& progress);
    ~clsADIF();

    AdifImportSettings& settings() { return m_settings; }
    // New Import: the log is emptied (inside the import's transaction) before the new QSOs go in.
    void setNewImport(bool on) { m_newImport = on; }
    // Phase 2: shows the slash-call fixer; none means calls with a "/" go on as they are.
    void setSlashCallFixer(std::function<void()> fixer) { m_fixer = std::move(fixer); }
    // Runs before each phase from 3 on (tests inject failures here).
    void setBeforePhase(std::function<void(int)> hook) { m_beforePhase = std::move(hook); }
    clsErrorsImport& checker() { return m_checker; }

    // Imports the file at the path; the settings' file name is what the rows record.
    Result Import(const QString& path);

    // The lookup call of a staged call: the longer side of its first "/", the left one on a tie.
    static QString LookupCall(const QString& call);

    QString errorFilePath() const;
    // The box that closes a finished import: what was stored, what was not and where the error
    // file is.
    static QString ClosingMessage(const QString& fileName, const Result& result);

    // ---- Export (clsADIFExport.cpp) ----
    // Writes "ADIF File - <call>.adi" in the data folder: ADIF 3.1 in UTF-8 with CR LF, each
    // length the byte count of its value. The file is replaced only by a finished export; a
    // failure or a confirmed Cancel keeps the one before, is told to the user and returned.
    // The log screen's grid that ExportGrid reads; not owned.
    const QsoGridSource* LogGrid() const { return m_logGrid; }
    void setLogGrid(const QsoGridSource* grid) { m_logGrid = grid; }
    // Throws std::invalid_argument when the current call cannot name a file.
    QString exportFilePath() const;
    // Fills the ADIF record list from LogGrid, each record keyed by its QSO ID text; the count.
    int CreateCollection();
    // The ADIF record list of the last grid export.
    const colRecords& records() const { return m_records; }
    // The rows of LogGrid. The description (the log screen's view, lines joined by CR LF)
    // goes into the header after "Exported Data: ".
    ExportResult ExportGrid(const QString& logViewDescription);
    // Every QSO of the list (the full log, newest first), with the station's name and QRP.
    ExportResult ExportFullLog(const colQSO& qsos, const QString& logViewDescription);

private:
    struct Cancelled {};
    void pollCancel();
    void phase(int number, const QString& task, const QString& countCaption, qint64 rows);
    void DeleteRecords();
    void ConvertIds();
    void CreateQSOMasterFromADIF();
    // Returns the number of cards stored.
    qint64 ConvertQSLData();
    void PostFlags();
    // cardRankedMadeAfter: RankCountiesByCards follows, making the card-ranked books again whole.
    void PostADIFQSOsToBooks(bool cardRankedMadeAfter);
    void RankCountiesByCards();
    ExistingQsoKeys& ExistingKeys();
    // completed: the import's transaction was committed.
    void reloadMemory(bool completed);
    void tellUnresolvedOwnCounties(const std::function<void(const QString&)>& writeError);

    Session& m_session;
    ProgressReporter& m_progress;
    AdifImportSettings m_settings;
    clsErrorsImport m_checker;
    bool m_newImport = false;
    std::function<void()> m_fixer;
    std::function<void(int)> m_beforePhase;
    qint64 m_firstNewQsoId = 1;
    QString m_lastStoredDate; // the log's greatest [Date] before the new QSOs; null: it held none
    qint64 m_newQsos = 0;
    bool m_addedStations = false; // Phase 3 added stations to the directory
    bool m_directoryRead = false; // the posting read the directory with the stations added
    qint64 m_stagedRows = 0; // as Phase 3 finds them
    // The staging rows from Phase 3 until the QSOs are made.
    std::unique_ptr<StagedRows> m_staged;
    // Staging rows (by rowid) whose MY_STATE named another state than their MY_CNTY: that state.
    QHash<qint64, QString> m_otherMyStates;
    // Own counties Phase 5 could not resolve, in the order the rows name them, with their rows.
    struct UnresolvedCounty {
        QString state, county;
        qint64 rows;
    };
    QList<UnresolvedCounty> m_unresolvedMine;

    // Export state.
    const QsoGridSource* m_logGrid = nullptr;
    colRecords m_records;
    bool m_exporting = false; // an export is running: a second one is refused
    std::unique_ptr<ExistingQsoKeys> m_existing; // the duplicate test of Phase 6
};
