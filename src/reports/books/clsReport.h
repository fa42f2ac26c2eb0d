#pragma once
#include "books/BookFilterRules.h"
#include "reports/books/BookTextFile.h"
#include "reports/layouts/ReportDesign.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

class ReportContext;
class ReportPresenter;
class Session;
class SqliteStatement;

// One run of a book report: chooses the book's kind by its name, fills the kind's report table
// under the screen's progress panel (Cancel stops it), and hands the kind's design with its
// captions to the presenter. A new object serves every run.
class clsReport
{
public:
    clsReport(Session& session, ReportPresenter& presenter);

    // Runs one book report to its end. outputMode "Print" previews; netControlDate is read by
    // the net control kind only.
    void PrintBook(ReportContext& context, const QString& bookName, const QString& outputMode, const QString& netControlDate = {});

    // The screen's band and mode choice as a condition on [Band] and [Mode], each part ending in
    // " AND ": the band unless it holds "All"; "Digital (All)" and "Data (All)" leave out AM, FM,
    // SSB and CW; "Phone (All)" takes AM, FM and SSB; a mode without "All" takes that mode.
    SqlCondition SQLBandModeFilter() const;
    static SqlCondition SQLBandModeFilter(const QString& band, const QString& mode);

    // Runs one needs report to its end: the book's needed entries computed afresh from its table,
    // then shown (outputMode "Print") or written to a text file ("Write To File", or "Write To
    // File MIRC Format" for the chat-format file).
    void PrintNeeds(ReportContext& context, const QString& bookName, const QString& outputMode);
    // Chooses the needs kind by the book name and runs it with the output mode.
    void RouteNeedsReport();

    // Leave the needs statement and its bound values; false (after the message) when the book
    // has no table or the state chosen is not one of [States].
    bool BuildPlainNeedsSQL();
    bool BuildCountyListNeedsSQL();
    bool BuildXmittedCountiesNeedsSQL();
    // Fills [Temp - Needs] from the statement, n (7, 4 or 1) entries of one state per row; n = 1
    // writes the chat-format rows "County, ST". True when the table holds the report's rows.
    bool CreateNeedsTempTable(int n);
    // The transmitted counties seven per row, with the screen's band and mode as title suffix.
    bool CreateXmittedCountiesNeedsTempTable();

    // Shows a needs design over its report table with the needs heading.
    void ShowNeedsReport(const QString& designName = QStringLiteral("DRNeeds"));
    void SetNeedsReportCaptions(Report::Design& design);

    // The needs text files in the data folder, from [Temp - Needs] (or [Temp - 5 Star]); false
    // (after a message naming the file) when the file could not be written.
    bool WriteNeedsFile();
    void OpenNeedsTextFile(const QString& suffix);
    void WriteNeedsRows();
    void WriteNeedsChatRows();
    bool Write5StarNeedsFile();
    void Write5StarNeedsRows();
    // Whether the needs report knows the book (the book list marks the others with ">").
    static bool NeedsReportKnows(const QString& bookName);
    // "<call> - Needs - <book>[ - suffix].txt": ":" becomes a blank, "/" a "-".
    static QString NeedsTextFileName(const QString& call, const QString& bookName, const QString& suffix);

    // The dispatcher: runs the kind of the book name.
    void RunBookReport();

    void RunPlainBookReport();
    void RunNamedCountiesBookReport();
    void RunYLOMBookReport();

    // Leave the statement of the kind's rows; false (after the error message) when the book has
    // no table of its own.
    bool BuildPlainBookSQL();
    bool BuildNamedCountiesBookSQL();
    bool BuildYLOMBookSQL();
    // Fills [Temp - Log] from the statement; true when every row was written.
    bool CreateBookTempTable();

    // Shows DRLog over [Temp - Log] with the book's captions.
    void ShowBookReport();
    void SetReportHeaderCaptions(Report::Design& design);
    // The preview window takes the report's heading as its title ("Needs: 15 Meters").
    static void TitleFromHeading(Report::Design& design);
    void SetReportFooterCaptions(Report::Design& design);

    // The book as a text file in the data folder (output mode "Export"): every kind's file
    // follows this frame. ExportBook writes a [Temp - Log] book whole and shows the closing
    // message; false (after a message naming the file) when it could not be written.
    bool ExportBook();
    // Starts the file: its name from the call and the shown book name, and the title lines.
    void OpenBookTextFile();
    void WriteUnderline();
    void WriteDashLine();
    void WriteBookHeading();
    void WriteBookRows();
    // The state of the row about to be written: its name and the state's county count.
    struct StateRow
    {
        QString state;
        qint64 countyCount = 0;
    };
    // Closes the finished state ("Worked" or "Needed" count) and opens the row's state.
    void WriteStateBreak(const QString& word, const StateRow& row);
    // The origin of a county's name, wrapped within 67 characters, then the dash line.
    void WriteEtymology(const QString& etymology);
    void WriteAwardsManagerInformation();
    // Totals, the applicant block and the save; then the closing message, or the failure
    // naming the file. The file's own rows come before it.
    bool CloseBookTextFile();

    // The text file's state while it is written.
    struct TextFileState
    {
        QString fileName;
        BookTextFile file;
        QList<int> tabColumns;
        QString previousState;
        bool firstState = true;
        qint64 workedInState = 0;
        qint64 countyCountOfState = 0;
        qint64 totalWorked = 0;
        qint64 completedInState = 0;
        qint64 totalCompleted = 0;
    };
    const TextFileState& textFile() const { return m_text; }
    TextFileState& textFile() { return m_text; }
    // The file name for call and shown book name: "/", "\\" and control characters become "-".
    static QString BookTextFileName(const QString& call, const QString& shownName);

    QString bookName() const { return m_bookName; }
    QString stateChoice() const { return m_stateChoice; }
    QString outputMode() const { return m_outputMode; }
    QString netControlDate() const { return m_netControlDate; }
    QString titleSuffix() const { return m_titleSuffix; }
    void setTitleSuffix(const QString& suffix) { m_titleSuffix = suffix; }
    QDate startDate() const { return m_startDate; }
    QDate dateOfLastQSO() const { return m_dateOfLastQso; }
    QString statementText() const { return m_statement; }

    // What Write To File says for a book that is printed only (Net Control Time).
    static QString NoTextFileMessage(const QString& bookName);

    static QDate InitialStartDate() { return QDate(3000, 1, 1); }
    static QDate InitialDateOfLastQSO() { return QDate(1900, 1, 1); }

private:
    enum class PlainVariant { Plain, NamedCounties, YLOM };
    void dispatchKind();
    void runKind(PlainVariant variant);
    // The book's table, quoted, after checking that the book is listed and its table exists;
    // empty (after the error message) otherwise.
    QString checkedBookTable();
    void tellBookError();
    void tellNotAvailable();
    void tellNoNeeds();
    // The state chosen as a condition: empty for "All"; nullopt when it is no state of [States].
    std::optional<SqlCondition> needsStateCondition(const QString& column);
    // Closes the needs file: the last state's count, the total and the save with its message.
    bool closeNeedsTextFile(bool withTotals);
    // The packing of [Temp - Needs]: one row of up to seven entries of one state.
    struct NeedsRow
    {
        QString stateId;
        QString state;
        QStringList entries;
        qint64 countyCount = 0;
    };
    void InsertNeedsRow(SqliteStatement& insert, NeedsRow& row);
    bool isBook(const QString& name) const;

    Session& m_session;
    ReportPresenter& m_presenter;
    ReportContext* m_context = nullptr;
    QString m_bookName;
    QString m_bookAsGiven;
    QString m_stateChoice;
    QString m_outputMode;
    QString m_netControlDate;
    QString m_titleSuffix;
    QDate m_startDate = InitialStartDate();
    QDate m_dateOfLastQso = InitialDateOfLastQSO();
    QString m_statement;
    QVariantList m_statementValues;
    TextFileState m_text;
};
