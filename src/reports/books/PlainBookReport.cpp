// SPDX-License-Identifier: GPL-3.0-or-later
// The plain, named-counties and YL/OM kinds: their queries and the fill of [Temp - Log].
#include "core/CommonLookups.h"
#include "qso/QsoText.h"
#include "qso/clsQSO.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"

#include <QDate>
#include <QTime>

#include <stdexcept>

namespace {

// One card per QSO: a QSO may stand on more than one card; the one that came back is shown,
// else the one sent, else the first.
QString cardJoin(const QString& qso)
{
    // The blank tests sort as 0 for a date that is there and 1 for one that is missing, so a
    // returned card comes first, then a sent one, then the lowest [MRC ID]. For card 7, only sent,
    // and card 9, returned, the first keys are 1 and 0, so card 9 is joined. COALESCE makes a null
    // date count as blank. The LEFT JOIN keeps a QSO that has no card, with null card columns.
    return QStringLiteral(" LEFT JOIN [MRC - Status] AS [Card] ON [Card].[MRC ID] = ("
                          "SELECT d.[MRC ID] FROM [MRC - Data] AS d LEFT JOIN [MRC - Status] AS st ON st.[MRC ID] = d.[MRC ID] "
                          "WHERE d.[QSO ID] = %1.[QSO ID] "
                          "ORDER BY (COALESCE(st.[MRC Returned Date], '') = ''), (COALESCE(st.[MRC Sent Date], '') = ''), d.[MRC ID] LIMIT 1)")
        .arg(qso);
}

// These need the alias [Card] that cardJoin sets up, so a statement that selects them must also
// append cardJoin.
const QString CardColumns =
    QStringLiteral("[Card].[MRC ID] AS [MRC Number], [Card].[MRC Sent Date] AS [MRC Sent Date], [Card].[MRC Returned Date] AS [MRC Returned Date]");

// Every column here is read through the alias q, so a query using this list must join the QSO it
// shows under that name.
const QString QsoColumns = QStringLiteral(
    "q.[Date] AS [Date], q.[Time] AS [Time], q.[Mode] AS [Mode], q.[Band] AS [Band], q.[Frequency] AS [Frequency], "
    "q.[RST - His] AS [RST - His], q.[RST - Mine] AS [RST - Mine], q.[Operation - His] AS [Operation - His], "
    "q.[Operation - Mine] AS [Operation - Mine]");

// The query must supply four aliases: lc for the county worked, lc1 for the user's own county, s
// for the state and ch for the station's home. The fill reads the columns by the names given after
// AS, so a renamed one must be changed there too.
const QString StationColumns = QStringLiteral(
    "lc.[State ID] AS [His State], lc.[County] AS [His County], lc.[County ID] AS [His County ID], lc1.[State ID] AS [My State], "
    "lc1.[County] AS [My County], s.[State] AS [State], ch.[City] AS [City], ch.[State] AS [Home State], ch.[Home County] AS [Home County]");

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

// Accepts a bare time or a full date and time, and gives hours and minutes with two digits each:
// "2001-05-06 14:05:00" and "14:05" both give "14:05", and "9:05" gives "09:05".
QString clsReport::TimeText(const QVariant& value)
{
    QString text = value.toString().trimmed();
    const int space = int(text.lastIndexOf(QLatin1Char(' ')));
    const int tee = int(text.lastIndexOf(QLatin1Char('T')));
    // With neither a space nor a T both positions are -1, so the cut starts at 0 and the whole
    // text is kept.
    text = text.mid(qMax(space, tee) + 1);
    for (const char* format : {"HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time.toString(QStringLiteral("HH:mm"));
    }
    // Text that fits none of the formats is shown as it stands, cut to five characters; empty text
    // stays empty.
    return text.left(5);
}

// Numbers are shown with three decimals, so 7.2 becomes "7.200". Null or blank gives an empty text
// rather than "0.000", and text that is not a number is passed through unchanged.
QString clsReport::FrequencyText(const QVariant& value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return {};
    bool ok = false;
    const double f = value.toDouble(&ok);
    return ok ? QString::number(f, 'f', 3) : value.toString();
}

QDate clsReport::StoredDate(const QVariant& value)
{
    // Read as posting and Recalculate read a stored QSO's date.
    return clsQSO::StoredDay(value);
}

QString clsReport::ShownMode(const QString& mode)
{
    return QsoText::shownMode(mode);
}

// Only composes m_statement; openFill runs it later. County and state hang on the book's row
// through LEFT JOINs, so a row whose QSO is not found still lists its county, with the QSO's
// columns null. Book rows with a county ID outside 1 to 5999 are left out, and rowid keeps several
// rows of one county in the book's own order.
bool clsReport::BuildPlainBookSQL()
{
    // A table name cannot be bound as a parameter, so it is joined into the SQL text and has to
    // come through this check. An empty result ends the build with m_statement unchanged.
    const QString book = checkedBookTable();
    if (book.isEmpty())
        return false;
    // A negative QSO ID is the user's credit for his own county: it names the QSO all the same.
    m_statement = QStringLiteral("SELECT ") + StationColumns + QStringLiteral(", ") + QsoColumns +
                  QStringLiteral(", q.[Call] AS [Call], s.[County Count] AS [County Count], ' ' AS [Etymology], ") + CardColumns +
                  QStringLiteral(", b.[County ID] AS [Book County ID], q.[County ID] AS [County ID], q.[County ID - Mine] AS [County ID - Mine] "
                                 "FROM ") +
                  book +
                  QStringLiteral(" AS b LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = abs(b.[QSO ID]) "
                                 "LEFT JOIN [List of Counties] AS lc1 ON lc1.[County ID] = q.[County ID - Mine] "
                                 "LEFT JOIN [List of Counties] AS lc ON lc.[County ID] = b.[County ID] "
                                 "LEFT JOIN [States] AS s ON s.[State ID] = lc.[State ID]") +
                  cardJoin(QStringLiteral("q")) +
                  QStringLiteral(" LEFT JOIN [County Hunters] AS ch ON ch.[Call ID] = q.[Call ID] "
                                 "WHERE b.[County ID] > 0 AND b.[County ID] < 6000 "
                                 "ORDER BY lc.[State ID], lc.[County], b.rowid");
    return true;
}

// Lists each row of the book in the book's own order, without the county range test or the state
// sort of the plain kind. The QSO is matched by its ID as stored, with no abs().
bool clsReport::BuildNamedCountiesBookSQL()
{
    const QString book = checkedBookTable();
    if (book.isEmpty())
        return false;
    // The two lists and their county counts are fixed names, never built from the book's.
    const bool nativeAmerican = m_bookName.trimmed().startsWith(QStringLiteral("Native American"), Qt::CaseInsensitive);
    // A name that does not begin with "Native American" takes the presidents' list. The list and
    // the count column must be picked by the same test, or counties would be measured against the
    // other list's total.
    const QString list = nativeAmerican ? QStringLiteral("[List of Counties - Native American]") : QStringLiteral("[List of Counties - US Presidents]");
    const QString count = nativeAmerican ? QStringLiteral("[County Count - Native American]") : QStringLiteral("[County Count - US Presidents]");
    // The county comes from the book's row, so a credit whose QSO is not found (a self credit)
    // still prints under its county and state.
    m_statement = QStringLiteral("SELECT ") + StationColumns + QStringLiteral(", ") + QsoColumns + QStringLiteral(", q.[Call] AS [Call], s.") + count +
                  QStringLiteral(" AS [County Count], n.[Etymology] AS [Etymology], ") + CardColumns + QStringLiteral(" FROM ") + book +
                  QStringLiteral(" AS b LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] "
                                 "LEFT JOIN [List of Counties] AS lc1 ON lc1.[County ID] = q.[County ID - Mine]") +
                  cardJoin(QStringLiteral("q")) +
                  QStringLiteral(" LEFT JOIN [County Hunters] AS ch ON ch.[Call ID] = q.[Call ID] "
                                 "LEFT JOIN [List of Counties] AS lc ON lc.[County ID] = b.[County ID] "
                                 "LEFT JOIN [States] AS s ON s.[State ID] = lc.[State ID] LEFT JOIN ") +
                  list + QStringLiteral(" AS n ON n.[County ID] = b.[County ID] ORDER BY b.rowid");
    return true;
}

// Each book row names two QSOs. The second, q1, gives only its call; date, band, reports, home and
// card are those of the first. The calls are joined as "first / second" under the same name [Call]
// that the other kinds use, so one fill serves them all.
bool clsReport::BuildYLOMBookSQL()
{
    const QString book = checkedBookTable();
    if (book.isEmpty())
        return false;
    // A county is listed only when both of its QSOs and every partner row exist.
    m_statement = QStringLiteral("SELECT ") + StationColumns + QStringLiteral(", ") + QsoColumns +
                  QStringLiteral(", q.[Call] AS [Call 1], q1.[Call] AS [Call 2], q.[Call] || ' / ' || q1.[Call] AS [Call], "
                                 "s.[County Count] AS [County Count], ' ' AS [Etymology], ") +
                  CardColumns + QStringLiteral(" FROM ") + book +
                  QStringLiteral(" AS b INNER JOIN [List of Counties] AS lc ON lc.[County ID] = b.[County ID] "
                                 "INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID - 1] "
                                 "INNER JOIN [QSO - Master] AS q1 ON q1.[QSO ID] = b.[QSO ID - 2] "
                                 "INNER JOIN [States] AS s ON s.[State ID] = lc.[State ID] "
                                 "INNER JOIN [County Hunters] AS ch ON ch.[Call ID] = q.[Call ID] "
                                 "INNER JOIN [List of Counties] AS lc1 ON lc1.[County ID] = q.[County ID - Mine]") +
                  cardJoin(QStringLiteral("q")) + QStringLiteral(" ORDER BY lc.[State ID], lc.[County], b.rowid");
    return true;
}

// Common start of the table fills: it resets the date range, runs the statement built before, and
// sets up the progress display. False means there is nothing to fill and the user has already been
// told, so callers just return. After true the timer is running, and writeFill or cancelled stops
// it.
bool clsReport::openFill(RecordSet& rs, const QString& countCaption, const QString& emptyMessage)
{
    // The progress reporter is reached through m_context here and in the later steps, so a call
    // without it is stopped before it is dereferenced.
    if (!m_context)
        throw std::logic_error("a book report table is filled only within PrintBook");
    // takeDate only widens this range, so both ends must be set afresh before the first row, or
    // the days of an earlier fill would stay in it.
    m_startDate = InitialStartDate();
    m_dateOfLastQso = InitialDateOfLastQSO();
    ProgressReporter& progress = m_context->progress();
    // Only database errors become a message and false; any other exception goes on to the caller.
    try {
        rs = m_session.logDb().query(m_statement, m_statementValues);
    } catch (const SqliteError&) {
        tellBookError();
        return false;
    }
    progress.yieldIfDue();
    if (rs.recordCount() == 0) {
        // A book name containing "125" is worded for the reader, giving "No completed counties for
        // 1.25 Meters!". This changes the default message only, not m_bookName.
        const QString name = m_bookName.contains(QStringLiteral("125")) ? QStringLiteral("1.25 Meters") : m_bookName;
        m_session.prompt().tell(m_session.appTitle(),
                                emptyMessage.isEmpty() ? QStringLiteral("No completed counties for ") + name + QStringLiteral("!") : emptyMessage);
        progress.StopTimer();
        return false;
    }

    progress.setTaskCaption(QStringLiteral("State:"));
    progress.setTask({});
    progress.setCountCaption(countCaption);
    progress.setProgressMin(0);
    // One step per query row. A fill that drops rows resets this through writeRows, so that the
    // last row written still reaches the end.
    progress.setProgressMax(rs.recordCount());
    progress.setProgressValue(0);
    progress.setThinkingCaption(QStringLiteral("Writing Book: '") + m_bookName + m_titleSuffix + QStringLiteral("' to a Temporary Table"));
    progress.yieldIfDue();
    progress.StartTimer();
    return true;
}

// Widens the report's first and last day to take in this one. An invalid QDate compares as earlier
// than any valid one, so without the test a single unreadable date would become the start date.
void clsReport::takeDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_startDate = qMin(m_startDate, date);
    m_dateOfLastQso = qMax(m_dateOfLastQso, date);
}

// Replaces the contents of the table row by row. For each index the callback appends the values in
// the order of the statement's placeholders and returns the text for the progress line. True means
// every row was written; after false the error or cancel has already been reported. The table name
// goes into the SQL as given, so it must come quoted.
bool clsReport::writeFill(const QString& table, const QString& insertSql, int rowCount,
                          const std::function<QString(int row, QVariantList& values)>& rowValues, const FillTexts& texts)
{
    ProgressReporter& progress = m_context->progress();
    SqliteDatabase& db = m_session.logDb();
    try {
        // One unit of work: a cancel keeps the rows written so far, an error leaves the table
        // as it was.
        Transaction transaction(db);
        // Deleting inside the transaction is what lets a failed insert bring the old rows back.
        db.exec(QStringLiteral("DELETE FROM ") + table);
        SqliteStatement insert = db.prepare(insertSql);
        QVariantList values;
        for (int r = 0; r < rowCount; ++r) {
            // The list is reused and callbacks may append to it; without clearing, the second row
            // would still carry the first row's values in front of its own.
            values.clear();
            const QString state = rowValues(r, values);
            insert.execute(values);
            // For "Unknown" the progress line keeps the last state shown.
            if (state != QLatin1String("Unknown"))
                progress.setTask(state);
            progress.setProgressValue(r + 1);
            progress.setCount(QString::number(r + 1));
            progress.yieldIfDue();
            if (progress.cancelRequested()) {
                // Commit comes before the prompt: leaving the block without it would drop the
                // rows, and the transaction would stay open while the user reads the message. The
                // row just inserted is among those kept.
                transaction.commit();
                cancelled(texts);
                return false;
            }
        }
        transaction.commit();
    } catch (const SqliteError&) {
        // Unwinding has already destroyed the transaction when this handler runs, so the message
        // is shown after the table has been restored.
        progress.StopTimer();
        tellBookError();
        return false;
    }
    progress.setThinkingCaption(texts.finishing);
    progress.yieldIfDue();
    progress.StopTimer();
    return true;
}

// Returns false at once unless a cancel was requested, so it can be called inside a loop. The
// prompt's answer is not used: the cancel stands whichever button is pressed.
bool clsReport::cancelled(const FillTexts& texts)
{
    ProgressReporter& progress = m_context->progress();
    if (!progress.cancelRequested())
        return false;
    m_session.prompt().ask(m_session.appTitle(), texts.cancelled + m_bookName + QStringLiteral("'"),
                           Prompt::Buttons::OkCancel, Prompt::Icon::None, Prompt::Ok);
    progress.StopTimer();
    return true;
}

// Writes one question mark per column, so two columns give "VALUES (?, ?)". Each row must
// therefore hold as many values as there are columns, in the same order.
QString clsReport::InsertStatement(const QString& table, const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << SchemaNames::QuoteColumnName(c);
    return QStringLiteral("INSERT INTO ") + SchemaNames::QuoteTableName(table) + QStringLiteral(" (") + quoted.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")");
}

// For fills that gather their rows first because they drop some of the query's. The table name is
// taken bare and quoted here, unlike in writeFill. The callback holds rows by reference, which is
// enough because writeFill uses it only during this call.
bool clsReport::writeRows(const QString& table, const QStringList& columns, const QList<FillRow>& rows)
{
    m_context->progress().setProgressMax(rows.size());
    return writeFill(SchemaNames::QuoteTableName(table), InsertStatement(table, columns), int(rows.size()), [&rows](int r, QVariantList& values) {
        values = rows.at(r).values;
        return rows.at(r).task;
    });
}

// Turns each query row into one row of [Temp - Log], reading columns by name so that the plain,
// named-counties and YL/OM statements all fit. The conversion runs inside writeFill's loop, one
// row at a time.
bool clsReport::CreateBookTempTable()
{
    RecordSet rs;
    if (!openFill(rs, QStringLiteral("Record Count:")))
        return false;
    const QString shortDate = m_session.commonValues().shortDateFormat;
    const bool mobileToMobile = sameText(m_bookName.trimmed(), QStringLiteral("Mobile To Mobile"));
    // There are 21 columns but 20 placeholders, because [County Count X] is the fixed 1 in the
    // VALUES list. A column added here needs its value at the same position in the list below.
    const QString insertSql = QStringLiteral(
        "INSERT INTO [Temp - Log] ([Call], [State], [State ID], [County], [City], [Mode], [Date], [Time], [Band], [County Count], "
        "[My RST], [His RST], [Frequency], [My State], [My County], [Operation - Mine], [Operation - His], [County Count X], "
        "[Confirmed], [MRC Returned], [Etymology]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)");
    return writeFill(QStringLiteral("[Temp - Log]"), insertSql, rs.recordCount(), [&](int r, QVariantList& values) {
        rs.move(r);
        const QDate date = StoredDate(rs.value(QStringLiteral("Date")));
        takeDate(date);

        const QString city = rs.text(QStringLiteral("City"));
        QString whereabouts = city.isEmpty() ? QStringLiteral("Unknown") : city + QStringLiteral(", ") + rs.text(QStringLiteral("Home State"));
        const QString hisOperation = rs.text(QStringLiteral("Operation - His"));
        // A station at a fixed place shows its home city and state, with a star in front when it
        // was worked from a county other than its home county: "*Salem, OR". Portable and mobile
        // stations show that word instead, and any other operation, blank included, shows "N/A".
        if (hisOperation == QLatin1String("F")) {
            if (!sameText(rs.text(QStringLiteral("Home County")), rs.text(QStringLiteral("His County"))))
                whereabouts.prepend(QLatin1Char('*'));
        } else if (hisOperation == QLatin1String("P")) {
            whereabouts = QStringLiteral("Portable");
        } else if (hisOperation == QLatin1String("M")) {
            whereabouts = QStringLiteral("Mobile");
        } else {
            whereabouts = QStringLiteral("N/A");
        }

        QString myState = QStringLiteral("Unknown");
        QString myCounty = QStringLiteral("Unknown");
        // The user's county is null when the join on it finds no row; both texts then stay
        // "Unknown".
        if (!rs.isNull(QStringLiteral("My County"))) {
            myState = rs.text(QStringLiteral("My State"));
            myCounty = rs.text(QStringLiteral("My County"));
        }
        // This must follow the choices above, since it replaces their result: the mobile-to-mobile
        // book shows the user's own county and state in the [City] column.
        if (mobileToMobile)
            whereabouts = rs.isNull(QStringLiteral("My County")) ? QStringLiteral("Unknown") : myCounty + QStringLiteral(", ") + myState;

        QString card;
        int returned = 0;
        if (!rs.isNull(QStringLiteral("MRC Number")) && rs.number(QStringLiteral("MRC Number")) > 0)
            card = QString::number(rs.number(QStringLiteral("MRC Number")));
        const QString returnedDate = ShortDateText(StoredDate(rs.value(QStringLiteral("MRC Returned Date"))), shortDate);
        const QString sentDate = ShortDateText(StoredDate(rs.value(QStringLiteral("MRC Sent Date"))), shortDate);
        // A return date outranks a sent date. Card 12 gives "12 R " and the date when returned,
        // "12 S " and the date when only sent, and "12" with neither. The flag for [MRC Returned]
        // is set in the first case alone.
        if (!returnedDate.isEmpty()) {
            card += QStringLiteral(" R ") + returnedDate;
            returned = 1;
        } else if (!sentDate.isEmpty()) {
            card += QStringLiteral(" S ") + sentDate;
        }

        const QString mode = ShownMode(rs.text(QStringLiteral("Mode")));

        // The order is that of the question marks in insertSql, not of the query: "State" is the
        // state's name and "His State" its ID. A date that cannot be read is stored as NULL.
        values << rs.value(QStringLiteral("Call")) << rs.value(QStringLiteral("State")) << rs.value(QStringLiteral("His State"))
               << rs.value(QStringLiteral("His County")) << whereabouts << mode
               << (date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant()) << TimeText(rs.value(QStringLiteral("Time")))
               << rs.text(QStringLiteral("Band")).trimmed() << rs.number(QStringLiteral("County Count"))
               << rs.value(QStringLiteral("RST - Mine")) << rs.value(QStringLiteral("RST - His"))
               << FrequencyText(rs.value(QStringLiteral("Frequency"))) << myState << myCounty
               << rs.value(QStringLiteral("Operation - Mine")) << rs.value(QStringLiteral("Operation - His")) << card << returned
               << rs.value(QStringLiteral("Etymology"));
        return rs.text(QStringLiteral("State"));
    });
}
