// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/clsWriteTextFile.h"

#include "core/AppVersion.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/Clock.h"
#include "platform/ProgressReporter.h"
#include "transfer/ExportTextWriter.h"
#include "transfer/QsoGridSource.h"

#include "platform/DurableSaveFile.h"
#include "qso/colQSO.h"
#include "transfer/colRecords.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Writes the log grid to a text file of fixed-width columns under a header about the operator and
// the export. WriteFile hands ExportGridFile the row count, the path and a callback that writes
// the header, then the rows, then flushes. writeRows has two paths: it reads the QSO list directly
// when the grid shows one, reusing fields already laid out, and otherwise asks the grid cell by
// cell. Both must give the same line, so they share the Part constants, writePart and
// writeStateAndCounty.
const QString kTitle = QStringLiteral("Text File");

// The length test comes first, so longer texts such as "DX " do not match.
bool isDxOrXx(QStringView state)
{
    return state.size() == 2
        && (state.compare(QLatin1String("DX"), Qt::CaseInsensitive) == 0 || state.compare(QLatin1String("XX"), Qt::CaseInsensitive) == 0);
}

// The values of one line, as the grid shows them.
struct LineValues
{
    // These are views: the strings behind them must live until the line is written. writeRows
    // fills the struct by position, so a change of order here must be made there too.
    QStringView date, time, call, firstName, hisOperation, hisState, hisCounty, myState, myCounty, myOperation, frequency, mode, band,
        hisRst, myRst;
};

// A field of the line: its width and what follows it.
struct Part
{
    // A minimum, not a limit: a longer value is written whole and pushes the rest of the line to
    // the right.
    qsizetype width;
    QLatin1StringView after;
};
// The date has width 0 because its length follows the short date format. With an eight-character
// date the fields and gaps add up to 125 characters, the length of the line drawn under the
// headings.
constexpr Part DatePart{0, QLatin1StringView("  ")}, TimePart{5, QLatin1StringView("  ")}, CallPart{6, QLatin1StringView(" ")},
    NamePart{13, QLatin1StringView(" ")}, HisOperationPart{1, QLatin1StringView("   ")}, MyOperationPart{1, QLatin1StringView("    ")},
    FrequencyPart{8, QLatin1StringView(" ")}, ModePart{9, QLatin1StringView(" ")}, BandPart{6, QLatin1StringView(" ")},
    HisRstPart{4, QLatin1StringView(" ")}, MyRstPart{4, QLatin1StringView()};
// Two blanks after my county against one after his, so the two calls of writeStateAndCounty differ
// only in this.
constexpr QLatin1StringView AfterHisCounty(" "), AfterMyCounty("  ");

// A value left-aligned in its field.
void writePart(ExportTextWriter& out, QStringView value, const Part& part)
{
    out.padded(value, part.width);
    out.ascii(part.after);
}

// State and county in 20 characters, the county in 17; blank for "DX" or "XX".
void writeStateAndCounty(ExportTextWriter& out, QStringView state, QStringView county, QLatin1StringView after)
{
    if (isDxOrXx(state)) {
        // As wide as a two-letter state, a blank and the 17 characters of the county, so the
        // columns after it stay in place.
        out.blanks(20);
    } else {
        out.padded(state);
        out.ascii(QLatin1StringView(" "));
        out.padded(county, 17);
        // "OH" gives 2 + 1 + 17 = 20 and needs nothing more; an empty state gives 18 and gets two
        // blanks. A county of 19 characters gives 22, and the test below keeps the count of blanks
        // from going negative.
        const qsizetype written = state.size() + 1 + std::max<qsizetype>(county.size(), 17);
        if (written < 20)
            out.blanks(20 - written);
    }
    out.ascii(after);
}

// One row's line.
void writeLine(ExportTextWriter& out, const LineValues& v)
{
    // The order here must match the calls in the list path of writeRows and the two heading lines.
    writePart(out, v.date, DatePart);
    writePart(out, v.time, TimePart);
    writePart(out, v.call, CallPart);
    writePart(out, v.firstName, NamePart);
    writePart(out, v.hisOperation, HisOperationPart);
    writeStateAndCounty(out, v.hisState, v.hisCounty, AfterHisCounty);
    writeStateAndCounty(out, v.myState, v.myCounty, AfterMyCounty);
    writePart(out, v.myOperation, MyOperationPart);
    writePart(out, v.frequency, FrequencyPart);
    writePart(out, v.mode, ModePart);
    writePart(out, v.band, BandPart);
    writePart(out, v.hisRst, HisRstPart);
    writePart(out, v.myRst, MyRstPart);
    out.endLine();
}

void writeTextHeader(ExportTextWriter& out, Session& session, const QString& description)
{
    QString name, address;
    // When the directory does not know the current call, name and address stay empty and the
    // header is written all the same.
    if (const colCountyHunters::Record me = CountyHunterDirectory::of(session).directory().find(session.currentCall())) {
        name = me->FirstName() + QLatin1Char(' ') + me->MiddleInitial() + QLatin1Char(' ') + me->LastName();
        // For a DX operator the zip code comes before AddressDX, and the state is left out.
        if (me->State().compare(QLatin1String("DX"), Qt::CaseInsensitive) == 0)
            address = me->Address() + QLatin1Char(' ') + me->City() + QStringLiteral(", ") + me->ZipCode() + QLatin1Char(' ') + me->AddressDX();
        else
            address = me->Address() + QLatin1Char(' ') + me->City() + QStringLiteral(", ") + me->State() + QLatin1Char(' ') + me->ZipCode();
    }
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime local = session.clock().nowLocal();
    out.text(QStringLiteral("Text Export - ZELOR Vurida Version: ") + AppVersion::text());
    out.text(QStringLiteral("Name: ") + name);
    out.endLine();
    out.text(QStringLiteral("Address: ") + address);
    out.endLine();
    out.text(QStringLiteral("Date: ") + ShortDateText(local.date(), session.commonValues().shortDateFormat));
    out.text(QStringLiteral("Time: ") + local.time().toString(QStringLiteral("HH:mm:ss")));
    out.endLine();
    out.text(QStringLiteral("Exported Data: "));
    out.text(description);
    out.endLine();
    out.text(QStringLiteral("Exported Vurida fields:"));
    out.text(QStringLiteral("--------------------"));
    for (const char* field : {"Date", "Time", "Call", "First Name", "Operation - His", "His State and County*", "Operation - Mine",
                              "My State and County*", "Frequency", "Band", "Mode", "His RST", "My RST"})
        out.text(QLatin1String(field));
    out.endLine();
    out.text(QStringLiteral("* If State = 'DX' or 'XX' - State and County not exported"));
    out.endLine();
    out.text(clsWriteTextFile::HeadingLine1);
    out.text(clsWriteTextFile::HeadingLine2);
    out.text(QString(125, QLatin1Char('_')));
}

} // namespace

// Laid out by hand to fit the Part widths: "Time" begins at offset 10, after an eight-character
// date and two blanks. Changing a width means moving the headings as well.
const QString clsWriteTextFile::HeadingLine1 =
    QStringLiteral("Date      Time   Call   First Name   Oper His                  My                   Oper ") +
    QStringLiteral("Frequency Mode     Band    His  My");
const QString clsWriteTextFile::HeadingLine2 =
    QStringLiteral("                                     His  County               County               Mine ") +
    QStringLiteral("                           RST  RST");

clsWriteTextFile::clsWriteTextFile(Session& session, ProgressReporter& progress)
    : m_session(session)
    , m_progress(progress)
{
}

QString clsWriteTextFile::exportFilePath() const
{
    // Checked before the path is built, because the call becomes part of the file name.
    CheckExportFileCall(m_session.currentCall(), QStringLiteral("text file"));
    return m_session.dataFolder() + QStringLiteral("/Text File - ") + m_session.currentCall() + QStringLiteral(".txt");
}

void clsWriteTextFile::writeRows(ExportTextWriter& out, ExportRun& run) const
{
    const QString format = m_session.commonValues().shortDateFormat;
    // Row 0 of the grid is not data, so the loops start at 1. Without a grid the count is 1,
    // neither loop runs, and the export ends with 0 rows.
    const int rows = m_logGrid ? m_logGrid->rowCount() : 1;
    qint64 written = 0;
    if (const colQSO* list = m_logGrid ? m_logGrid->shownList() : nullptr) {
        // The list's own rows, each field as the grid's cell would show it, made once per text
        // of the list (a whole log repeats few texts many times over) and then copied.
        using T = colQSO::Text;
        const size_t texts = list->textCount();
        // One store for each column, because the same text is laid out differently in another:
        // five characters for a time, six for a call.
        KeptFragments time(texts), call(texts), name(texts), hisOperation(texts), myOperation(texts), frequency(texts), mode(texts),
            band(texts), hisRst(texts), myRst(texts);
        // Keyed by the state and county together, since both go into one field. His and mine are
        // apart because different gaps follow them.
        KeptPairFragments his(texts), mine(texts);
        KeptFragments date(1);
        // Should the first row itself have NoDay, the store is still empty and the date is made as
        // usual.
        qint32 day = colQSO::NoDay;
        for (int row = 1; row < rows; ++row) {
            // The grid row is mapped to its place in the list, so the file follows the order shown
            // on the screen.
            const colQSO::Row& q = list->row(m_logGrid->shownPosition(row));
            const auto text = [&](T which) -> const QString& { return list->text(q, which); };
            // The inner lambda does the layout and is needed only for a text number that has
            // nothing kept yet.
            const auto put = [&](KeptFragments& kept, T which, const Part& part) {
                kept.put(out, colQSO::textNumber(q, which), [&] { writePart(out, text(which), part); });
            };
            // Passes the text through the grid's own cell function first, so the file shows
            // frequency, mode and band as the grid does. The temporary string lives until
            // writePart returns, which is long enough for its view.
            const auto putCell = [&](KeptFragments& kept, T which, QString (*cell)(const QString&), const Part& part) {
                kept.put(out, colQSO::textNumber(q, which), [&] { writePart(out, cell(text(which)), part); });
            };
            const auto putCounty = [&](KeptPairFragments& kept, T state, T county, QLatin1StringView after) {
                kept.put(out, colQSO::textNumber(q, state), colQSO::textNumber(q, county),
                         [&] { writeStateAndCounty(out, text(state), text(county), after); });
            };
            // The single slot holds the current day only. Rows sorted by date make each date once;
            // in another order dates are made again, but still correctly.
            if (q.day != day) {
                day = q.day;
                date = KeptFragments(1);
            }
            date.put(out, 0, [&] { writePart(out, ShortDateText(colQSO::date(q), format), DatePart); });
            put(time, T::LogTime, TimePart);
            put(call, T::LogCall, CallPart);
            // A station without a name shows an empty cell, which fills its field with blanks.
            put(name, T::FirstName, NamePart);
            put(hisOperation, T::OperationHis, HisOperationPart);
            putCounty(his, T::State, T::County, AfterHisCounty);
            putCounty(mine, T::StateMine, T::CountyMine, AfterMyCounty);
            put(myOperation, T::OperationMine, MyOperationPart);
            putCell(frequency, T::Frequency, &QsoGridSource::frequencyCell, FrequencyPart);
            putCell(mode, T::Mode, &QsoGridSource::modeCell, ModePart);
            putCell(band, T::Band, &QsoGridSource::bandCell, BandPart);
            put(hisRst, T::RSTHis, HisRstPart);
            put(myRst, T::RSTMine, MyRstPart);
            out.endLine();
            // Comes after the end of the line, so the number passed on counts finished lines.
            run.step(++written);
        }
    } else {
        using C = QsoGridSource;
        for (int row = 1; row < rows; ++row) {
            // A null cell becomes an empty text, which writePart fills with blanks.
            const auto cell = [&](int column) {
                const QVariant value = m_logGrid->cell(row, column);
                return value.isNull() ? QString() : value.toString();
            };
            // The date is taken as a date and formatted here, with the same short format as in the
            // list path, instead of using the cell's text.
            const QString date = ShortDateText(colRecords::CellDate(m_logGrid->cell(row, C::Date)), format);
            // Holds the strings while writeLine reads them through views. Their order is that of
            // LineValues after the date: his operation, state and county, then mine, and
            // frequency, mode, band and the two reports last.
            const QString values[] = {cell(C::Time), cell(C::Call),    cell(C::FirstName), cell(C::OprHis), cell(C::HisState),
                                      cell(C::HisCounty), cell(C::MyState), cell(C::MyCounty), cell(C::OprMine), cell(C::Freq),
                                      cell(C::Mode), cell(C::Band), cell(C::HisRST), cell(C::MyRST)};
            writeLine(out, {date, values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7], values[8],
                            values[9], values[10], values[11], values[12], values[13]});
            run.step(++written);
        }
    }
    // Reached by both paths, and with 0 when there was nothing to write.
    run.end(written);
}

ExportResult clsWriteTextFile::WriteFile(const QString& logViewDescription)
{
    // The count leaves out row 0, and std::max turns the -1 of a grid without any rows into 0. It
    // must agree with the loops in writeRows, which call step once for each of these rows.
    return ExportGridFile(
        m_session, m_progress, m_exporting, kTitle, QStringLiteral("text file"),
        [this] { return m_logGrid ? std::max(m_logGrid->rowCount() - 1, 0) : 0; },
        {QStringLiteral("Creating Text File"), QStringLiteral("Writing:"), QStringLiteral(" Text Records")},
        [this] { return exportFilePath(); },
        [&](DurableSaveFile& file, ExportRun& run) {
            // The writer lives only inside this callback, so it is flushed as the last step,
            // before control goes back to ExportGridFile.
            ExportTextWriter out(file);
            writeTextHeader(out, m_session, logViewDescription);
            writeRows(out, run);
            out.flush();
        });
}
