// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DurableWorkFloor.h"

#include "BenchSupport.h"
#include "core/SchemaNames.h"
#include "platform/DurableSaveFile.h"
#include "platform/KeepFreedMemory.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace DurableWorkFloor {

RowWatch::RowWatch(SqliteDatabase& db)
    : m_db(db)
{
    sqlite3_update_hook(db.handle(), &RowWatch::onRow, this);
}

RowWatch::~RowWatch()
{
    sqlite3_update_hook(m_db.handle(), nullptr, nullptr);
}

void RowWatch::onRow(void* self, int operation, const char*, const char* table, long long rowid)
{
    auto* watch = static_cast<RowWatch*>(self);
    const QByteArray name(table);
    if (operation == SQLITE_DELETE) {
        watch->written[name].remove(rowid);
        watch->deleted[name].insert(rowid);
    } else {
        watch->deleted[name].remove(rowid);
        watch->written[name].insert(rowid);
    }
}

qint64 RowCopy::rowCount() const
{
    qint64 n = 0;
    for (const Table& t : tables)
        n += qint64(t.rows.size()) + qint64(t.gone.size());
    return n;
}

RowCopy copyRows(SqliteDatabase& db, const RowWatch& watch)
{
    RowCopy copy;
    // One read transaction for all the reads.
    Transaction reading(db);
    QSet<QByteArray> names;
    for (auto it = watch.written.cbegin(); it != watch.written.cend(); ++it)
        names.insert(it.key());
    for (auto it = watch.deleted.cbegin(); it != watch.deleted.cend(); ++it)
        names.insert(it.key());
    for (const QByteArray& table : std::as_const(names)) {
        RowCopy::Table t;
        const QString name = SchemaNames::QuoteTableName(QString::fromUtf8(table));
        QList<qint64> rowids(watch.written.value(table).cbegin(), watch.written.value(table).cend());
        std::sort(rowids.begin(), rowids.end());
        SqliteStatement read = db.prepare(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(name));
        for (qint64 rowid : std::as_const(rowids)) {
            read.bindAll({rowid});
            if (read.step()) {
                const int columns = sqlite3_column_count(read.handle());
                if (t.insert.isEmpty()) {
                    QStringList names;
                    QStringList marks;
                    for (int c = 0; c < columns; ++c) {
                        names << (c == 0 ? QStringLiteral("rowid") : SchemaNames::QuoteColumnName(QString::fromUtf8(sqlite3_column_name(read.handle(), c))));
                        marks << QStringLiteral("?");
                    }
                    t.insert = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)").arg(name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
                }
                std::vector<QVariant> row;
                for (int c = 0; c < columns; ++c)
                    row.push_back(read.value(c));
                t.rows.push_back(std::move(row));
            }
            read.reset();
        }
        const QSet<qint64> gone = watch.deleted.value(table);
        t.gone.assign(gone.cbegin(), gone.cend());
        std::sort(t.gone.begin(), t.gone.end());
        t.select = QStringLiteral("SELECT * FROM ") + name;
        if (!t.gone.empty())
            t.remove = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(name);
        if (!t.rows.empty() || !t.gone.empty())
            copy.tables.push_back(std::move(t));
    }
    reading.commit();
    return copy;
}

double rewriteMs(SqliteDatabase& db, const RowCopy& copy)
{
    if (copy.tables.empty())
        return 0;
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    for (const RowCopy::Table& t : copy.tables) {
        if (!t.gone.empty()) {
            SqliteStatement remove = db.prepare(t.remove);
            for (qint64 rowid : t.gone)
                remove.execute({rowid});
        }
        if (t.rows.empty())
            continue;
        SqliteStatement write = db.prepare(t.insert);
        sqlite3_stmt* h = write.handle();
        for (const std::vector<QVariant>& row : t.rows) {
            for (int c = 0; c < int(row.size()); ++c) {
                const QVariant& v = row[size_t(c)];
                switch (v.typeId()) {
                case QMetaType::UnknownType:
                    sqlite3_bind_null(h, c + 1);
                    break;
                case QMetaType::LongLong:
                case QMetaType::Int:
                    sqlite3_bind_int64(h, c + 1, v.toLongLong());
                    break;
                case QMetaType::Double:
                    sqlite3_bind_double(h, c + 1, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    sqlite3_bind_blob(h, c + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    if (v.isNull()) {
                        sqlite3_bind_null(h, c + 1);
                        break;
                    }
                    const QString text = v.toString();
                    sqlite3_bind_text16(h, c + 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            sqlite3_step(h);
            sqlite3_reset(h);
        }
    }
    tx.commit();
    return timer.nsecsElapsed() / 1e6;
}

double readMs(SqliteDatabase& db, const Read& what)
{
    if (what.select.isEmpty())
        return 0;
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    SqliteStatement read = db.prepare(what.select);
    read.bindAll(what.values);
    sqlite3_stmt* h = read.handle();
    const int columns = sqlite3_column_count(h);
    while (read.step()) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(h, c) == SQLITE_INTEGER)
                bytes += sqlite3_column_int64(h, c);
            else
                bytes += sqlite3_column_bytes16(h, c) + (sqlite3_column_text16(h, c) != nullptr);
        }
    }
    benchmark::DoNotOptimize(bytes);
    return timer.nsecsElapsed() / 1e6;
}

std::vector<QList<Report::Item>> pageItems(const Report::Layout& layout)
{
    std::vector<QList<Report::Item>> pages;
    for (int p = 0; p < layout.pageCount(); ++p)
        pages.push_back(layout.pageItems(p));
    return pages;
}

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
            QPdfWriter writer(&file);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            QPainter painter(&writer);
            const double scale = double(writer.width()) / Report::LetterWidth;
            painter.scale(scale, scale);
            QPen pen(Qt::black);
            pen.setWidthF(Report::RuleWidth);
            for (size_t p = 0; p < pages.size(); ++p) {
                if (p > 0)
                    writer.newPage();
                painter.save();
                painter.translate(design.leftMargin, design.topMargin);
                painter.setPen(pen);
                bool fontSet = false;
                Report::Font current;
                double ascent = 0;
                for (const Report::Item& item : pages[p]) {
                    if (item.kind == Report::Item::Kind::Line) {
                        painter.drawLine(item.rect.topLeft(), item.rect.height() > 0 ? QPointF(item.rect.left(), item.rect.bottom()) : item.rect.topRight());
                        continue;
                    }
                    if (item.text.isEmpty())
                        continue;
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

double fileMs(const QByteArray& bytes, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    DurableSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

KeepingPdfWriter::KeepingPdfWriter(QString path)
    : m_path(std::move(path))
{
}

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

std::vector<QList<Report::Item>> KeepingPdfWriter::pages() const
{
    QtTextMeasurer measurer;
    const Report::Layout layout(*m_design, m_data, measurer, m_context);
    return pageItems(layout);
}

PathCapture::PathCapture(SqliteDatabase& db)
    : m_db(db)
{
    m_watch.emplace(db);
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, &PathCapture::onStatement, this);
}

PathCapture::~PathCapture()
{
    if (m_watch)
        stop();
}

void PathCapture::stop()
{
    sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr);
    rows = copyRows(m_db, *m_watch);
    m_watch.reset();
}

int PathCapture::onStatement(unsigned, void* self, void* statement, void* text)
{
    // A trigger's statements come as comments; only the queries the path ran are run again.
    const char* sql = static_cast<const char*>(text);
    while (*sql == ' ' || *sql == '\n' || *sql == '\t')
        ++sql;
    if (qstrnicmp(sql, "SELECT", 6) != 0 && qstrnicmp(sql, "WITH", 4) != 0)
        return 0;
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (expanded) {
        static_cast<PathCapture*>(self)->reads << QString::fromUtf8(expanded);
        sqlite3_free(expanded);
    }
    return 0;
}

double replayMs(SqliteDatabase& db, const PathCapture& capture)
{
    double ms = 0;
    for (const QString& select : capture.reads)
        ms += readMs(db, {select, {}});
    return ms + rewriteMs(db, capture.rows);
}

BesideFloor::BesideFloor(benchmark::State& state, std::vector<SqliteDatabase*> connections)
    : m_state(state)
{
    for (SqliteDatabase* db : connections) {
        if (std::find(m_connections.begin(), m_connections.end(), db) == m_connections.end())
            m_connections.push_back(db);
    }
}

BesideFloor::~BesideFloor()
{
    reportBesideFloor(m_state, m_ms, m_floors);
}

void BesideFloor::run(const std::function<void()>& path)
{
    runTimed([&path] {
        QElapsedTimer timer;
        timer.start();
        path();
        return timer.nsecsElapsed() / 1e6;
    });
}

void BesideFloor::runTimed(const std::function<double()>& path)
{
    std::vector<std::unique_ptr<PathCapture>> captures;
    for (SqliteDatabase* db : m_connections)
        captures.push_back(std::make_unique<PathCapture>(*db));
    const double ms = path();
    for (auto& c : captures)
        c->stop();
    m_state.SetIterationTime(ms / 1000.0);
    m_ms.push_back(ms);
    double floor = 0;
    qint64 reads = 0;
    for (size_t i = 0; i < captures.size(); ++i) {
        floor += replayMs(*m_connections[i], *captures[i]);
        reads += captures[i]->reads.size();
    }
    m_floors.push_back(floor);
    m_state.counters["queries"] = double(reads);
}

void reportBesideFloor(benchmark::State& state, std::vector<double> ms, std::vector<double> floors)
{
    if (ms.empty() || floors.empty())
        return;
    std::sort(ms.begin(), ms.end());
    std::sort(floors.begin(), floors.end());
    const double median = ms[ms.size() / 2];
    const double floor = floors[floors.size() / 2];
    state.counters["median ms"] = median;
    state.counters["floor median ms"] = floor;
    state.counters["x floor"] = floor > 0 ? median / floor : 0;
}

namespace {

// One timed run of the path with the rows it writes watched: its time is the iteration's, kept
// in ms, and its peak memory raises peak. Milliseconds.
double timedRun(benchmark::State& state, SqliteDatabase& db, const std::function<void()>& path, RowCopy& copy, std::vector<double>& ms, double& peak)
{
    BenchSupport::resetPeakMemory();
    double took = 0;
    {
        const RowWatch watch(db);
        QElapsedTimer timer;
        timer.start();
        path();
        took = timer.nsecsElapsed() / 1e6;
        copy = copyRows(db, watch);
    }
    state.SetIterationTime(took / 1000.0);
    ms.push_back(took);
    peak = std::max(peak, BenchSupport::peakMemoryMB());
    return took;
}

} // namespace

void timeReportToPdf(benchmark::State& state, SqliteDatabase& db, KeepingPdfWriter& pdf, const std::function<void()>& path, const Read& source)
{
    std::vector<double> ms, floors;
    const QString floorPdf = pdf.path() + QStringLiteral(".floor.pdf");
    double peak = 0;
    for (auto _ : state) {
        RowCopy copy;
        timedRun(state, db, path, copy, ms, peak);
        if (!pdf.written()) {
            state.SkipWithError("the PDF was not written");
            break;
        }
        const std::vector<QList<Report::Item>> pages = pdf.pages();
        floors.push_back(readMs(db, source) + rewriteMs(db, copy) + readMs(db, {pdf.design().command.select, {}}) + pdfMs(pdf.design(), pages, floorPdf));
        state.counters["rows written"] = double(copy.rowCount());
    }
    QFile::remove(floorPdf);
    state.counters["pages"] = pdf.pageCount();
    state.counters["peak MB"] = peak;
    reportBesideFloor(state, ms, floors);
}

void timeWriteToFile(benchmark::State& state, SqliteDatabase& db, const QString& file, const std::function<void()>& path, const Read& source)
{
    std::vector<double> ms, floors;
    const QString floorFile = file + QStringLiteral(".floor");
    double peak = 0;
    for (auto _ : state) {
        QFile::remove(file);
        RowCopy copy;
        timedRun(state, db, path, copy, ms, peak);
        QFile written(file);
        if (!written.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the file was not written");
            break;
        }
        const QByteArray bytes = written.readAll();
        double floor = readMs(db, source) + rewriteMs(db, copy);
        for (const RowCopy::Table& t : copy.tables)
            floor += readMs(db, {t.select, {}});
        floors.push_back(floor + fileMs(bytes, floorFile));
        state.counters["rows written"] = double(copy.rowCount());
        state.counters["bytes"] = double(bytes.size());
    }
    QFile::remove(floorFile);
    state.counters["peak MB"] = peak;
    reportBesideFloor(state, ms, floors);
}

} // namespace DurableWorkFloor
