// SPDX-License-Identifier: GPL-3.0-or-later
// (Wkd 1 Star) - Polaris and (Wkd 2 Stars) - Gemini: one worked holder per certificate of the
// book's award, in the order of the certificate numbers, with the QSO that credited him.
#include "books/BookCatalogue.h"
#include "core/Session.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/BookLayouts.h"

namespace {

// Decides only the wording of one heading in the text export; any other book name counts as Gemini
// there.
bool isPolaris(const QString& book) { return book.contains(QStringLiteral("Polaris"), Qt::CaseInsensitive); }

} // namespace

// Passes this kind's own four steps as member pointers: build the statement, fill the table, show
// the report, export the text. The later steps depend on the fill, since the export reads [Temp -
// Log].
void clsReport::RunPolarisGeminiBookReport()
{
    runOwnKind(&clsReport::BuildPolarisGeminiBookSQL, &clsReport::CreatePolarisGeminiTempTable, &clsReport::ShowPolarisGeminiReport,
               &clsReport::ExportPolarisGeminiBook);
}

// Joins each credited QSO to the certificates its station holds for one award. A holder credited
// with several QSOs yields several rows, which the fill reduces to one; a QSO whose station has no
// such certificate drops out.
bool clsReport::BuildPolarisGeminiBookSQL()
{
    const QString book = checkedBookTable();
    const BookCatalogue::Book* entry = BookCatalogue::find(m_bookName.trimmed());
    if (book.isEmpty())
        return false;
    // The award's ID comes from the catalogue entry, so without one there is nothing to bind and
    // the user is told.
    if (!entry || entry->detail.isEmpty()) {
        tellBookError();
        return false;
    }
    // Per certificate the earliest credited QSO comes first; certificates in numeric order.
    m_statement = QStringLiteral("SELECT q.[Call] AS [Call], q.[Date] AS [Date], q.[Frequency] AS [Frequency], q.[Mode] AS [Mode], q.[Band] AS [Band], "
                                 "q.[RST - His] AS [RST - His], q.[RST - Mine] AS [RST - Mine], q.[Operation - His] AS [Operation - His], "
                                 "CAST(w.[Certificate Number] AS INTEGER) AS [Certificate Number], w.[Award Date] AS [Award Date], "
                                 "lc.[County] AS [County], lc.[State ID] AS [State ID] FROM ") +
                  book +
                  QStringLiteral(" AS b INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] "
                                 "INNER JOIN [Worked all Counties] AS w ON w.[Call ID] = q.[Call ID] "
                                 "LEFT JOIN [List of Counties] AS lc ON lc.[County ID] = q.[County ID] "
                                 "WHERE w.[Award ID] = ? "
                                 "ORDER BY CAST(w.[Certificate Number] AS INTEGER), q.[Date], q.[Time], q.[QSO ID]");
    // Fills the single question mark, the one on [Award ID]. The detail is text and is converted
    // so that it is bound as a number.
    m_statementValues = {entry->detail.toInt()};
    return true;
}

// Gathers the rows in memory before writing, because the number left after skipping repeats is not
// known until the loop ends. It also means that a cancel during the loop leaves the table
// untouched.
bool clsReport::CreatePolarisGeminiTempTable()
{
    RecordSet rs;
    if (!openFill(rs, QStringLiteral("Record Count:"), QStringLiteral("No completed Stars for ") + m_bookName + QStringLiteral("!")))
        return false;
    const QStringList columns = {QStringLiteral("Call"),           QStringLiteral("State"),  QStringLiteral("County"),
                                 QStringLiteral("Date"),           QStringLiteral("Operation - His"), QStringLiteral("His RST"),
                                 QStringLiteral("My RST"),         QStringLiteral("Band"),   QStringLiteral("Mode"),
                                 QStringLiteral("Frequency"),      QStringLiteral("Certificate Number"), QStringLiteral("Certificate Date"),
                                 QStringLiteral("County Count X")};
    QList<FillRow> rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        rs.move(r);
        const qint64 certificate = rs.number(QStringLiteral("Certificate Number"));
        // Compares with the query row just before, kept or not, which works because the statement
        // sorts by certificate number. For certificates 7, 7, 8 the first and third rows are kept,
        // and the one kept for 7 is its earliest QSO.
        if (r > 0 && rs.row(r - 1).at(rs.fieldIndex(QStringLiteral("Certificate Number"))).toLongLong() == certificate)
            continue;
        // The county is joined with LEFT JOIN, so a QSO without a listed county still prints,
        // under "XX" and "XX Unknown".
        const bool unknown = rs.isNull(QStringLiteral("State ID"));
        const QDate date = StoredDate(rs.value(QStringLiteral("Date")));
        const QDate awarded = StoredDate(rs.value(QStringLiteral("Award Date")));
        // Placed after the skip, so only the QSOs that are printed count towards the report's date
        // range.
        takeDate(date);
        FillRow out;
        // Values follow the order of columns above. The certificate number is padded to four
        // places, so 12 is stored with two leading spaces. An award date that cannot be read is
        // kept as stored, while an unreadable QSO date becomes NULL.
        out.values << rs.value(QStringLiteral("Call")) << (unknown ? QStringLiteral("XX") : rs.text(QStringLiteral("State ID")))
                   << (unknown ? QStringLiteral("XX Unknown") : rs.text(QStringLiteral("County")))
                   << (date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant()) << rs.value(QStringLiteral("Operation - His"))
                   << rs.value(QStringLiteral("RST - His")) << rs.value(QStringLiteral("RST - Mine")) << rs.text(QStringLiteral("Band")).trimmed()
                   << rs.value(QStringLiteral("Mode")) << FrequencyText(rs.value(QStringLiteral("Frequency")))
                   << QString::number(certificate).rightJustified(4, QLatin1Char(' '))
                   << (awarded.isValid() ? QVariant(awarded.toString(Qt::ISODate)) : rs.value(QStringLiteral("Award Date"))) << 1;
        out.task = rs.text(QStringLiteral("Call"));
        rows << out;
        m_context->progress().yieldIfDue();
        if (cancelled())
            return false;
    }
    return writeRows(QStringLiteral("Temp - Log"), columns, rows);
}

void clsReport::ShowPolarisGeminiReport()
{
    presentBookDesign(BookLayouts::DRLogPolarisOrGemini(), HtmlAndUnicodeFormats());
}

bool clsReport::ExportPolarisGeminiBook()
{
    return exportBookFile(&clsReport::WritePolarisGeminiHeading, &clsReport::WritePolarisGeminiRows);
}

void clsReport::WritePolarisGeminiHeading()
{
    WriteUnderline();
    // The same positions are written out in WritePolarisGeminiRows and for "Number" below, so a
    // column moved here must be moved there as well.
    m_text.tabColumns = {18, 28, 40, 52, 60};
    writeHeadingLine(QStringLiteral("County"), {QStringLiteral("Call"), isPolaris(m_bookName) ? QStringLiteral("USA-CA") : QStringLiteral("2nd Time"),
                                                QStringLiteral("Date"), QStringLiteral("Band"), QStringLiteral("Mode")});
    m_text.file.tab(28).line(QStringLiteral("Number"));
    WriteUnderline();
}

// Prints one line per holder from the filled table and adds each to the total worked.
void clsReport::WritePolarisGeminiRows()
{
    BookTextFile& f = m_text.file;
    const RecordSet rs =
        m_session.logDb().query(QStringLiteral("SELECT * FROM [Temp - Log] ORDER BY CAST(Trim([Certificate Number]) AS INTEGER), rowid"));
    // The query selects every column, so positions are looked up by name rather than assumed.
    const auto field = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        f.put(row.at(field("County")).toString());
        f.tab(18).put(row.at(field("Call")).toString());
        f.tab(28).put(row.at(field("Certificate Number")).toString());
        f.tab(40).put(storedDateText(row.at(field("Date"))));
        f.tab(52).put(row.at(field("Band")).toString());
        f.tab(60).line(row.at(field("Mode")).toString());
        ++m_text.totalWorked;
    }
    WriteUnderline();
    WriteUnderline();
}
