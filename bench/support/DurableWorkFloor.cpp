// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DurableWorkFloor.h"

#include "platform/DurableSaveFile.h"
#include "platform/KeepFreedMemory.h"
#include "platform/SqliteDatabase.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTableWidget>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace DurableWorkFloor {

// SQLite keeps the pointer to this object until stop() clears it, so the object must stay where it
// is while it traces. A connection has room for one trace callback: a second trace on the same
// connection replaces the first.
QueryTrace::QueryTrace(SqliteDatabase& db)
    : m_db(db)
{
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, &QueryTrace::onStatement, this);
}

QueryTrace::~QueryTrace() { stop(); }

// May be called more than once. The flag keeps a later call, such as the one from the destructor,
// from clearing a trace that someone else has set on the connection since.
void QueryTrace::stop()
{
    if (m_tracing)
        sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr);
    m_tracing = false;
}

// SQLite calls this when a statement starts to run. Reads are stored with their values filled in;
// everything that does not begin with SELECT or WITH, comments included, is passed over.
int QueryTrace::onStatement(unsigned, void* self, void* statement, void* text)
{
    // A trigger's statements come as comments; writes are the written rows' floor.
    const char* sql = static_cast<const char*>(text);
    while (*sql == ' ' || *sql == '\n' || *sql == '\t')
        ++sql;
    if (qstrnicmp(sql, "SELECT", 6) != 0 && qstrnicmp(sql, "WITH", 4) != 0)
        return 0;
    // Bound values are written into the text, so replayMs can run it again without binding
    // anything. The result is null when memory or the length limit does not suffice, and otherwise
    // belongs to the caller, who must release it with sqlite3_free.
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (expanded) {
        static_cast<QueryTrace*>(self)->queries << QString::fromUtf8(expanded);
        sqlite3_free(expanded);
    }
    return 0;
}

// Call it after stop(): the replay gets the same connection, and while the trace is on its queries
// could be added to the very list being replayed.
double QueryTrace::replayMs() const { return BenchSupport::readRowsFloorMs(m_db, queries); }

std::vector<QList<Report::Item>> pageItems(const Report::Layout& layout)
{
    std::vector<QList<Report::Item>> pages;
    for (int p = 0; p < layout.pageCount(); ++p)
        pages.push_back(layout.pageItems(p));
    return pages;
}

// Draws items that are already laid out, so the time covers drawing, writing and committing but no
// layout. Returns milliseconds, or -1 if the file cannot be opened or committed.
double pdfMs(const Report::Design& design, const std::vector<QList<Report::Item>>& pages, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    {
        // As any writer of long PDFs would: Qt's engine takes large buffers for every page.
        const KeepFreedMemory keep;
        DurableSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        {
            // The writer and painter live in a block of their own because their destructors finish
            // the PDF. This has to happen before commit(), or the file would lack its end.
            QPdfWriter writer(&file);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            QPainter painter(&writer);
            // From layout units to device pixels. The page has no margins, so the writer's width
            // is that of the whole sheet.
            const double scale = double(writer.width()) / Report::LetterWidth;
            painter.scale(scale, scale);
            QPen pen(Qt::black);
            pen.setWidthF(Report::RuleWidth);
            for (size_t p = 0; p < pages.size(); ++p) {
                if (p > 0)
                    writer.newPage();
                // Undone after each page; otherwise the shift by the margins would add up from
                // page to page. The restore also resets the font, so fontSet starts as false on
                // each page.
                painter.save();
                painter.translate(design.leftMargin, design.topMargin);
                painter.setPen(pen);
                bool fontSet = false;
                Report::Font current;
                double ascent = 0;
                for (const Report::Item& item : pages[p]) {
                    if (item.kind == Report::Item::Kind::Line) {
                        // The rectangle's height decides the direction: above 0 it is a vertical
                        // line along the left edge, otherwise a horizontal one along the top.
                        painter.drawLine(item.rect.topLeft(), item.rect.height() > 0 ? QPointF(item.rect.left(), item.rect.bottom()) : item.rect.topRight());
                        continue;
                    }
                    if (item.text.isEmpty())
                        continue;
                    // Sets the font only when it differs from that of the previous text, and keeps
                    // the ascent with it. Text without wrapping is placed by its baseline, so a
                    // top of 100 and an ascent of 9 draw at 109.
                    if (!fontSet || !(current == item.font)) {
                        painter.setFont(QtTextMeasurer::qtFont(item.font));
                        ascent = painter.fontMetrics().ascent();
                        current = item.font;
                        fontSet = true;
                    }
                    if (item.wrap)
                        painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.text);
                    else
                        painter.drawText(QPointF(item.rect.left(), item.rect.top() + ascent), item.text);
                }
                painter.restore();
            }
        }
        if (!file.commit())
            return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

KeepingPdfWriter::KeepingPdfWriter(QString path)
    : m_path(std::move(path))
{
}

// Lays out and writes the PDF, then keeps copies of the input so that pages() can repeat the
// layout later, when the caller's objects may be gone.
void KeepingPdfWriter::present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context)
{
    QtTextMeasurer measurer;
    const Report::Layout layout(design, data, measurer, context);
    m_pageCount = layout.pageCount();
    m_written = ReportPainter(layout).writePdf(m_path);
    m_design = design;
    m_data = data;
    m_context = context;
}

// Needs a present() before it, since the design is empty until then. The layout is made again here
// so that the measured path does not pay for collecting the items.
std::vector<QList<Report::Item>> KeepingPdfWriter::pages() const
{
    QtTextMeasurer measurer;
    const Report::Layout layout(*m_design, m_data, measurer, m_context);
    return pageItems(layout);
}

double tableFillMs(const QTableWidget& shown, QTableWidget& floor)
{
    // The texts are read before the timing: the floor starts from what the screen shows.
    const int rows = shown.rowCount();
    const int columns = shown.columnCount();
    std::vector<QString> texts(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (const QTableWidgetItem* item = shown.item(r, c))
                texts[size_t(r) * size_t(columns) + size_t(c)] = item->text();
        }
    }
    QElapsedTimer timer;
    timer.start();
    // Dropping the rows deletes the items of an earlier run, and this is part of the measured
    // time, as is the creation of the new items.
    floor.setRowCount(0);
    floor.setColumnCount(columns);
    floor.setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QString& text = texts[size_t(r) * size_t(columns) + size_t(c)];
            // An empty cell gets no item at all, whether the shown table had an empty item there
            // or none.
            if (!text.isEmpty())
                floor.setItem(r, c, new QTableWidgetItem(text));
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

namespace {

// Texts by row and column, nothing else.
class PlainTexts : public QAbstractTableModel
{
public:
    // The texts shown before, handed back to be let go of after the timing.
    std::vector<QString> take(int rows, int columns, std::vector<QString> texts)
    {
        beginResetModel();
        m_rows = rows;
        m_columns = columns;
        // Swapped, not assigned: the old texts go back to the caller, so freeing them does not
        // fall into the measured time.
        m_texts.swap(texts);
        endResetModel();
        return texts;
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Row by row: with 5 columns, row 2 and column 3 are at position 13. m_columns must match
        // the texts, which is why take() changes all three between the reset calls.
        return m_texts[size_t(index.row()) * size_t(m_columns) + size_t(index.column())];
    }

private:
    int m_rows = 0;
    int m_columns = 0;
    std::vector<QString> m_texts;
};

} // namespace

// Reads the shown texts before the timing, then measures how long a bare model takes to show them
// in the same frame. The floor view is kept between calls; its model is created on the first.
double shownGridMs(const QTableView& shown, QTableView& floor)
{
    const QAbstractItemModel* model = shown.model();
    const int rows = model ? model->rowCount() : 0;
    const int columns = model ? model->columnCount() : 0;
    std::vector<QString> texts(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            texts[size_t(r) * size_t(columns) + size_t(c)] = model->index(r, c).data(Qt::DisplayRole).toString();
    }
    auto* plain = dynamic_cast<PlainTexts*>(floor.model());
    if (!plain) {
        plain = new PlainTexts;
        // A view does not own its model, so the parent makes sure that it is deleted with the
        // view.
        plain->setParent(&floor);
        floor.setModel(plain);
    }
    // Runs until the floor view is visible, so the cost of first showing the window stays out of
    // the time.
    if (!floor.isVisible()) {
        // The same frame as the shown grid: its headers shown or not, its rows' height.
        floor.verticalHeader()->setVisible(shown.verticalHeader()->isVisible());
        floor.horizontalHeader()->setVisible(shown.horizontalHeader()->isVisible());
        floor.verticalHeader()->setDefaultSectionSize(shown.verticalHeader()->defaultSectionSize());
        floor.resize(shown.size());
        floor.show();
        QCoreApplication::processEvents();
    }
    QElapsedTimer timer;
    timer.start();
    std::vector<QString> before = plain->take(rows, columns, std::move(texts));
    for (int c = 0; c < columns; ++c)
        floor.horizontalHeader()->resizeSection(c, shown.horizontalHeader()->sectionSize(c));
    // repaint() paints at once, where update() would only ask for it; the events still waiting are
    // then handled before the clock is read.
    floor.repaint();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

BesideFloor::BesideFloor(benchmark::State& state, std::vector<SqliteDatabase*> connections)
    : m_state(state)
{
    for (SqliteDatabase* db : connections) {
        // Each connection is kept once. Two traces on one connection would displace each other.
        if (std::find(m_connections.begin(), m_connections.end(), db) == m_connections.end())
            m_connections.push_back(db);
    }
}

// Reports when the object goes out of scope, which is why the timing functions below put it in a
// block around the loop. The queries counter is the average per run; without a run there is
// nothing to divide by.
BesideFloor::~BesideFloor()
{
    m_measured.report(m_state);
    if (!m_measured.runs.empty())
        m_state.counters["queries"] = double(m_queries) / double(m_measured.runs.size());
}

// Runs the path under a trace of each connection, then replays the captured reads as the floor and
// adds alsoFloor if one is given. The traces are declared outside both lambdas because the second
// needs what the first has captured. A false return means that no iteration time was set.
bool BesideFloor::runChecked(const std::function<bool()>& path, const std::function<double()>& alsoFloor)
{
    std::vector<std::unique_ptr<QueryTrace>> traces;
    const bool done = m_measured.run(
        m_connections,
        [&] {
            for (SqliteDatabase* db : m_connections)
                traces.push_back(std::make_unique<QueryTrace>(*db));
            const bool ran = path();
            // Stopped right after the path, so that the replay does not trace itself.
            for (auto& trace : traces)
                trace->stop();
            return ran;
        },
        [&] {
            double ms = alsoFloor ? alsoFloor() : 0;
            for (const auto& trace : traces) {
                ms += trace->replayMs();
                m_queries += trace->queries.size();
            }
            return ms;
        });
    // The runs are in milliseconds and the benchmark library takes seconds, so 250 becomes 0.25.
    if (done)
        m_state.SetIterationTime(m_measured.runs.back() / 1000.0);
    return done;
}

void BesideFloor::run(const std::function<void()>& path)
{
    runChecked([&path] {
        path();
        return true;
    });
}

void BesideFloor::runShown(const std::function<void()>& path, const QTableView& grid, QTableView& plain)
{
    runChecked(
        [&path] {
            path();
            return true;
        },
        [&] { return shownGridMs(grid, plain); });
}

// The path must lead to present() on the given writer, as its result tells whether the PDF was
// written. The floor draws the same pages into a file of its own, and pages() is evaluated before
// pdfMs starts its clock.
void timeReportToPdf(benchmark::State& state, SqliteDatabase& db, KeepingPdfWriter& pdf, const std::function<void()>& path)
{
    const QString floorPdf = pdf.path() + QStringLiteral(".floor.pdf");
    {
        BesideFloor measured(state, {&db});
        for (auto _ : state) {
            const bool written = measured.runChecked(
                [&] {
                    path();
                    return pdf.written();
                },
                [&] { return pdfMs(pdf.design(), pdf.pages(), floorPdf); });
            if (!written) {
                state.SkipWithError("the PDF was not written");
                break;
            }
        }
    }
    QFile::remove(floorPdf);
    state.counters["pages"] = pdf.pageCount();
}

void timeWriteToFile(benchmark::State& state, SqliteDatabase& db, const QString& file, const std::function<void()>& path)
{
    const QString floorFile = file + QStringLiteral(".floor");
    {
        BesideFloor measured(state, {&db});
        for (auto _ : state) {
            // Removed before each run, so that the file's existence afterwards proves that this
            // run wrote it.
            QFile::remove(file);
            const bool written = measured.runChecked(
                [&] {
                    path();
                    return QFile::exists(file);
                },
                [&] { return BenchSupport::fileBytesFloorMs(file, floorFile); });
            if (!written) {
                state.SkipWithError("the file was not written");
                break;
            }
        }
    }
    // Read after the loop, so it is the size from the last run. The written file itself stays;
    // only the floor's copy is removed.
    state.counters["bytes"] = double(QFile(file).size());
    QFile::remove(floorFile);
}

} // namespace DurableWorkFloor
