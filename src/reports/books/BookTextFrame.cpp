// SPDX-License-Identifier: GPL-3.0-or-later
// The written frame of the book reports: a fixed-column text file in the data folder with the
// title, the state breaks, the totals and the applicant block, and the rows of [Temp - Log].
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/clsCountyHunter.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"

#include <QDate>
#include <QDir>

namespace {

// Writes a book as a text file from the rows of [Temp - Log]. ExportBook names a heading writer
// and a row writer; exportBookFile opens the text, runs both and has CloseBookTextFile add the
// totals and the applicant block and save it. The steps share m_text, which holds the lines, the
// state being counted and the running totals, so the open step must come first.
constexpr int EtymologyWidth = 67;
constexpr int ValueColumn = 35;

} // namespace

QString clsReport::storedDateText(const QVariant& stored) const
{
    // The report tables keep ISO dates; the files show them in the short date format.
    const QDate date = StoredDate(stored);
    // A value that does not read as a date is written as it is stored rather than left out.
    return date.isValid() ? ShortDateText(date, m_session.commonValues().shortDateFormat) : stored.toString();
}

// The trim comes after the extension is added, so it removes blanks before the name but not those
// between the name and ".txt".
QString clsReport::BookTextFileName(const QString& call, const QString& shownName)
{
    // " 20 Meters" is written to "<call> - 20 Meters.txt".
    QString name = call + QStringLiteral(" - ") + (shownName + QStringLiteral(".txt")).trimmed();
    // The name comes from data: it must stay one file name inside the data folder.
    for (QChar& c : name) {
        // A slash would turn the name into a path once it is joined to the folder. Characters are
        // swapped one for one, so "A/B" becomes "A-B".
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    }
    return name;
}

void clsReport::OpenBookTextFile()
{
    // A fresh state drops the lines and sums of an earlier export; the totals are only added to
    // later on, so they depend on this.
    m_text = TextFileState{};
    const QString shownName = m_bookName + m_titleSuffix;
    m_text.fileName = BookTextFileName(m_session.currentCall(), shownName);
    m_text.file.centred(QStringLiteral("Book: ") + shownName);
    m_text.file.centred(m_session.currentCall() + QStringLiteral(" ") +
                        ShortDateText(m_session.clock().nowLocal().date(), m_session.commonValues().shortDateFormat));
}

void clsReport::WriteUnderline() { m_text.file.underline(); }

void clsReport::WriteDashLine() { m_text.file.dashLine(); }

void clsReport::WriteBookHeading()
{
    struct Heading
    {
        int column;
        const char* text;
    };
    // The first column's heading starts the line; each other sets its tab column.
    const auto headings = [this](std::initializer_list<Heading> items) {
        m_text.tabColumns.clear();
        for (const Heading& h : items) {
            // Column 1 is where a line starts anyway and is not kept as a tab; for USA - CA the
            // list becomes 18, 25, 40, 49, 54, 64.
            if (h.column > 1)
                m_text.tabColumns << h.column;
            m_text.file.tab(h.column).put(QLatin1String(h.text));
        }
        m_text.file.endLine();
    };
    WriteUnderline();
    if (isBook(QStringLiteral("USA - CA"))) {
        // These columns are repeated as tab positions in WriteBookRows, so a column moved here
        // must be moved there too.
        headings({{1, "County"}, {18, "Call"}, {25, "His City"}, {40, "Date"}, {49, "Band"}, {54, "Mode"}, {64, "MRC Status"}});
        m_text.file.line(QStringLiteral("An '*' in front of His City indicates that he was fixed "));
        m_text.file.line(QStringLiteral("and his Home County did not match His county"));
    } else {
        headings({{1, "County"}, {21, "Call(s)"}, {37, "Date"}, {48, "Band"}, {53, "Mode"}, {63, "Oper"}});
        // A second heading line, so that the last column reads "Oper" over "His".
        m_text.file.tab(63).line(QStringLiteral("His"));
    }
    WriteUnderline();
}

void clsReport::WriteBookRows()
{
    BookTextFile& f = m_text.file;
    const bool usaCa = isBook(QStringLiteral("USA - CA"));
    const bool named = isBook(QStringLiteral("Native American Counties")) || isBook(QStringLiteral("US Presidents Counties"));

    // A state break is found by comparing neighbouring rows, so the rows of a state must lie
    // together; NOCASE agrees with the comparison in the loop. The rowid settles the order of rows
    // with the same county.
    const RecordSet rs = m_session.logDb().query(
        QStringLiteral("SELECT * FROM [Temp - Log] ORDER BY [State] COLLATE NOCASE, [County] COLLATE NOCASE, rowid"));
    const int state = rs.fieldIndex(QStringLiteral("State"));
    const int county = rs.fieldIndex(QStringLiteral("County"));
    const int call = rs.fieldIndex(QStringLiteral("Call"));
    const int city = rs.fieldIndex(QStringLiteral("City"));
    const int date = rs.fieldIndex(QStringLiteral("Date"));
    const int band = rs.fieldIndex(QStringLiteral("Band"));
    const int mode = rs.fieldIndex(QStringLiteral("Mode"));
    const int confirmed = rs.fieldIndex(QStringLiteral("Confirmed"));
    const int operation = rs.fieldIndex(QStringLiteral("Operation - His"));
    const int etymology = rs.fieldIndex(QStringLiteral("Etymology"));
    const int countyCount = rs.fieldIndex(QStringLiteral("County Count"));
    const int countyCountX = rs.fieldIndex(QStringLiteral("County Count X"));

    // Only the values for following the states are set here; workedInState and the two totals
    // carry on from the state OpenBookTextFile made.
    m_text.previousState.clear();
    m_text.countyCountOfState = 0;
    m_text.firstState = true;
    m_text.completedInState = 0;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        const auto text = [&row](int i) { return row.at(i).toString(); };
        const QString rowState = text(state);
        const qint64 rowCount = row.at(countyCount).toLongLong();
        // The break comes before the row is written or counted, so it still sees the finished
        // state's sums. The new state's name and county count go along in the StateRow.
        if (rowState.compare(m_text.previousState, Qt::CaseInsensitive) != 0)
            WriteStateBreak(QStringLiteral("Worked"), StateRow{rowState, rowCount});

        if (usaCa) {
            f.put(text(county));
            f.tab(18).put(text(call));
            f.tab(25).put(text(city));
            f.tab(40).put(storedDateText(row.at(date)));
            f.tab(49).put(text(band));
            f.tab(54).put(text(mode));
            f.tab(64).line(text(confirmed));
            // An R anywhere in the text, in either case, counts the row as completed; this goes by
            // rows and not by County Count X.
            if (text(confirmed).contains(QLatin1Char('R'), Qt::CaseInsensitive))
                ++m_text.completedInState;
        } else {
            f.put(text(county));
            f.tab(21).put(text(call));
            f.tab(37).put(storedDateText(row.at(date)));
            f.tab(48).put(text(band));
            f.tab(53).put(text(mode));
            if (named) {
                // The operation column is left out for these books, because the etymology follows
                // on lines of its own.
                f.endLine();
                WriteEtymology(text(etymology));
            } else {
                f.tab(63).line(text(operation));
            }
        }
        // County Count X decides what a row adds: values of 1, 0 and 1 list three rows but count
        // 2.
        const qint64 counted = row.at(countyCountX).toLongLong();
        m_text.workedInState += counted;
        m_text.totalWorked += counted;
        // Kept until the next break, which names the state just finished and looks at its county
        // count.
        m_text.previousState = rowState;
        m_text.countyCountOfState = rowCount;
    }
    // No break follows the last state, so its completed count is added and its worked count
    // written here.
    m_text.totalCompleted += m_text.completedInState;
    WriteUnderline();
    f.centred(m_text.previousState + QStringLiteral(" Worked Count = ") + QString::number(m_text.workedInState));
    WriteUnderline();
}

void clsReport::WriteStateBreak(const QString& word, const StateRow& row)
{
    BookTextFile& f = m_text.file;
    // Before the first state there is nothing to close, so only its heading is written and the
    // sums stay untouched.
    if (m_text.firstState) {
        f.centred(row.state + QStringLiteral(" County Count = ") + QString::number(row.countyCount));
        m_text.firstState = false;
        WriteUnderline();
        return;
    }
    WriteUnderline();
    // The closing lines take the finished state from m_text; the heading further down takes the
    // new one from row.
    f.centred(m_text.previousState + QStringLiteral(" ") + word + QStringLiteral(" Count = ") + QString::number(m_text.workedInState));
    if (isBook(QStringLiteral("USA - CA")) && m_text.countyCountOfState != 0)
        f.centred(m_text.previousState + QStringLiteral(" Completed Count = ") + QString::number(m_text.completedInState));
    WriteUnderline();
    f.line();
    f.centred(row.state + QStringLiteral(" Count = ") + QString::number(row.countyCount));
    WriteUnderline();
    m_text.workedInState = 0;
    // The worked total grows row by row, but the completed total grows state by state, so this
    // must come before the reset. With 3 and then 2 completed, 3 are added here and the last 2 at
    // the end of WriteBookRows.
    m_text.totalCompleted += m_text.completedInState;
    m_text.completedInState = 0;
}

void clsReport::WriteEtymology(const QString& etymology)
{
    QString rest = etymology.trimmed();
    // A text of exactly 67 characters is not broken.
    while (rest.size() > EtymologyWidth) {
        // Broken after the last blank within the next 67 characters; a run without one is
        // written whole.
        const qsizetype blank = rest.left(EtymologyWidth).lastIndexOf(QLatin1Char(' '));
        if (blank < 0)
            break;
        // The blank stays at the end of the written line, so the rest starts with the next word: a
        // blank at index 60 writes 61 characters. Each pass takes at least one character, so the
        // loop ends.
        m_text.file.line(rest.left(blank + 1));
        rest = rest.mid(blank + 1);
    }
    // An empty etymology still gives an empty line and the dash line, so the rows stay separated
    // in the same way.
    m_text.file.line(rest);
    WriteDashLine();
}

void clsReport::WriteAwardsManagerInformation()
{
    BookTextFile& f = m_text.file;
    f.centred(QStringLiteral("Information For The Awards Manager"));
    f.line();
    const clsCountyHunter& me = CountyHunterDirectory::of(m_session).own();
    const QString format = m_session.commonValues().shortDateFormat;
    // Handles a missing context in one place: the plaque, endorsement, band and mode lines keep
    // their labels and get empty values.
    const auto value = [this](QString (ReportContext::*read)() const) { return m_context ? (m_context->*read)() : QString(); };
    const QList<std::pair<QString, QString>> block = {
        {QStringLiteral("Name: "), me.FirstName() + QStringLiteral(" ") + me.LastName()},
        {QStringLiteral("Address: "), me.Address()},
        {QStringLiteral("City: "), me.City()},
        {QStringLiteral("State: "), me.State()},
        {QStringLiteral("Zip Code: "), me.ZipCode()},
        {QStringLiteral("Telephone Number: "), me.PhoneNumber()},
        {QStringLiteral("Email Address: "), me.EmailAddress()},
        {QStringLiteral("Plaque: "), value(&ReportContext::plaqueWanted)},
        {QStringLiteral("1st Endorsement: "), value(&ReportContext::endorsement1)},
        {QStringLiteral("2nd Endorsement: "), value(&ReportContext::endorsement2)},
        {QStringLiteral("Band: "), value(&ReportContext::band)},
        {QStringLiteral("Mode: "), value(&ReportContext::mode)},
        {QStringLiteral("Start Date: "), ShortDateText(m_startDate, format)},
        {QStringLiteral("Date of Last QSO: "), ShortDateText(m_dateOfLastQso, format)},
    };
    for (const auto& [label, text] : block) {
        // Labels end just before column 35, so the values line up: "Name: " has 6 characters,
        // starts at column 29 and leaves its value at 35.
        f.tab(ValueColumn - int(label.size())).put(label);
        f.line(text);
    }
}

bool clsReport::CloseBookTextFile()
{
    BookTextFile& f = m_text.file;
    WriteUnderline();
    // Uses the book name without the title suffix, unlike the title line and the file name.
    f.line(QStringLiteral("Total ") + m_bookName + QStringLiteral(" Count = ") + QString::number(m_text.totalWorked));
    if (isBook(QStringLiteral("USA - CA")))
        f.line(QStringLiteral("Total Confirmed Count = ") + QString::number(m_text.totalCompleted));
    WriteUnderline();
    WriteAwardsManagerInformation();

    const QString folder = m_session.dataFolder();
    QString error;
    // An empty folder skips the save, since QDir would take it for the working directory; the
    // message then carries no reason.
    const bool saved = !folder.isEmpty() && f.save(QDir(folder).filePath(m_text.fileName), &error);
    if (!saved) {
        m_session.prompt().tell(m_session.appTitle(),
                                QStringLiteral("File:\n'") + m_text.fileName +
                                    QStringLiteral("'\ncould not be written to your data folder.\n") + error,
                                Prompt::Icon::Critical);
        return false;
    }
    m_session.prompt().tell(m_session.appTitle(),
                            QStringLiteral("File:\n'") + m_text.fileName + QStringLiteral("'\nhas been created in your data folder"));
    return true;
}

// The two writers are handed over as member pointers, so another pair can share the same open,
// error and close steps.
bool clsReport::ExportBook() { return exportBookFile(&clsReport::WriteBookHeading, &clsReport::WriteBookRows); }

bool clsReport::exportBookFile(void (clsReport::*heading)(), void (clsReport::*rows)())
{
    try {
        OpenBookTextFile();
        (this->*heading)();
        (this->*rows)();
    } catch (const SqliteError&) {
        // Nothing has reached the disk yet, because the text is saved only on closing; a file from
        // an earlier export stays as it was.
        tellBookError();
        return false;
    }
    return CloseBookTextFile();
}
