// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogConversion.h"
#include "transfer/ImportCancel.h"
#include "transfer/KwikLogQsoRecord.h"
#include "transfer/KwikLogRow.h"
#include "transfer/KwikLogStateRecord.h"
#include "transfer/ReportLineSpool.h"

#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <array>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("Import KwikLog Files");
// Records are read this many at a time.
constexpr qint64 kRecordsPerRead = 512;

// The one INSERT of a step into [Temp - QSOs]; unset columns bind Null.
class StagingInsert
{
public:
    explicit StagingInsert(SqliteDatabase& db)
        : m_insert(db.prepare(QStringLiteral(
              "INSERT INTO [Temp - QSOs] ([Record ID], [Call], [His State], [His County], [My State], [My County], [Log Date], "
              "[Log Time], [Frequency], [Band], [Mode], [His RST], [My RST], [QSO File], [They Mobile], [You Mobile], "
              "[Card Number], [Award], [Special], [QSO], [Confirmed], [Big Rig]) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
    {
    }

    void add(const KwikLogRow& r)
    {
        int i = 0;
        m_insert.bindInteger(++i, r.recordId);
        size_t column = 0;
        for (const KwikLogRow::Text* text :
             {&r.call, &r.hisState, &r.hisCounty, &r.myState, &r.myCounty, &r.logDate, &r.logTime, &r.frequency, &r.band, &r.mode, &r.hisRst,
              &r.myRst, &r.qsoFile, &r.theyMobile, &r.youMobile, &r.cardNumber, &r.award, &r.special}) {
            if (text->has_value())
                bindText(++i, **text, m_texts[column]);
            else
                m_insert.bindNull(++i);
            ++column;
        }
        for (const bool flag : {r.qso, r.confirmed, r.bigRig})
            m_insert.bindInteger(++i, flag ? 1 : 0);
        m_insert.run();
    }

private:
    // A text of plain ASCII (nearly every one of a KwikLog file) bound from a buffer of its
    // column, kept from row to row, without a conversion of its own.
    void bindText(int index, const QString& text, std::string& buffer)
    {
        buffer.resize(size_t(text.size()));
        char* out = buffer.data();
        for (const QChar c : text) {
            if (c.unicode() >= 0x80) {
                m_insert.bindText(index, text);
                return;
            }
            *out++ = char(c.unicode());
        }
        m_insert.bindUtf8(index, QByteArrayView(buffer.data(), qsizetype(buffer.size())));
    }

    SqliteStatement m_insert;
    std::array<std::string, 18> m_texts; // bound until the next row's
};

// Reads a file of fixed-length records a block at a time.
class RecordFile
{
public:
    RecordFile(const QString& path, int recordSize) : m_file(path), m_size(recordSize) {}

    bool open() { return m_file.open(QIODevice::ReadOnly); }
    QString errorString() const { return m_file.errorString(); }
    qint64 records() const { return m_file.size() / m_size; }
    // Bytes after the last whole record.
    qint64 trailingBytes() const { return m_file.size() % m_size; }
    // The next whole record, or an empty view at the end.
    QByteArrayView next()
    {
        if (m_at + m_size > m_block.size()) {
            if (m_read >= records())
                return {};
            const qint64 count = qMin(kRecordsPerRead, records() - m_read);
            m_block = m_file.read(count * m_size);
            m_at = 0;
            if (m_block.size() < m_size)
                return {};
            m_read += m_block.size() / m_size;
        }
        const QByteArrayView record(m_block.constData() + m_at, m_size);
        m_at += m_size;
        return record;
    }

private:
    QFile m_file;
    int m_size;
    QByteArray m_block;
    qsizetype m_at = 0;
    qint64 m_read = 0;
};

} // namespace

KwikLogConversion::KwikLogConversion(Session& session, ProgressReporter& progress, QString folder)
    : m_session(session), m_progress(progress), m_folder(std::move(folder))
{
}

QStringList KwikLogConversion::QsoFiles(const QString& folder)
{
    QStringList files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries) {
        const QString suffix = fi.suffix();
        if (suffix.compare(QLatin1String("qso"), Qt::CaseInsensitive) == 0 || suffix.compare(QLatin1String("log"), Qt::CaseInsensitive) == 0)
            files << fi.fileName();
    }
    return files;
}

QString KwikLogConversion::StateFile(const QString& folder, const QString& state)
{
    const QString code = state.trimmed();
    if (code.isEmpty() || code.size() > 2)
        return QString();
    // Exactly as named first, then in any case ("ak" as well as "AK").
    const QDir dir(folder);
    for (const QString& name : {code.toUpper(), code.toLower(), code}) {
        const QFileInfo fi(dir.filePath(name));
        if (fi.isFile() && fi.fileName() == name)
            return fi.filePath();
    }
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name))
        if (fi.fileName().compare(code, Qt::CaseInsensitive) == 0)
            return fi.filePath();
    return QString();
}

QStringList KwikLogConversion::StateList(Session& session)
{
    QStringList states;
    SqliteStatement rs = session.logDb().prepare(
        QStringLiteral("SELECT [State ID] FROM [States] WHERE [State ID] <> 'DX' AND [State ID] <> 'XX' ORDER BY [State ID]"));
    while (rs.step())
        states << rs.text(0);
    return states;
}

qint64 KwikLogConversion::RecordLength(const QString& folder)
{
    const QString path = StateFile(folder, QStringLiteral("AK"));
    if (path.isEmpty())
        return 0;
    const qint64 length = QFileInfo(path).size();
    const qint64 quarter = length / 4;
    const qint64 rest = length % 4;
    if (rest > 2 || (rest == 2 && quarter % 2 == 1))
        return quarter + 1;
    return quarter;
}

int KwikLogConversion::runYear() const { return m_session.clock().todayLocal().year(); }

QString KwikLogConversion::userCall() const
{
    return m_session.userCall().isEmpty() ? m_session.currentCall() : m_session.userCall();
}

bool KwikLogConversion::stopped() { return UserStopsImport(m_session.prompt(), m_progress, kTitle); }

void KwikLogConversion::fail(StepResult& result, const QString& error)
{
    result.outcome = Failed;
    result.error = error;
    result.rows = 0;
    result.converted.clear();
    m_session.prompt().tell(kTitle, error, Prompt::Icon::Critical);
}

KwikLogConversion::StepResult KwikLogConversion::ConvertQSOFiles()
{
    StepResult result;
    SqliteDatabase& db = m_session.logDb();
    const int year = runYear();
    const qint64 firstId = m_recordId;
    m_progress.setThinkingCaption(QStringLiteral("Deleting Previous Records"));
    m_progress.StartTimer();
    try {
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM [Temp - QSOs]"));
        StagingInsert insert(db);
        m_progress.setThinkingCaption(QStringLiteral("Converting QSO Files"));
        m_recordId = 0;
        for (const QString& name : QsoFiles(m_folder)) {
            m_progress.setTaskCaption(QStringLiteral("Converting:"));
            m_progress.setCountCaption(QStringLiteral("Record Count:"));
            m_progress.setTask(name);
            RecordFile file(QDir(m_folder).filePath(name), KwikLogQsoRecord::Size);
            if (!file.open())
                throw std::runtime_error(QStringLiteral("The QSO file %1 cannot be read: %2").arg(name, file.errorString()).toStdString());
            m_progress.setProgressMin(0);
            m_progress.setProgressMax(file.records());
            qint64 number = 0;
            for (QByteArrayView record = file.next(); !record.isEmpty(); record = file.next()) {
                ++number;
                if (KwikLogQsoRecord::IsValidQSORecord(record)) {
                    KwikLogRow row = KwikLogQsoRecord::row(record, name, year);
                    row.recordId = ++m_recordId;
                    insert.add(row);
                    ++result.rows;
                    m_progress.setProgressValue(number);
                    m_progress.setCount(QString::number(m_recordId));
                } else {
                    // Its contact is not in the new log: the user is told which it was and why.
                    ++result.skippedRecords;
                    if (m_skippedLines)
                        m_skippedLines->append(KwikLogQsoRecord::SkippedRecordText(record, name, number, year));
                }
                if (stopped()) {
                    tx.commit();
                    result.outcome = Stopped;
                    m_progress.StopTimer();
                    return result;
                }
            }
            if (const qint64 tail = file.trailingBytes(); tail > 0) {
                ++result.partRecordFiles;
                if (m_skippedLines) {
                    const QString where = file.records() == 0 ? QStringLiteral("its %1 bytes are less than one record").arg(tail)
                                                              : QStringLiteral("the %1 bytes after record %2 are not a whole record")
                                                                    .arg(tail)
                                                                    .arg(file.records());
                    m_skippedLines->append(QStringLiteral("%1: %2 (a record is %3 bytes) and were not read")
                                               .arg(name, where)
                                               .arg(KwikLogQsoRecord::Size));
                }
            }
            result.converted << name;
        }
        tx.commit();
    } catch (const std::exception& e) {
        m_recordId = firstId;
        fail(result, QStringLiteral("The QSO files were not converted; the staging table is as it was before:\n") + QString::fromUtf8(e.what()));
    }
    m_progress.StopTimer();
    return result;
}

KwikLogConversion::StepResult KwikLogConversion::FindDuplicateQSORecords()
{
    StepResult result;
    SqliteDatabase& db = m_session.logDb();
    m_progress.StartTimer();
    try {
        const qint64 total = db.scalar(QStringLiteral("SELECT count(*) FROM [Temp - QSOs]")).toLongLong();
        m_progress.setThinkingCaption(QStringLiteral("Checking for Duplicate QSO Records"));
        m_progress.setProgressMin(0);
        m_progress.setProgressMax(total);
        m_progress.setTaskCaption(QStringLiteral("Checking:"));
        m_progress.setCountCaption(QStringLiteral("Duplicate Count:"));
        Transaction tx(db);
        // Equal keys sort together, the lowest Record ID first: that row is kept. The keys are
        // compared as SQLite's NOCASE compares them (ASCII letters folded to lower case, then
        // the bytes), sorted here rather than by the database, which would sort whole records.
        static const char* const kKeys[] = {"[Log Date]", "[Call]",   "[His State]", "[His County]",
                                            "[My State]", "[My County]", "[Mode]",      "[Log Time]"};
        constexpr int kKeyCount = int(std::size(kKeys));
        QStringList keys;
        for (const char* column : kKeys)
            keys << QStringLiteral("trim(coalesce(%1, ''))").arg(QLatin1String(column));
        struct Row {
            qint64 rowid, recordId;
            std::array<std::pair<quint32, quint32>, kKeyCount> keys; // offset and length in the texts
        };
        std::string texts;
        texts.reserve(size_t(total) * 64);
        std::vector<Row> rows;
        rows.reserve(size_t(total));
        {
            SqliteStatement read = db.prepare(QStringLiteral("SELECT rowid, [Record ID], %1 FROM [Temp - QSOs]").arg(keys.join(QStringLiteral(", "))));
            sqlite3_stmt* h = read.handle();
            while (read.step()) {
                Row row{read.integer(0), read.integer(1), {}};
                for (int i = 0; i < kKeyCount; ++i) {
                    const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(h, i + 2));
                    const int size = sqlite3_column_bytes(h, i + 2);
                    const size_t from = texts.size();
                    row.keys[size_t(i)] = {quint32(from), quint32(size)};
                    texts.append(bytes ? bytes : "", size_t(size));
                    for (char* c = texts.data() + from, *end = texts.data() + texts.size(); c != end; ++c)
                        if (*c >= 'A' && *c <= 'Z')
                            *c = char(*c - 'A' + 'a');
                }
                rows.push_back(row);
            }
        }
        const auto key = [&texts](const Row& r, int i) {
            return std::string_view(texts.data() + r.keys[size_t(i)].first, r.keys[size_t(i)].second);
        };
        const auto sameKeys = [&key](const Row& a, const Row& b) {
            for (int i = 0; i < kKeyCount; ++i)
                if (key(a, i) != key(b, i))
                    return false;
            return true;
        };
        std::sort(rows.begin(), rows.end(), [&key](const Row& a, const Row& b) {
            for (int i = 0; i < kKeyCount; ++i)
                if (const int c = key(a, i).compare(key(b, i)); c != 0)
                    return c < 0;
            return a.recordId != b.recordId ? a.recordId < b.recordId : a.rowid < b.rowid;
        });
        SqliteStatement mark = db.prepare(QStringLiteral("UPDATE [Temp - QSOs] SET [Duplicate Record] = 1 WHERE rowid = ?"));
        QList<qint64> repeats;
        // Marked in the table's order: found in the order of their keys, the repeats lie all over
        // a large staging table, and marking them as found would visit (and journal) its pages
        // at random, past what the page cache holds.
        auto markRepeats = [&] {
            std::sort(repeats.begin(), repeats.end());
            for (const qint64 rowid : repeats) {
                mark.bindInteger(1, rowid);
                mark.run();
            }
            repeats.clear();
        };
        m_progress.setTaskCaption(QStringLiteral("Record: "));
        qint64 number = 0;
        const QString ofTotal = QStringLiteral(" of %1 Records").arg(total);
        for (size_t at = 0; at < rows.size(); ++at) {
            ++number;
            m_progress.setProgressValue(number);
            if (number % 256 == 1 || at + 1 == rows.size()) {
                m_progress.setTask(QString::number(number) + ofTotal);
                m_progress.setCount(QString::number(result.rows));
            }
            if (at > 0 && sameKeys(rows[at], rows[at - 1])) {
                repeats << rows[at].rowid;
                ++result.rows;
            }
            if (stopped()) {
                m_progress.setCount(QString::number(result.rows));
                markRepeats();
                tx.commit();
                result.outcome = Stopped;
                m_progress.StopTimer();
                return result;
            }
        }
        m_progress.setCount(QString::number(result.rows));
        markRepeats();
        tx.commit();
    } catch (const std::exception& e) {
        fail(result, QStringLiteral("The repeated QSO records were not marked; the staging table is as it was before:\n")
                         + QString::fromUtf8(e.what()));
    }
    m_progress.StopTimer();
    return result;
}

KwikLogConversion::StepResult KwikLogConversion::ConvertStateFiles(const QStringList& states)
{
    const qint64 length = GetStateFileRecordLength();
    if (!KwikLogStateRecord::IsLayout(length)) {
        StepResult result;
        result.outcome = Failed;
        result.recordLength = length;
        result.error = QStringLiteral("Incorrect length for the State File AK: ") + QString::number(length);
        m_session.prompt().tell(kTitle, result.error, Prompt::Icon::Information);
        return result;
    }
    StepResult result = convertStates(states, int(length));
    result.recordLength = length;
    return result;
}

KwikLogConversion::StepResult KwikLogConversion::convertStates(const QStringList& states, int layout)
{
    StepResult result;
    SqliteDatabase& db = m_session.logDb();
    const qint64 firstId = m_recordId;
    const qint64 firstCount = m_bookRows;
    KwikLogStateRecord::Context context;
    context.userCall = userCall();
    context.yearFix = m_yearFix;
    context.runYear = runYear();
    m_progress.setThinkingCaption(QStringLiteral("Converting State Files"));
    m_progress.setTaskCaption(QStringLiteral("Converting:"));
    m_progress.setCountCaption(QStringLiteral("Record Count:"));
    m_progress.StartTimer();
    try {
        const QVariant largest = db.scalar(QStringLiteral("SELECT max([Record ID]) FROM [Temp - QSOs]"));
        m_recordId = largest.isNull() ? 0 : largest.toLongLong();
        Transaction tx(db);
        StagingInsert insert(db);
        QList<KwikLogRow> rows;
        for (const QString& entry : states) {
            const QString state = entry.trimmed().toUpper();
            m_progress.setTask(state);
            const QString path = StateFile(m_folder, state);
            if (path.isEmpty() || QFileInfo(path).size() < layout) {
                result.emptyStates << state;
                const qint64 size = path.isEmpty() ? 0 : QFileInfo(path).size();
                result.skipped << state + QStringLiteral(": ")
                                      + (path.isEmpty() ? QStringLiteral("there is no state file")
                                         : size == 0    ? QStringLiteral("the state file %1 is empty").arg(QFileInfo(path).fileName())
                                                        : QStringLiteral("the state file %1 is shorter than one record (%2 bytes; a record is %3)")
                                                           .arg(QFileInfo(path).fileName())
                                                           .arg(size)
                                                           .arg(layout));
                continue;
            }
            RecordFile file(path, layout);
            if (!file.open())
                throw std::runtime_error(
                    QStringLiteral("The state file %1 cannot be read: %2").arg(QFileInfo(path).fileName(), file.errorString()).toStdString());
            context.state = state;
            m_progress.setProgressMin(0);
            m_progress.setProgressMax(file.records());
            m_progress.setProgressValue(0);
            qint64 number = 0;
            for (QByteArrayView record = file.next(); !record.isEmpty(); record = file.next()) {
                m_progress.setProgressValue(++number);
                rows.clear();
                KwikLogStateRecord::rows(record, layout, context, rows);
                bool showCount = layout == 328;
                for (KwikLogRow& row : rows) {
                    row.recordId = ++m_recordId;
                    insert.add(row);
                    ++m_bookRows;
                    ++result.rows;
                    showCount = showCount || row.award == QLatin1String("USA - CA");
                }
                if (showCount)
                    m_progress.setCount(QString::number(m_bookRows));
                if (stopped()) {
                    tx.commit();
                    result.outcome = Stopped;
                    m_progress.StopTimer();
                    return result;
                }
            }
            result.converted << state;
        }
        tx.commit();
    } catch (const std::exception& e) {
        m_recordId = firstId;
        m_bookRows = firstCount;
        fail(result, QStringLiteral("The state files were not converted; the staging table is as it was before:\n") + QString::fromUtf8(e.what()));
    }
    m_progress.StopTimer();
    return result;
}
