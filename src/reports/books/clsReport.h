// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookCatalogue.h"
#include "books/BookFilterRules.h"
#include "reports/books/BookTextFile.h"
#include "reports/layouts/ReportDesign.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class RecordSet;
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

    // USA-PA and 5 Band: every county with an empty slot, its entry the county's name and the
    // labels of its empty slots ("Adams (A N W)"), packed n to a row of [Temp - Needs].
    bool BuildUSAPANeedsSQL();
    bool Build5BandNeedsSQL();
    bool CreateUSAPANeedsTempTable(int n);
    bool Create5BandNeedsTempTable(int n);
    // The star and mode books: one row per needed county with the call and date (5 Mode: the
    // mode too) of every slot filled before the first empty one; a slot whose QSO is gone shows
    // blank. 5 Star and BINGO - Cinco fill [Temp - 5 Star] with the stars still needed.
    bool Build5StarNeedsSQL();
    bool BuildBingoCincoNeedsSQL();
    bool Build5ModeNeedsSQL();
    bool BuildStarXXNeedsSQL();
    bool Create5StarNeedsTempTable();
    bool Create5ModeNeedsTempTable();
    bool CreateStarXXNeedsTempTable();
    // Polaris and Gemini: the holders of the book's award not worked yet, grouped by the first
    // character of the call, n (7, 4 or 1) entries to a row of [Temp - Needs].
    bool BuildPolarisOrGeminiNeedsSQL();
    bool CreatePolarisOrGeminiNeedsTempTable(int n);

    // The multi-book cross-reference: every county of the state ("All" for every state) that one
    // of the picked books (2 to 10, in list order) still needs, one row of
    // [Temp - Needs - Cross Reference] with what each book needs. Each book is read once. False
    // when a book cannot be read (after the message) or the user cancelled (the rows so far kept).
    bool CreateNeedsCrossReferenceTempTable(ReportContext& context, const QString& state, const QStringList& books);
    // What picked book n (from 1) still needs in the county in hand; sets the needed mark when
    // it needs anything.
    QString GetCrossReferenceNeed(int bookNumber);
    // Shows DRNeedsMulti over the table, its columns headed with the picked books' names.
    void ShowNeedsMultiBookReport(const QString& mode, const QStringList& books);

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

    // Test Mode: the book drawn on the context's printer with the screen's applicant fields.
    void PrintOnPrinter();

    // The dispatcher: runs the kind of the book name.
    void RunBookReport();

    void RunPlainBookReport();
    void RunNamedCountiesBookReport();
    void RunYLOMBookReport();
    // The books of several QSO slots per county: each lists its completed counties with the
    // call and date of every slot's QSO (a self credit names its QSO; an empty slot is blank).
    void Run5StarBookReport();
    void RunBingoCincoBookReport();
    void Run5BandBookReport();
    void Run5ModeBookReport();
    void RunStarXXBookReport();
    void RunUSAPABookReport();
    // The books of their own: County Challenge counts the bands of every county straight from
    // the log; the transmitted-county books list the user's own counties; Polaris and Gemini a
    // worked holder per certificate; Net Control Time the net days with their runs.
    void RunCountyChallengeBookReport();
    void RunXmittedCountiesMGBookReport();
    void RunXmittedCountiesRASBookReport();
    void RunXmittedCountiesMDBookReport();
    void RunXmittedCountiesDDBookReport();
    void RunPolarisGeminiBookReport();
    void RunNetControlTimeBookReport();

    // Leave the statement of the kind's rows; false (after the error message) when the book has
    // no table of its own.
    bool BuildPlainBookSQL();
    bool BuildNamedCountiesBookSQL();
    bool BuildYLOMBookSQL();
    // Fills [Temp - Log] from the statement; true when every row was written.
    bool CreateBookTempTable();

    // The slot books' statements: a county is listed when its last slot names a QSO of the log
    // (5 Band and USA-PA: when every slot does). False (after the error message) when the book
    // has no table of its own.
    bool Build5StarBookSQL();
    bool BuildBingoCincoBookSQL();
    bool Build5BandBookSQL();
    bool Build5ModeBookSQL();
    bool BuildStarXXBookSQL();
    bool BuildUSAPABookSQL();
    // Fill the kind's report table from the statement as CreateBookTempTable does; the start
    // date and the date of last QSO span every date listed. True when every row was written.
    bool Create5StarTempTable(); // 5 Star and BINGO - Cinco
    bool Create5BandTempTable();
    bool Create5ModeTempTable();
    bool CreateStarXXTempTable();
    bool CreateUSAPATempTable();

    // The statements of the books of their own; false (after the message) when the book has no
    // table or, for the transmitted counties of a state, the state is none of [States].
    bool BuildCountyChallengeSQL();
    bool BuildXmittedCountiesMGBookSQL();
    bool BuildXmittedCountiesRASBookSQL();
    bool BuildXmittedCountiesMDBookSQL();
    bool BuildXmittedCountiesDDBookSQL();
    bool BuildPolarisGeminiBookSQL();
    bool BuildNetControlTimeSQL();
    // Each reads its statement once, keeps its counts in memory and writes one row per county,
    // certificate or run under the progress panel. True when the table holds the report's rows.
    bool CreateCountyChallengeTempTable();
    bool CreateBookTempTableXmittedCountiesMG();
    bool CreateBookTempTableXmittedCountiesRanAllState();
    // MD and DD: a county's QSOs band by band in rows of three, a separator row before every
    // county but the first, "Complete" on the row at which two full rows hold a holder.
    bool CreateXmittedCountiesMDTempTable();
    bool CreatePolarisGeminiTempTable();
    bool CreateNetControlTempTable();
    void ShowCountyChallengeReport();
    void ShowXmittedCountiesMDReport(); // MD and DD
    void ShowPolarisGeminiReport();
    void ShowNetControlTimeReport();
    void SetNetControlReportFooterCaptions(Report::Design& design);
    bool ExportCountyChallengeBook();
    bool ExportXmittedCountiesMDBook(); // MD and DD
    bool ExportPolarisGeminiBook();
    void WriteCountyChallengeHeading();
    void WriteCountyChallengeRows();
    void WriteXmittedCountiesHeading();
    void WriteXmittedCountiesRows();
    void WritePolarisGeminiHeading();
    void WritePolarisGeminiRows();
    // A time of day as "HH:MM"; a frequency with three decimals.
    static QString TimeText(const QVariant& value);
    static QString FrequencyText(const QVariant& value);
    // A net time "HH:MM:SS" in hours.
    static double NetHours(const QString& netTime);
    // The slot books' designs over their report tables (DRLog5Star serves 5 Star, BINGO - Cinco
    // and 5 Band); the Star XX report is titled as completed.
    void Show5StarReport();
    void Show5ModeReport();
    void ShowStarXXReport();
    void ShowUSAPAReport();
    // The slot books' text files on the frame of ExportBook; false (after a message) when the
    // file could not be written. Export5StarBook serves 5 Star, BINGO - Cinco and 5 Band.
    bool Export5StarBook();
    bool Export5ModeBook();
    bool ExportStarXXBook();
    bool ExportUSAPABook();
    void Write5StarHeading();
    void WriteBingoCincoHeading();
    void Write5BandHeading();
    void Write5ModeHeading();
    void WriteStarXXHeading();
    void WriteUSAPAHeading();
    void Write5StarRows();
    void Write5ModeRows();
    void WriteStarXXRows();
    void WriteUSAPARows();
    // A QSO's mode as the reports show it: every PSK variant "PSK", every MFSK variant "MFSK".
    static QString ShownMode(const QString& mode);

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
    // What the printed title adds after the book's name where a kind supplies it (Star XX).
    QString extraTitle() const { return m_extraTitle; }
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
    // Runs a kind: its statement, its fill, then its design ("Print") or its file ("Export";
    // none for a kind without a file).
    void runOwnKind(bool (clsReport::*build)(), bool (clsReport::*fill)(), void (clsReport::*show)(), bool (clsReport::*write)());
    void dispatchKind();
    void runKind(PlainVariant variant);
    // The slot books: which report table a kind fills and how its counties complete.
    enum class SlotKind { FiveStar, FiveBand, FiveMode, StarXX, UsaPa };
    struct SlotShape;
    struct SlotFields;
    static const SlotShape& slotShape(SlotKind kind);
    void runSlotKind(SlotKind kind);
    bool buildSlotBookSQL(SlotKind kind);
    bool createSlotTempTable(SlotKind kind);
    // The two halves every report table fill shares. openFill runs the statement and sets the
    // progress panel; false (after the message) when it failed or found nothing. writeFill
    // empties the table (quoted) and inserts rowCount rows, rowValues giving a row's values and
    // its state, under the panel and as one unit of work; false (after the message) on an
    // error or when the user pressed Cancel (the rows so far kept).
    bool openFill(RecordSet& rs, const QString& countCaption, const QString& emptyMessage = {});
    // What a fill says when it is cancelled and when it is done: the book reports' words, or the
    // needs reports' ("User canceled needs report: '", "Creating Needs Report - Please Wait").
    struct FillTexts
    {
        QString cancelled = QStringLiteral("User canceled report: '");
        QString finishing = QStringLiteral("Creating Report - Please Wait");
    };
    static FillTexts BookFillTexts();
    static FillTexts NeedsFillTexts();
    bool writeFill(const QString& table, const QString& insertSql, int rowCount,
                   const std::function<QString(int row, QVariantList& values)>& rowValues, const FillTexts& texts = BookFillTexts());
    // The start of a needs fill: the statement run, the no-needs message when it found nothing,
    // the progress panel set. False when there is nothing to write.
    bool openNeedsFill(RecordSet& rs, const QString& countCaption);
    // One entry of [Temp - Needs] with its group: a state (a holder's first letter) and its
    // county count, and what the progress panel shows while it is written.
    struct NeedsEntry
    {
        QString stateId;
        QString state;
        QString entry;
        qint64 countyCount = 0;
        QString task;
    };
    // Packs the records' entries n to a row, a new group a new row; n = 1 writes each entry as a
    // chat-format row. Empties [Temp - Needs] first; true when every record was written.
    bool packNeeds(int n, const RecordSet& rs, const std::function<NeedsEntry(const QVector<QVariant>& record)>& entryOf);
    // The needed counties of the book's slots (5 Band, USA-PA, the star and mode books) with
    // every slot as [Slot n] and, with qsos, its QSO's [Call n], [Date n] and [Mode n].
    bool buildSlotNeedsSQL(bool qsos);
    bool createSlotLabelNeedsTempTable(int n, const QStringList& labels);
    bool createSlotNeedsTempTable(SlotKind kind);
    // Where a needs statement's county columns are: [State ID], [State], [County], [County Count].
    struct CountyColumns
    {
        int stateId = -1;
        int state = -1;
        int county = -1;
        int countyCount = -1;
    };
    static CountyColumns CountyColumnsOf(const RecordSet& rs);
    // The county's entry of [Temp - Needs] under its state.
    static NeedsEntry CountyNeedsEntry(const QVector<QVariant>& record, const CountyColumns& columns, const QString& entry);
    // One row a fill writes: its values in the order of the columns, and the progress task.
    struct FillRow
    {
        QVariantList values;
        QString task;
    };
    // Empties table and writes rows into columns under the panel, as writeFill does.
    bool writeRows(const QString& table, const QStringList& columns, const QList<FillRow>& rows);
    static QString InsertStatement(const QString& table, const QStringList& columns);
    // True (after the message, the timer stopped) when the user pressed Cancel.
    bool cancelled(const FillTexts& texts = BookFillTexts());
    // Widens the start date and the date of last QSO to a listed QSO's date.
    void takeDate(const QDate& date);
    // Shows a book design over its command's rows with the run's captions, after removing the
    // export formats given and letting prepare set what the kind changes.
    void presentBookDesign(Report::Design design, const QStringList& removedFormats,
                           const std::function<void(Report::Design&)>& prepare = {});
    // The export formats most designs give up before a preview: only plain text is left.
    static const QStringList& HtmlAndUnicodeFormats();
    // Writes a whole book text file: title, heading, rows, totals and the closing message.
    bool exportBookFile(void (clsReport::*heading)(), void (clsReport::*rows)());
    // The rows of a slot kind's report table, state by state; writeCounty writes one county.
    void writeSlotRows(SlotKind kind, const std::function<void(const QVector<QVariant>& row, const SlotFields& fields)>& writeCounty);
    // A county's lines: its name and calls, its dates, (5 Mode) its modes, and an empty line.
    void writeSlotCounty(const QVector<QVariant>& row, const SlotFields& fields, int slotCount, bool emptyLineAfter);
    // One line of the heading: first at column 1, then items at the tab columns.
    void writeHeadingLine(const QString& first, const QStringList& items);
    // The values of one kind of column (calls, dates or modes) of slots from..to at the tab
    // columns; an empty slot leaves its column blank.
    void writeSlotValues(const QVector<QVariant>& row, const QList<int>& columns, int from, int to, bool dates);
    // A date of a report table (ISO) in the short date format; other text as it stands.
    QString storedDateText(const QVariant& stored) const;
    static QDate StoredDate(const QVariant& value);
    // The book's table, quoted, after checking that the book is listed and its table exists;
    // empty (after the error message) otherwise.
    QString checkedBookTable();
    QString checkedBookTable(const QString& bookName);
    // The award date after which a transmitted-county state (or "All") counts again.
    QDate lastRanAllStateAwardDate(const QString& state);
    void tellBookError();
    // The applicant's name, address and contacts in a report footer.
    void setApplicantAddress(Report::Design& design);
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
    // Hands the design that prepare makes, titled by its heading, with its command's rows to the
    // presenter; a failure is told, not thrown.
    void presentNeedsDesign(const std::function<Report::Design()>& prepare);

    // A picked book of the cross-reference, read once: its rule and each county's slots.
    struct CrossReferenceBook
    {
        const BookCatalogue::Book* book = nullptr;
        QHash<qint64, QList<bool>> counties;
        QStringList labels;
    };
    QList<CrossReferenceBook> m_crossBooks;
    qint64 m_countyInHand = 0;
    bool m_needed = false;

    Session& m_session;
    ReportPresenter& m_presenter;
    ReportContext* m_context = nullptr;
    QString m_bookName;
    QString m_bookAsGiven;
    QString m_stateChoice;
    QString m_outputMode;
    QString m_netControlDate;
    QString m_titleSuffix;
    QString m_extraTitle;
    QDate m_startDate = InitialStartDate();
    QDate m_dateOfLastQso = InitialDateOfLastQSO();
    QString m_statement;
    QVariantList m_statementValues;
    TextFileState m_text;
};
