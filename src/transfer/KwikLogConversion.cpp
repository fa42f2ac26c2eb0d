// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogConversion.h"
#include "transfer/ImportCancel.h"
#include "transfer/KwikLogQsoRecord.h"
#include "transfer/KwikLogRow.h"
#include "transfer/KwikLogStateRecord.h"
#include "transfer/ReportLineSpool.h"

#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/HugePageHeap.h"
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
#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("Import KwikLog Files");
// Records are read this many at a time.
constexpr qint64 kRecordsPerRead = 512;

// The QSO files' step asks for the places of a record's call, county and time among its texts
// this many records ahead, and shows its count as text once every kCountShownEvery records and
// at each file's end.
constexpr int kCallsAhead = 8;
constexpr int kCountShownEvery = 256;
// A step's rows go into [Temp - QSOs] kStagingBatch to a statement.
constexpr int kStagingBatch = 32;
constexpr int kStagingColumns = 22;
// Places among those columns.
constexpr int kFrequencyColumn = 8, kHisRstColumn = 11, kMyRstColumn = 12, kQsoFileColumn = 13, kCardNumberColumn = 16, kAwardColumn = 17,
              kSpecialColumn = 18, kQsoColumn = 19, kConfirmedColumn = 20, kBigRigColumn = 21;
constexpr int kStagingTexts = 18;
// The log's page cache (PRAGMA cache_size) fills with the staged rows until a step commits.
constexpr std::size_t kStagingRoom = std::size_t(32) << 20;

// One value of a staging row as it is bound.
struct StagedValue {
    enum Kind : quint8 { Null, Integer, Text };
    Kind kind = Null;
    qint64 integer = 0;
    QByteArrayView text; // UTF-8

    static StagedValue number(qint64 n) { return {Integer, n, {}}; }
    static StagedValue utf8(QByteArrayView bytes) { return {Text, 0, bytes}; }
};
using StagedValues = std::array<StagedValue, kStagingColumns>;

// The INSERT of a step into [Temp - QSOs]: rows wait until a batch is whole, which goes in with
// one statement; flush() writes those waiting, fewer than a batch one by one. Unset columns
// bind Null.
class StagingInsert
{
public:
    // A column that holds the same value (Null or a number) in every row of a step: written into
    // the statement as that value rather than bound again for each row.
    struct Fixed {
        int column;
        StagedValue value;
    };

    // Where the texts of the rows are: Kept, each where it was when its row was handed over,
    // unchanged, until the insert ends (a statement keeps a text it was bound to, and is bound
    // again only where a row's text is another one); or Copied into the insert's own buffers,
    // which the next rows reuse (every text is bound again).
    enum class Texts { Kept, Copied };

    StagingInsert(SqliteDatabase& db, Texts texts, std::initializer_list<Fixed> fixed = {})
        : m_texts(texts)
        , m_fixed(fixedColumns(fixed))
        , m_one(db.prepare(sql(1, m_fixed)))
        , m_batch(db.prepare(sql(kStagingBatch, m_fixed)))
        , m_boundOne(kStagingColumns)
        , m_boundBatch(size_t(kStagingBatch) * kStagingColumns)
    {
    }

    // The values of the next row, in the order of the statement's columns: Record ID, Call, His
    // State, His County, My State, My County, Log Date, Log Time, Frequency, Band, Mode, His RST,
    // My RST, QSO File, They Mobile, You Mobile, Card Number, Award, Special, QSO, Confirmed, Big
    // Rig. The texts they point to are as the insert's Texts say; the fixed columns' values are
    // not read. push() adds it.
    StagedValues& next() { return m_rows[size_t(m_waiting)]; }
    void push()
    {
        if (++m_waiting == kStagingBatch)
            flush();
    }

    // A row made of texts: they are copied into the row's own buffers. A row that differs from
    // the statement in a fixed column is refused: the statement would store the fixed value.
    void add(const KwikLogRow& r)
    {
        if (m_texts != Texts::Copied)
            throw std::logic_error("a row of texts is copied into buffers the next rows reuse");
        StagedValues& values = next();
        auto& buffers = m_buffers[size_t(m_waiting)];
        int i = 0;
        values[size_t(i++)] = StagedValue::number(r.recordId);
        size_t column = 0;
        for (const KwikLogRow::Text* text :
             {&r.call, &r.hisState, &r.hisCounty, &r.myState, &r.myCounty, &r.logDate, &r.logTime, &r.frequency, &r.band, &r.mode, &r.hisRst,
              &r.myRst, &r.qsoFile, &r.theyMobile, &r.youMobile, &r.cardNumber, &r.award, &r.special}) {
            values[size_t(i++)] = text->has_value() ? StagedValue::utf8(utf8Into(**text, buffers[column])) : StagedValue();
            ++column;
        }
        for (const bool flag : {r.qso, r.confirmed, r.bigRig})
            values[size_t(i++)] = StagedValue::number(flag ? 1 : 0);
        for (size_t c = 0; c < values.size(); ++c)
            if (const std::optional<StagedValue>& fixed = m_fixed[c];
                fixed && (values[c].kind != fixed->kind || values[c].integer != fixed->integer))
                throw std::logic_error("a staged row differs from the value its statement writes in one of its columns");
        push();
    }

    // Writes the rows waiting, in their order.
    void flush()
    {
        if (m_waiting == kStagingBatch) {
            int at = 0;
            for (const StagedValues& row : m_rows)
                bindRow(m_batch, m_boundBatch, at, row);
            m_batch.run();
        } else {
            for (int r = 0; r < m_waiting; ++r) {
                int at = 0;
                bindRow(m_one, m_boundOne, at, m_rows[size_t(r)]);
                m_one.run();
            }
        }
        m_waiting = 0;
    }

    // A text's UTF-8 in the buffer: plain ASCII (nearly every text of a KwikLog file) copied
    // character by character, without a conversion of its own.
    static QByteArrayView utf8Into(const QString& text, std::string& buffer)
    {
        buffer.resize(size_t(text.size()));
        char* out = buffer.data();
        for (const QChar c : text) {
            if (c.unicode() >= 0x80) {
                const QByteArray utf8 = text.toUtf8();
                buffer.assign(utf8.constData(), size_t(utf8.size()));
                break;
            }
            *out++ = char(c.unicode());
        }
        return QByteArrayView(buffer.data(), qsizetype(buffer.size()));
    }

private:
    using FixedColumns = std::array<std::optional<StagedValue>, kStagingColumns>;

    static FixedColumns fixedColumns(std::initializer_list<Fixed> fixed)
    {
        FixedColumns out{};
        for (const Fixed& f : fixed) {
            if (f.value.kind == StagedValue::Text)
                throw std::logic_error("a fixed staging column holds Null or a number");
            out[size_t(f.column)] = f.value;
        }
        return out;
    }
    static QString sql(int rows, const FixedColumns& fixed)
    {
        QString tuple = QStringLiteral("(");
        for (size_t c = 0; c < fixed.size(); ++c) {
            if (c > 0)
                tuple += QStringLiteral(", ");
            if (!fixed[c])
                tuple += QLatin1Char('?');
            else if (fixed[c]->kind == StagedValue::Null)
                tuple += QStringLiteral("NULL");
            else
                tuple += QString::number(fixed[c]->integer);
        }
        tuple += QLatin1Char(')');
        QString text = QStringLiteral(
            "INSERT INTO [Temp - QSOs] ([Record ID], [Call], [His State], [His County], [My State], [My County], [Log Date], "
            "[Log Time], [Frequency], [Band], [Mode], [His RST], [My RST], [QSO File], [They Mobile], [You Mobile], "
            "[Card Number], [Award], [Special], [QSO], [Confirmed], [Big Rig]) VALUES ");
        for (int r = 0; r < rows; ++r)
            text += (r ? QStringLiteral(", ") : QString()) + tuple;
        return text;
    }
    // A row's values after parameter at, the fixed columns left out; with the texts kept, a
    // parameter the statement holds the same value in already is left as it is.
    void bindRow(SqliteStatement& statement, std::vector<std::optional<StagedValue>>& bound, int& at, const StagedValues& row) const
    {
        for (size_t c = 0; c < row.size(); ++c) {
            if (m_fixed[c])
                continue;
            const StagedValue& value = row[c];
            std::optional<StagedValue>& held = bound[size_t(at++)];
            if (m_texts == Texts::Kept) {
                if (held && same(*held, value))
                    continue;
                held = value;
            }
            bind(statement, at, value);
        }
    }
    // The same value by the same text, where it stands.
    static bool same(const StagedValue& a, const StagedValue& b)
    {
        return a.kind == b.kind && a.integer == b.integer && a.text.data() == b.text.data() && a.text.size() == b.text.size();
    }
    static void bind(SqliteStatement& statement, int at, const StagedValue& value)
    {
        switch (value.kind) {
        case StagedValue::Null: statement.bindNull(at); break;
        case StagedValue::Integer: statement.bindInteger(at, value.integer); break;
        case StagedValue::Text: statement.bindUtf8(at, value.text); break;
        }
    }

    Texts m_texts;
    FixedColumns m_fixed;
    SqliteStatement m_one, m_batch;
    // What each parameter of the statements holds, when the texts are kept.
    std::vector<std::optional<StagedValue>> m_boundOne, m_boundBatch;
    std::array<StagedValues, kStagingBatch> m_rows;
    std::array<std::array<std::string, kStagingTexts>, kStagingBatch> m_buffers; // add()'s texts
    int m_waiting = 0;
};

// What a connection has changed of its database file (rows and tables), and what others have:
// the same stamp twice means nothing was written between.
struct WriteStamp {
    sqlite3* db = nullptr;
    sqlite3_int64 changes = -1;
    qint64 dataVersion = -1;
    qint64 schemaVersion = -1;

    static WriteStamp of(SqliteDatabase& db)
    {
        return {db.handle(), sqlite3_total_changes64(db.handle()), db.scalar(QStringLiteral("PRAGMA main.data_version")).toLongLong(),
                db.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong()};
    }
    bool operator==(const WriteStamp& other) const
    {
        return db == other.db && changes == other.changes && dataVersion == other.dataVersion && schemaVersion == other.schemaVersion;
    }
};

// The eight values Step 05 compares, in its order: [Log Date], [Call], [His State], [His
// County], [My State], [My County], [Mode], [Log Time].
constexpr int kKeyCount = 8;
constexpr std::array<KwikLogQsoRecord::Column, kKeyCount> kKeyColumns = {
    KwikLogQsoRecord::Column::Date,     KwikLogQsoRecord::Column::Call,     KwikLogQsoRecord::Column::HisState,
    KwikLogQsoRecord::Column::HisCounty, KwikLogQsoRecord::Column::MyState, KwikLogQsoRecord::Column::MyCounty,
    KwikLogQsoRecord::Column::Mode,     KwikLogQsoRecord::Column::Time};

// A stored text as Step 05 compares it: blanks trimmed at both ends as SQLite's trim() does,
// then as NOCASE reads it.
void foldKey(QByteArrayView text, std::string& into) { SqliteText::noCaseFolded(SqliteText::trimmed(text), into); }

} // namespace

// The staging rows as Step 05 compares them: each row's eight keys as numbers, one per distinct
// folded text of its column.
struct KwikLogConversion::StagedKeys {
    struct Row {
        qint64 rowid = 0, recordId = 0;
        std::array<quint32, kKeyCount> keys{};
    };
    std::vector<Row> rows;
    std::array<QHash<QByteArray, quint32>, kKeyCount> numbers;
    std::array<std::vector<QByteArray>, kKeyCount> texts; // by number
    WriteStamp stamp; // the table as the rows were taken from it
    std::string folded;

    // The number of a column's key, from its stored text.
    quint32 key(int column, QByteArrayView stored)
    {
        foldKey(stored, folded);
        QHash<QByteArray, quint32>& known = numbers[size_t(column)];
        const auto it = known.constFind(QByteArray::fromRawData(folded.data(), qsizetype(folded.size())));
        if (it != known.constEnd())
            return it.value();
        std::vector<QByteArray>& list = texts[size_t(column)];
        const auto number = quint32(list.size());
        list.emplace_back(folded.data(), qsizetype(folded.size()));
        known.insert(list.back(), number);
        return number;
    }

    // Each key's number replaced by its place among its column's texts in NOCASE order, so that
    // rows sort by their keys as numbers.
    void rank()
    {
        for (int c = 0; c < kKeyCount; ++c) {
            const std::vector<QByteArray>& list = texts[size_t(c)];
            std::vector<quint32> order(list.size());
            for (quint32 n = 0; n < order.size(); ++n)
                order[n] = n;
            std::sort(order.begin(), order.end(), [&list](quint32 a, quint32 b) {
                return std::string_view(list[a].constData(), size_t(list[a].size())) < std::string_view(list[b].constData(), size_t(list[b].size()));
            });
            std::vector<quint32> place(list.size());
            for (quint32 p = 0; p < order.size(); ++p)
                place[order[p]] = p;
            for (Row& row : rows)
                row.keys[size_t(c)] = place[row.keys[size_t(c)]];
        }
    }
};

// The largest Record ID of [Temp - QSOs] as a step left it, while nothing else has written to it.
struct KwikLogConversion::LargestRecordId {
    qint64 id = 0;
    WriteStamp stamp; // the table as the step left it

    // The id while the table is as the step left it; nothing once it has been written since.
    static std::optional<qint64> current(std::unique_ptr<LargestRecordId>& known, SqliteDatabase& db)
    {
        if (known && known->stamp == WriteStamp::of(db))
            return known->id;
        known.reset();
        return std::nullopt;
    }
};

namespace {

// The staging texts of the QSO files' fields, each distinct field's made once: a log repeats
// its calls, dates, counties, modes and reports thousands of times. The texts stay put until
// the step ends, so rows bind them where they stand.
class QsoFieldTexts
{
public:
    struct Text {
        QByteArray utf8;
        quint32 key = 0;     // for the columns Step 05 compares, the number of the folded text
        bool bigRig = false; // for the Big Rig column
    };

    QsoFieldTexts(int runYear, KwikLogConversion::StagedKeys& keys)
        : m_runYear(runYear)
        , m_keys(keys)
    {
        for (int k = 0; k < kKeyCount; ++k)
            m_keyOf[size_t(kKeyColumns[size_t(k)])] = k;
    }

    const Text& of(KwikLogQsoRecord::Column column, QByteArrayView bytes)
    {
        Made& made = m_made[size_t(column)];
        // The field packed once: compared with the last one's and looked up by the same numbers.
        const std::optional<Packed> packed = bytes.size() <= kPackedBytes ? std::optional<Packed>(pack(bytes)) : std::nullopt;
        // Neighbouring records often share a field (the date, my county, the mode).
        if (made.last && packed && made.lastPacked && *packed == *made.lastPacked)
            return *made.last;
        const Text* text = packed ? made.table[made.slotOf(*packed)].text : made.find(bytes);
        if (!text) {
            const QString value = KwikLogQsoRecord::columnText(column, bytes, m_runYear);
            Text& t = made.texts.emplace_back();
            t.utf8 = value.toUtf8();
            if (const int k = m_keyOf[size_t(column)]; k >= 0)
                t.key = m_keys.key(k, t.utf8);
            t.bigRig = column == KwikLogQsoRecord::Column::BigRig && KwikLogQsoRecord::isBigRig(value);
            made.add(bytes, &t);
            text = &t;
        }
        made.lastPacked = packed;
        made.last = text;
        return *text;
    }

    // Asks for the place where a field's text is looked for ahead of the look: a log has
    // thousands of calls, and the record's other work then overlaps the wait for that memory.
    void prefetch(KwikLogQsoRecord::Column column, QByteArrayView bytes) const
    {
        const Made& made = m_made[size_t(column)];
        if (bytes.size() <= kPackedBytes)
            __builtin_prefetch(&made.table[Made::hash(pack(bytes)) & (made.table.size() - 1)]);
    }

private:
    // A field of at most 15 bytes (every field of a record) packed with its length into two
    // numbers: equal fields, equal numbers.
    struct Packed {
        quint64 low = 0, high = 0;
        bool operator==(const Packed& other) const { return low == other.low && high == other.high; }
    };
    static constexpr qsizetype kPackedBytes = 15;
    static Packed pack(QByteArrayView bytes)
    {
        std::array<char, 16> buffer{};
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
        buffer[15] = char(bytes.size());
        Packed p;
        std::memcpy(&p.low, buffer.data(), 8);
        std::memcpy(&p.high, buffer.data() + 8, 8);
        return p;
    }

    // One column's texts, found by the field's bytes: packed fields in an open table that holds
    // the packed bytes where it looks (one comparison, no pointer to follow), longer ones by
    // their bytes.
    struct Made {
        std::deque<Text> texts;
        struct Slot {
            Packed bytes;
            const Text* text = nullptr;
        };
        std::vector<Slot> table = std::vector<Slot>(64);
        size_t used = 0;
        QHash<QByteArray, const Text*> longer;
        std::optional<Packed> lastPacked; // the last field's bytes, when they were packed
        const Text* last = nullptr;

        static size_t hash(const Packed& p)
        {
            quint64 h = (p.low ^ (p.high * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
            return size_t(h ^ (h >> 31));
        }
        size_t slotOf(const Packed& p) const
        {
            const size_t mask = table.size() - 1;
            size_t at = hash(p) & mask;
            while (table[at].text && !(table[at].bytes == p))
                at = (at + 1) & mask;
            return at;
        }
        const Text* find(QByteArrayView bytes) const
        {
            if (bytes.size() > kPackedBytes)
                return longer.value(QByteArray::fromRawData(bytes.data(), bytes.size()));
            return table[slotOf(pack(bytes))].text;
        }
        void add(QByteArrayView bytes, const Text* text)
        {
            if (bytes.size() > kPackedBytes) {
                longer.insert(bytes.toByteArray(), text);
                return;
            }
            // Never more than half full, so a look ends soon at an empty slot.
            if (2 * (used + 1) > table.size()) {
                std::vector<Slot> old(table.size() * 2);
                old.swap(table);
                for (const Slot& s : old)
                    if (s.text)
                        table[slotOf(s.bytes)] = s;
            }
            const Packed p = pack(bytes);
            table[slotOf(p)] = {p, text};
            ++used;
        }
    };
    int m_runYear;
    KwikLogConversion::StagedKeys& m_keys;
    std::array<Made, KwikLogQsoRecord::ColumnCount> m_made;
    std::array<int, KwikLogQsoRecord::ColumnCount> m_keyOf = [] {
        std::array<int, KwikLogQsoRecord::ColumnCount> none{};
        none.fill(-1);
        return none;
    }();
};

// Reads a file of fixed-length records a block at a time.
class RecordFile
{
public:
    RecordFile(const QString& path, int recordSize) : m_file(path), m_size(recordSize) {}

    // Read in blocks of whole records: QFile's own buffer would only copy them once more.
    bool open() { return m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    QString errorString() const { return m_file.errorString(); }
    qint64 records() const { return m_file.size() / m_size; }
    // Bytes after the last whole record.
    qint64 trailingBytes() const { return m_file.size() % m_size; }
    // The record that many after the one next() gave last, when it is in the block read; an
    // empty view otherwise.
    QByteArrayView ahead(int records) const
    {
        const qsizetype at = m_at + qsizetype(records - 1) * m_size;
        if (records < 1 || at + m_size > m_block.size())
            return {};
        return QByteArrayView(m_block.constData() + at, m_size);
    }
    // The next whole record, or an empty view at the end.
    QByteArrayView next()
    {
        if (m_at + m_size > m_block.size()) {
            if (m_read >= records())
                return {};
            const qint64 count = qMin(kRecordsPerRead, records() - m_read);
            // Into the same buffer every time.
            m_block.resize(count * m_size);
            const qint64 got = m_file.read(m_block.data(), count * m_size);
            m_block.resize(qMax<qint64>(got, 0));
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

KwikLogConversion::~KwikLogConversion() = default;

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
    using KwikLogQsoRecord::Column;
    StepResult result;
    SqliteDatabase& db = m_session.logDb();
    const int year = runYear();
    const qint64 firstId = m_recordId;
    m_stagedKeys.reset();
    m_largestRecordId.reset();
    m_progress.setThinkingCaption(QStringLiteral("Deleting Previous Records"));
    m_progress.StartTimer();
    // Room in 2 MB pages for the page cache the staged rows fill: a page fault per 4 KB of it
    // costs more than the rows' inserts.
    const HugePageHeap room(kStagingRoom);
    try {
        auto keys = std::make_unique<StagedKeys>();
        QsoFieldTexts texts(year, *keys);
        std::deque<QByteArray> fileNames; // bound by the rows of each file until they are written
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM [Temp - QSOs]"));
        // A contact of a QSO file has no card number, award or special mark, and is a QSO not
        // yet confirmed.
        StagingInsert insert(db, StagingInsert::Texts::Kept,
                             {{kCardNumberColumn, StagedValue()},
                              {kAwardColumn, StagedValue()},
                              {kSpecialColumn, StagedValue()},
                              {kQsoColumn, StagedValue::number(1)},
                              {kConfirmedColumn, StagedValue::number(0)}});
        m_progress.setThinkingCaption(QStringLiteral("Converting QSO Files"));
        m_recordId = 0;
        const QStringList names = QsoFiles(m_folder);
        {
            qint64 records = 0;
            for (const QString& name : names)
                records += QFileInfo(QDir(m_folder).filePath(name)).size() / KwikLogQsoRecord::Size;
            keys->rows.reserve(size_t(records));
        }
        for (const QString& name : names) {
            m_progress.setTaskCaption(QStringLiteral("Converting:"));
            m_progress.setCountCaption(QStringLiteral("Record Count:"));
            m_progress.setTask(name);
            RecordFile file(QDir(m_folder).filePath(name), KwikLogQsoRecord::Size);
            if (!file.open())
                throw std::runtime_error(QStringLiteral("The QSO file %1 cannot be read: %2").arg(name, file.errorString()).toStdString());
            const QByteArrayView fileName = fileNames.emplace_back(name.toUtf8());
            m_progress.setProgressMin(0);
            m_progress.setProgressMax(file.records());
            qint64 number = 0;
            int sinceShown = 0;
            std::array<char, 8> scratch{};
            for (QByteArrayView record = file.next(); !record.isEmpty(); record = file.next()) {
                ++number;
                if (const QByteArrayView later = file.ahead(kCallsAhead); !later.isEmpty())
                    for (const Column c : {Column::Call, Column::HisCounty, Column::Time})
                        texts.prefetch(c, KwikLogQsoRecord::columnBytes(later, c, scratch));
                if (KwikLogQsoRecord::IsValidQSORecord(record)) {
                    // The row of KwikLogQsoRecord::row(), its texts made once per distinct field;
                    // each column's looked up once for the record, the keys read from the same.
                    std::array<const QsoFieldTexts::Text*, KwikLogQsoRecord::ColumnCount> got{};
                    const auto text = [&](Column c) -> const QsoFieldTexts::Text& {
                        const QsoFieldTexts::Text*& t = got[size_t(c)];
                        if (!t)
                            t = &texts.of(c, KwikLogQsoRecord::columnBytes(record, c, scratch));
                        return *t;
                    };
                    StagedValues& row = insert.next();
                    row[0] = StagedValue::number(++m_recordId);
                    const Column columns[] = {Column::Call,      Column::HisState, Column::HisCounty, Column::MyState, Column::MyCounty,
                                              Column::Date,      Column::Time,     Column::Frequency, Column::Band,    Column::Mode,
                                              Column::HisRst,    Column::MyRst};
                    int at = 1;
                    for (const Column c : columns)
                        row[size_t(at++)] = StagedValue::utf8(text(c).utf8);
                    row[size_t(at++)] = StagedValue::utf8(fileName);
                    row[size_t(at++)] = StagedValue::utf8(text(Column::TheyMobile).utf8);
                    row[size_t(at++)] = StagedValue::utf8(text(Column::YouMobile).utf8);
                    row[size_t(kBigRigColumn)] = StagedValue::number(text(Column::BigRig).bigRig ? 1 : 0);
                    StagedKeys::Row& keyed = keys->rows.emplace_back();
                    keyed.recordId = m_recordId;
                    for (int k = 0; k < kKeyCount; ++k)
                        keyed.keys[size_t(k)] = text(kKeyColumns[size_t(k)]).key;
                    insert.push();
                    ++result.rows;
                    m_progress.setProgressValue(number);
                    // The count as text now and then, and as the file's last record leaves it.
                    if (++sinceShown == kCountShownEvery) {
                        m_progress.setCount(QString::number(m_recordId));
                        sinceShown = 0;
                    }
                } else {
                    // Its contact is not in the new log: the user is told which it was and why.
                    ++result.skippedRecords;
                    if (m_skippedLines)
                        m_skippedLines->append(KwikLogQsoRecord::SkippedRecordText(record, name, number, year));
                }
                if (stopped()) {
                    m_progress.setCount(QString::number(m_recordId));
                    insert.flush();
                    tx.commit();
                    result.outcome = Stopped;
                    m_progress.StopTimer();
                    return result;
                }
            }
            if (sinceShown > 0)
                m_progress.setCount(QString::number(m_recordId));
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
        insert.flush();
        // The table holds the step's rows only, each given the rowid after the largest: the
        // rowids run on from the first without a gap, in the rows' order.
        bool spanned = false;
        qint64 firstRowid = 0;
        {
            // Each end found apart: asked together, they are found by reading every row.
            SqliteStatement span =
                db.prepare(QStringLiteral("SELECT (SELECT min(rowid) FROM [Temp - QSOs]), (SELECT max(rowid) FROM [Temp - QSOs])"));
            spanned = span.step() && !keys->rows.empty() && span.integer(1) - span.integer(0) + 1 == qint64(keys->rows.size());
            firstRowid = span.integer(0);
        }
        tx.commit();
        // The table holds the step's rows only, numbered from 1: the last Record ID given is its
        // largest.
        const WriteStamp stamp = WriteStamp::of(db);
        m_largestRecordId = std::make_unique<LargestRecordId>(LargestRecordId{m_recordId, stamp});
        if (spanned) {
            for (size_t i = 0; i < keys->rows.size(); ++i)
                keys->rows[i].rowid = firstRowid + qint64(i);
            keys->stamp = stamp;
            m_stagedKeys = std::move(keys);
        }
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
    // The keys of the rows Step 04 staged, while nothing has written to the table since.
    std::unique_ptr<StagedKeys> keys = std::move(m_stagedKeys);
    // The marks change no Record ID: the largest known before them is the largest after them.
    std::unique_ptr<LargestRecordId> largest = std::move(m_largestRecordId);
    const auto marksCommitted = [&] {
        if (largest) {
            largest->stamp = WriteStamp::of(db);
            m_largestRecordId = std::move(largest);
        }
    };
    m_progress.StartTimer();
    try {
        if (keys && !(keys->stamp == WriteStamp::of(db)))
            keys.reset();
        LargestRecordId::current(largest, db);
        const qint64 total = keys ? qint64(keys->rows.size()) : db.scalar(QStringLiteral("SELECT count(*) FROM [Temp - QSOs]")).toLongLong();
        m_progress.setThinkingCaption(QStringLiteral("Checking for Duplicate QSO Records"));
        m_progress.setProgressMin(0);
        m_progress.setProgressMax(total);
        m_progress.setTaskCaption(QStringLiteral("Checking:"));
        m_progress.setCountCaption(QStringLiteral("Duplicate Count:"));
        Transaction tx(db);
        if (!keys) {
            keys = std::make_unique<StagedKeys>();
            keys->rows.reserve(size_t(total));
            static const char* const kKeys[] = {"[Log Date]", "[Call]",      "[His State]", "[His County]",
                                                "[My State]", "[My County]", "[Mode]",      "[Log Time]"};
            QStringList columns;
            for (const char* column : kKeys)
                columns << QStringLiteral("trim(coalesce(%1, ''))").arg(QLatin1String(column));
            SqliteStatement read = db.prepare(QStringLiteral("SELECT rowid, [Record ID], %1 FROM [Temp - QSOs]").arg(columns.join(QStringLiteral(", "))));
            sqlite3_stmt* h = read.handle();
            while (read.step()) {
                StagedKeys::Row row{read.integer(0), read.integer(1), {}};
                for (int i = 0; i < kKeyCount; ++i) {
                    const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(h, i + 2));
                    row.keys[size_t(i)] = keys->key(i, QByteArrayView(bytes ? bytes : "", sqlite3_column_bytes(h, i + 2)));
                }
                keys->rows.push_back(row);
            }
        }
        // Equal keys sort together, the lowest Record ID first: that row is kept. The keys are
        // compared as SQLite's NOCASE compares them, sorted here rather than by the database,
        // which would sort whole records.
        keys->rank();
        std::vector<StagedKeys::Row>& rows = keys->rows;
        std::sort(rows.begin(), rows.end(), [](const StagedKeys::Row& a, const StagedKeys::Row& b) {
            if (a.keys != b.keys)
                return a.keys < b.keys;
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
            if (at > 0 && rows[at].keys == rows[at - 1].keys) {
                repeats << rows[at].rowid;
                ++result.rows;
            }
            if (stopped()) {
                m_progress.setCount(QString::number(result.rows));
                markRepeats();
                tx.commit();
                marksCommitted();
                result.outcome = Stopped;
                m_progress.StopTimer();
                return result;
            }
        }
        m_progress.setCount(QString::number(result.rows));
        markRepeats();
        tx.commit();
        marksCommitted();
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
    const HugePageHeap room(kStagingRoom);
    try {
        // The Record IDs run on from the largest in the table; known without reading the table
        // while it is as the steps before left it.
        if (const std::optional<qint64> known = LargestRecordId::current(m_largestRecordId, db)) {
            m_recordId = *known;
        } else {
            const QVariant largest = db.scalar(QStringLiteral("SELECT max([Record ID]) FROM [Temp - QSOs]"));
            m_recordId = largest.isNull() ? 0 : largest.toLongLong();
        }
        m_largestRecordId.reset();
        Transaction tx(db);
        // A book row has no frequency, reports or QSO file, and is no QSO.
        StagingInsert insert(db, StagingInsert::Texts::Copied,
                             {{kFrequencyColumn, StagedValue()},
                              {kHisRstColumn, StagedValue()},
                              {kMyRstColumn, StagedValue()},
                              {kQsoFileColumn, StagedValue()},
                              {kQsoColumn, StagedValue::number(0)}});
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
                    insert.flush();
                    tx.commit();
                    result.outcome = Stopped;
                    m_progress.StopTimer();
                    return result;
                }
            }
            result.converted << state;
        }
        insert.flush();
        tx.commit();
    } catch (const std::exception& e) {
        m_recordId = firstId;
        m_bookRows = firstCount;
        fail(result, QStringLiteral("The state files were not converted; the staging table is as it was before:\n") + QString::fromUtf8(e.what()));
    }
    m_progress.StopTimer();
    return result;
}
