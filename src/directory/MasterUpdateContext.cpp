// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/MasterUpdateContext.h"
#include "core/MasterRowLimits.h"
#include "core/CallIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/clsCountyHunter.h"
#include "directory/colCountyHunters.h"
#include "directory/StationQsoBooks.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include "platform/RecordSet.h"
#include <sqlite3.h>

namespace {
const QString MateSchema = QStringLiteral("mate");
const QString QsoTable = QStringLiteral("QSO - Master");

// The watch of a table's work, in the connection's temporary schema for the length of the work.
const QString MovedQsos = QStringLiteral("temp.[Update - Moved QSOs]");
const QString StationRows = QStringLiteral("temp.[Update - Station Rows]");
const QString WatchedTouched = QStringLiteral("temp.[Update - Watched Tables]");
const QString ChangedRows = QStringLiteral("temp.[Update - Changed Rows]");
const QString ChangedStations = QStringLiteral("temp.[Update - Changed Stations]");
// A trigger's statements name the table they write unqualified; a temporary trigger finds the
// temporary table first.
const QString MovedQsosInTrigger = QStringLiteral("[Update - Moved QSOs]");
const QString StationRowsInTrigger = QStringLiteral("[Update - Station Rows]");
const QString WatchedTouchedInTrigger = QStringLiteral("[Update - Watched Tables]");

// The shared tables whose rows give a station what the books read of it, each row as one text
// (the Call ID apart), and whether they are its awards.
struct WatchedTable
{
    const char* table;
    const char* row; // of the row named X
    bool awards;
};
constexpr WatchedTable WatchedTables[] = {
    {"YLs", "''", false},
    {"Big Rigs", "quote(X.[Inactive])", false},
    {"Worked all Counties", "quote(X.[Award ID]) || '|' || quote(X.[Award Date]) || '|' || quote(X.[Counties])", true},
};

QString triggerName(const QString& what) { return SchemaNames::QuoteTableName(QStringLiteral("Update - Watch - ") + what); }

QList<QString> watchTriggers(bool mate)
{
    QList<QString> names{QStringLiteral("main")};
    if (mate)
        names << MateSchema;
    for (const WatchedTable& t : WatchedTables) {
        for (const char* kind : {"insert", "delete", "update"})
            names << QLatin1String(t.table) + QLatin1Char(' ') + QLatin1String(kind);
    }
    return names;
}

// The rows of a watched table as they stand, each with its side, for the watch's rows.
QString watchedRowsSelect(const WatchedTable& t, int side)
{
    const QString values = QString(QLatin1String(t.row)).replace(QLatin1String("X."), QStringLiteral("w."));
    return QStringLiteral("SELECT %1, w.[Call ID], %2, %3 FROM %4.%5 AS w")
        .arg(QString::number(t.awards ? 1 : 0), values, QString::number(side), SchemaNames::QuoteSchemaName(QLatin1String(Session::CommonSchema)),
             SchemaNames::QuoteTableName(QLatin1String(t.table)));
}
} // namespace

int MasterRows::column(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

struct MasterUpdateContext::Inserter
{
    QString key;
    SqliteStatement statement;
    QVector<int> sourceColumns; // master column for each bound value; -1 for the alias
    int callColumn = -1;
    QStringList names;       // the shared table's columns the statement writes, as bound
    QStringList sharedOnly;  // the shared table's columns it leaves to their default
    std::optional<bool> inPlace; // whether refillChangedRows can tell its rows (asked once)
    bool uniqueKey = false;      // the shared table has one
};

MasterUpdateContext::MasterUpdateContext(Session& session, ProgressReporter& progress)
    : m_session(session)
    , m_progress(progress)
{
    m_log = &session.logDb();
    if (!m_log->isAttached(QLatin1String(Session::CommonSchema)))
        throw SqliteError(SQLITE_ERROR, QStringLiteral("The shared database '%1' is not linked to the log").arg(session.commonPath()));
    const QString mate = session.teamMateCall().trimmed();
    if (!mate.isEmpty() && mate.compare(session.currentCall(), Qt::CaseInsensitive) != 0) {
        const QString path = session.logPath(mate);
        if (QFileInfo::exists(path)) {
            if (m_log->isAttached(MateSchema))
                m_log->detach(MateSchema);
            m_log->attach(path, MateSchema);
            m_mateAttached = true;
            m_mateCall = mate;
        }
    }
}

MasterUpdateContext::~MasterUpdateContext()
{
    qDeleteAll(m_inserters);
    if (m_mateAttached) {
        try {
            m_log->detach(MateSchema);
        } catch (...) {
            // Stays attached until the connection closes; nothing reads it there.
        }
    }
}

SqliteDatabase& MasterUpdateContext::master()
{
    if (!m_master)
        m_master = &m_session.masterDb();
    return *m_master;
}

QString MasterUpdateContext::shared(const QString& table)
{
    return SchemaNames::QuoteSchemaName(QLatin1String(Session::CommonSchema)) + QLatin1Char('.') + SchemaNames::QuoteTableName(table);
}

QStringList MasterUpdateContext::qsoTables() const
{
    QStringList tables{QStringLiteral("main.") + SchemaNames::QuoteTableName(QsoTable)};
    if (m_mateAttached)
        tables << SchemaNames::QuoteSchemaName(MateSchema) + QLatin1Char('.') + SchemaNames::QuoteTableName(QsoTable);
    return tables;
}

int MasterUpdateContext::execInLogs(const QString& sqlWithQsoTable, const QVariantList& params)
{
    int changed = 0;
    for (const QString& table : qsoTables())
        changed += m_log->exec(sqlWithQsoTable.arg(table), params);
    return changed;
}

bool MasterUpdateContext::masterHasTable(const QString& table)
{
    for (const QString& name : master().tableNames()) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

qint64 MasterUpdateContext::masterCount(const QString& table, const QString& where)
{
    return master().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(SchemaNames::QuoteTableName(table), where)).toLongLong();
}

MasterRows MasterUpdateContext::readMaster(const QString& table, const QString& whereAndOrder)
{
    MasterRows result;
    SqliteStatement st = master().prepare(QStringLiteral("SELECT * FROM %1 %2").arg(SchemaNames::QuoteTableName(table), whereAndOrder));
    const int columns = st.columnCount();
    for (int i = 0; i < columns; ++i)
        result.columns << st.columnName(i);
    const qint64 limit = MasterRowLimits::limitOf(table);
    while (st.step()) {
        if (result.rows.size() >= limit)
            throw SqliteError(SQLITE_TOOBIG, MasterRowLimits::refusedText(table));
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = st.value(i);
        result.rows.append(std::move(row));
    }
    return result;
}

void MasterUpdateContext::startTable(const QString& table, qint64 count, bool shortCaption)
{
    currentTable = table;
    m_progress.setTask(table + QStringLiteral(" - ") + QString::number(count) + (shortCaption ? QStringLiteral(" Rec.") : QStringLiteral(" Records")));
    m_progress.setProgressMin(0);
    m_progress.setProgressMax(count);
}

void MasterUpdateContext::countRow(qint64 counter)
{
    m_progress.setCount(QString::number(counter));
    m_progress.setProgressValue(counter);
}

void MasterUpdateContext::pollCancel()
{
    m_progress.yieldIfDue();
    if (m_progress.cancelRequested())
        throw MasterUpdateCanceled{};
}

MasterUpdateContext::Inserter& MasterUpdateContext::inserterFor(const QString& table, const MasterRows& source)
{
    if (m_lastInserter && !source.columns.isEmpty() && source.columns.constData() == m_lastColumns.constData() && table == m_lastTable)
        return *m_lastInserter;
    Inserter& found = inserterByKey(table, source);
    m_lastInserter = &found;
    m_lastTable = table;
    m_lastColumns = source.columns;
    return found;
}

MasterUpdateContext::Inserter& MasterUpdateContext::inserterByKey(const QString& table, const MasterRows& source)
{
    const QString key = table.toLower() + QLatin1Char('\n') + source.columns.join(QLatin1Char('\n')).toLower();
    for (Inserter* inserter : m_inserters) {
        if (inserter->key == key)
            return *inserter;
    }
    const bool countyHunters = table.compare(QLatin1String("County Hunters"), Qt::CaseInsensitive) == 0;
    const QString alias = QStringLiteral("Sounds Like Alias");
    QStringList names;
    QVector<int> sources;
    // Only the fields both tables have; the shared table's own spelling of each name is used.
    for (const QString& column : m_log->columnNames(table, QLatin1String(Session::CommonSchema))) {
        if (countyHunters && column.compare(alias, Qt::CaseInsensitive) == 0) {
            names << column;
            sources << -1;
            continue;
        }
        const int from = source.column(column);
        if (from < 0)
            continue;
        names << column;
        sources << from;
    }
    QStringList quoted;
    QStringList marks;
    for (const QString& name : names) {
        quoted << SchemaNames::QuoteColumnName(name);
        marks << QStringLiteral("?");
    }
    QStringList sharedOnly;
    for (const QString& column : m_log->columnNames(table, QLatin1String(Session::CommonSchema))) {
        if (!names.contains(column))
            sharedOnly << column;
    }
    auto* inserter = new Inserter{key,
                                  m_log->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                     .arg(shared(table), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))),
                                  sources, countyHunters ? source.column(QStringLiteral("Current Call")) : -1, names, sharedOnly, std::nullopt};
    m_inserters.append(inserter);
    return *inserter;
}

namespace {

// A row's values as one key that two rows share only when each value is stored alike: the same
// storage class and the same bytes (text compared exactly, case included).
void appendValue(std::string& key, const QVariant& v)
{
    const auto raw = [&key](const void* data, qsizetype size) {
        key.append(reinterpret_cast<const char*>(&size), sizeof size);
        key.append(static_cast<const char*>(data), size_t(size));
    };
    if (v.isNull()) {
        key += '0';
    } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        const qint64 n = v.toLongLong();
        key += 'i';
        raw(&n, sizeof n);
    } else if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        key += 'r';
        raw(&d, sizeof d);
    } else if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = v.toByteArray();
        key += 'b';
        raw(bytes.constData(), bytes.size());
    } else {
        const QString text = v.toString();
        key += 't';
        raw(text.constData(), text.size() * qsizetype(sizeof(QChar)));
    }
}

} // namespace

bool MasterUpdateContext::keepsRowsInPlace(Inserter& inserter, const QString& table)
{
    if (!inserter.inPlace) {
        // A stored value has been through its field's affinity, which leaves it as it is: a
        // source value stored alike is stored again alike. Rows kept read as rows copied when
        // the fields not written hold no default.
        inserter.uniqueKey = m_log->scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_index_list(?, ?) WHERE [unique]"),
                                           {table, QLatin1String(Session::CommonSchema)})
                                 .toLongLong()
                             > 0;
        bool can = true;
        const RecordSet rs = m_log->query(QStringLiteral("SELECT name, dflt_value, pk FROM pragma_table_info(?, ?)"),
                                          {table, QLatin1String(Session::CommonSchema)});
        for (int i = 0; can && i < rs.recordCount(); ++i) {
            const QVector<QVariant>& column = rs.row(i);
            if (column.at(2).toLongLong() != 0)
                can = false;
            else if (inserter.sharedOnly.contains(column.at(0).toString()))
                can = column.at(1).isNull();
        }
        inserter.inPlace = can;
    }
    return *inserter.inPlace;
}

QStringList MasterUpdateContext::storedColumns(const Inserter& inserter)
{
    QStringList quoted;
    for (const QString& name : inserter.names)
        quoted << SchemaNames::QuoteColumnName(name);
    for (const QString& name : inserter.sharedOnly)
        quoted << SchemaNames::QuoteColumnName(name);
    return quoted;
}

namespace {

// Whether two columns hold values a row key tells alike: the same storage class and the same
// bytes (text exactly, case included). Equal bytes are equal keys; where the bytes differ the
// caller takes the walk that compares keys.
bool storedAlike(sqlite3_stmt* a, int i, sqlite3_stmt* b, int j)
{
    const int type = sqlite3_column_type(a, i);
    if (type != sqlite3_column_type(b, j))
        return false;
    switch (type) {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(a, i) == sqlite3_column_int64(b, j);
    case SQLITE_FLOAT: {
        const double x = sqlite3_column_double(a, i);
        const double y = sqlite3_column_double(b, j);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: {
        const void* x = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(a, i)) : sqlite3_column_blob(a, i);
        const int size = sqlite3_column_bytes(a, i);
        const void* y = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(b, j)) : sqlite3_column_blob(b, j);
        return size == sqlite3_column_bytes(b, j) && (size == 0 || std::memcmp(x, y, size_t(size)) == 0);
    }
    }
}

} // namespace

qint64 MasterUpdateContext::rowsAsInMaster(const QString& table, const QString& masterFilter, const QString& stays)
{
    if (!masterHasTable(table))
        return 0;
    SqliteStatement from = master().prepare(QStringLiteral("SELECT * FROM %1 %2").arg(SchemaNames::QuoteTableName(table), masterFilter));
    MasterRows columns;
    for (int i = 0; i < from.columnCount(); ++i)
        columns.columns << from.columnName(i);
    Inserter& inserter = inserterByKey(table, columns);
    if (inserter.sourceColumns.contains(-1) || inserter.names.isEmpty() || !keepsRowsInPlace(inserter, table))
        return 0;
    const QStringList quoted = storedColumns(inserter);
    SqliteStatement stored = m_log->prepare(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY rowid")
                                                .arg(stays.isEmpty() ? QStringLiteral("0") : QStringLiteral("(%1)").arg(stays),
                                                     quoted.join(QStringLiteral(", ")), shared(table)));
    sqlite3_stmt* const mine = stored.handle();
    sqlite3_stmt* const theirs = from.handle();
    const int written = int(inserter.names.size());
    const qint64 limit = MasterRowLimits::limitOf(table);
    qint64 rows = 0;
    while (stored.step()) {
        // The rows that stay (the user's own) come before every master row, as a whole refill
        // leaves them.
        if (sqlite3_column_int64(mine, 0) != 0) {
            if (rows > 0)
                return 0;
            continue;
        }
        if (!from.step() || ++rows > limit)
            return 0;
        for (int c = 0; c < written; ++c) {
            if (!storedAlike(mine, 1 + c, theirs, inserter.sourceColumns.at(c)))
                return 0;
        }
        // A field the copy leaves empty holds nothing.
        for (int c = written; c < int(quoted.size()); ++c) {
            if (sqlite3_column_type(mine, 1 + c) != SQLITE_NULL)
                return 0;
        }
        if ((rows & 1023) == 0)
            m_progress.yieldIfDue();
    }
    if (from.step())
        return 0;
    return rows;
}

bool MasterUpdateContext::refillChangedRows(const QString& table, const MasterRows& source, const QString& stays,
                                            const std::function<void(int)>& step)
{
    Inserter& inserter = inserterFor(table, source);
    // The sounds-like alias is made, not copied: a station's row is never told this way.
    if (inserter.sourceColumns.contains(-1) || inserter.names.isEmpty() || !keepsRowsInPlace(inserter, table))
        return false;

    const QStringList quoted = storedColumns(inserter);
    // The keys of each side one after another in one array, a row's key a part of it: a row
    // costs no allocation of its own.
    struct Stored
    {
        qint64 rowid;
        qsizetype from;
        qsizetype size;
    };
    std::vector<Stored> rows;
    std::string storedKeys;
    qint64 lastStaying = std::numeric_limits<qint64>::min();
    qint64 firstKept = std::numeric_limits<qint64>::max();
    const auto sourceKey = [&](int row, std::string& key) {
        for (int from : std::as_const(inserter.sourceColumns))
            appendValue(key, source.rows.at(row).at(from));
    };
    // The rows stored as the source gives them, from the first on, are kept where they are, as
    // the walk below keeps them: those keys are made one row at a time in two buffers that keep
    // their room, and only the rows from the first that differs on are gathered for the walk.
    int alike = 0; // the source's rows kept so
    {
        SqliteStatement st = m_log->prepare(QStringLiteral("SELECT rowid, %1, %2 FROM %3 ORDER BY rowid")
                                                .arg(stays.isEmpty() ? QStringLiteral("0") : QStringLiteral("(%1)").arg(stays),
                                                     quoted.join(QStringLiteral(", ")), shared(table)));
        const int written = int(inserter.names.size());
        bool inStep = true;
        std::string storedRow;
        std::string sourceRow;
        while (st.step()) {
            const qint64 rowid = st.value(0).toLongLong();
            if (st.value(1).toLongLong() != 0) {
                lastStaying = rowid;
                continue;
            }
            std::string& key = inStep ? storedRow : storedKeys;
            if (inStep)
                storedRow.clear();
            const qsizetype start = qsizetype(key.size());
            for (int c = 0; c < written; ++c)
                appendValue(key, st.value(2 + c));
            // A field the copy leaves empty that holds a value: no source row is this row.
            for (int c = written; c < int(quoted.size()); ++c) {
                if (!st.value(2 + c).isNull()) {
                    key += '#' + std::to_string(rowid);
                    break;
                }
            }
            if (inStep) {
                if (alike < source.rows.size()) {
                    sourceRow.clear();
                    sourceKey(alike, sourceRow);
                    if (sourceRow == storedRow) {
                        firstKept = std::min(firstKept, rowid);
                        ++alike;
                        continue;
                    }
                }
                inStep = false;
                storedKeys = storedRow;
            }
            rows.push_back({rowid, start, qsizetype(storedKeys.size()) - start});
        }
    }
    std::vector<std::pair<qsizetype, qsizetype>> wantedParts;
    wantedParts.reserve(size_t(source.rows.size() - alike));
    std::string wantedKeys;
    for (int r = alike; r < source.rows.size(); ++r) {
        const qsizetype start = qsizetype(wantedKeys.size());
        sourceKey(r, wantedKeys);
        wantedParts.emplace_back(start, qsizetype(wantedKeys.size()) - start);
    }
    const auto storedKey = [&](size_t r) { return QByteArrayView(storedKeys.data() + rows[r].from, rows[r].size); };
    std::vector<QByteArrayView> wanted;
    wanted.reserve(wantedParts.size());
    for (const auto& [from, size] : wantedParts)
        wanted.emplace_back(wantedKeys.data() + from, size);

    // The stored rows and the source's side by side, each in its order, with what is left of
    // each row on either side.
    QHash<QByteArrayView, int> storedLeft;
    QHash<QByteArrayView, int> wantedLeft;
    storedLeft.reserve(qsizetype(rows.size()));
    wantedLeft.reserve(qsizetype(wanted.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        ++storedLeft[storedKey(r)];
    for (const QByteArrayView& key : wanted)
        ++wantedLeft[key];
    std::vector<qint64> deletes;
    std::vector<std::pair<qint64, int>> rewrites;
    size_t i = 0;
    int m = alike;
    const int count = int(source.rows.size());
    while (i < rows.size() && m < count) {
        const QByteArrayView stored = storedKey(i);
        const QByteArrayView key = wanted[size_t(m - alike)];
        if (stored == key) {
            firstKept = std::min(firstKept, rows[i].rowid);
            --storedLeft[stored];
            --wantedLeft[key];
            ++i;
            ++m;
        } else if (wantedLeft.value(stored) > 0 || storedLeft.value(key) > 0) {
            // The stored row comes later in the source (a row new to the table before it, or the
            // rows in another order): it goes, and comes back at the end in the source's order.
            // Or it is gone from the source while the source's row is stored further on.
            deletes.push_back(rows[i].rowid);
            --storedLeft[stored];
            ++i;
        } else {
            // Neither side has the other's row further on: the source changed this row.
            firstKept = std::min(firstKept, rows[i].rowid);
            rewrites.emplace_back(rows[i].rowid, m);
            --storedLeft[stored];
            --wantedLeft[key];
            ++i;
            ++m;
        }
    }
    for (; i < rows.size(); ++i)
        deletes.push_back(rows[i].rowid);
    // The rows that stay come before every row of the source in a whole refill.
    if (firstKept != std::numeric_limits<qint64>::max() && lastStaying > firstKept)
        return false;
    // A key may refuse a row written here that a whole refill takes (or the other way round);
    // rows kept and deleted alone it cannot.
    if (inserter.uniqueKey && (!rewrites.empty() || m < count))
        return false;

    if (!deletes.empty()) {
        SqliteStatement remove = m_log->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(shared(table)));
        for (qint64 rowid : deletes)
            remove.execute({rowid});
    }
    if (!rewrites.empty()) {
        QStringList sets;
        for (const QString& name : inserter.names)
            sets << SchemaNames::QuoteColumnName(name) + QStringLiteral(" = ?");
        for (const QString& name : inserter.sharedOnly)
            sets << SchemaNames::QuoteColumnName(name) + QStringLiteral(" = NULL");
        SqliteStatement update = m_log->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(shared(table), sets.join(QStringLiteral(", "))));
        SqliteStatement remove = m_log->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(shared(table)));
        for (const auto& [rowid, row] : rewrites) {
            QVariantList params;
            for (int from : std::as_const(inserter.sourceColumns))
                params << source.rows.at(row).at(from);
            params << rowid;
            try {
                update.execute(params);
            } catch (const SqliteError& e) {
                // A row the table refuses is not there after a whole refill either.
                if (!refusable(e))
                    throw;
                remove.execute({rowid});
                refuseRow(table, source.rows.at(row), e);
            }
        }
    }
    for (int r = 0; r < count; ++r) {
        if (r >= m)
            copyRow(table, source, r);
        step(r);
    }
    return true;
}

bool MasterUpdateContext::copyRow(const QString& table, const MasterRows& source, int row)
{
    Inserter& inserter = inserterFor(table, source);
    const QVector<QVariant>& values = source.rows.at(row);
    QVariantList params;
    params.reserve(inserter.sourceColumns.size());
    for (int from : inserter.sourceColumns) {
        if (from >= 0)
            params << values.at(from);
        else
            params << (inserter.callColumn >= 0 ? QVariant(BuildSoundsLikeAlias(values.at(inserter.callColumn).toString().trimmed())) : QVariant());
    }
    try {
        inserter.statement.execute(params);
    } catch (const SqliteError& e) {
        if (!refusable(e))
            throw;
        refuseRow(table, values, e);
        return false;
    }
    return true;
}

bool MasterUpdateContext::refusable(const SqliteError& e)
{
    return (e.code() & 0xff) == SQLITE_CONSTRAINT || (e.code() & 0xff) == SQLITE_MISMATCH;
}

void MasterUpdateContext::refuseRow(const QString& table, const QVector<QVariant>& values, const SqliteError& e)
{
    QStringList shown;
    for (int i = 0; i < qMin<int>(values.size(), 3); ++i)
        shown << values.at(i).toString();
    refuse(table, QStringLiteral("row (%1): %2").arg(shown.join(QStringLiteral(", ")), e.message()));
}

void MasterUpdateContext::refuse(const QString& table, const QString& what)
{
    m_refused << table + QStringLiteral(": ") + what;
}

void MasterUpdateContext::keep(const QString& table)
{
    if (!m_kept.contains(table, Qt::CaseInsensitive))
        m_kept << table;
}

bool MasterUpdateContext::watchedTable(const QString& table)
{
    return std::any_of(std::begin(WatchedTables), std::end(WatchedTables),
                       [&](const WatchedTable& t) { return table.trimmed().compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0; });
}

void MasterUpdateContext::startWatch()
{
    m_watching = CountyHunterDirectory::of(m_session).stationQsoBooks() != nullptr;
    if (!m_watching)
        return;
    SqliteDatabase& db = *m_log;
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 ([Log] TEXT, [QSO ID] INTEGER, [Call ID - Before] INTEGER, "
                           "PRIMARY KEY ([Log], [QSO ID]))")
                .arg(MovedQsos));
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 ([Awards] INTEGER, [Call ID] INTEGER, [Row] TEXT, [Side] INTEGER)").arg(StationRows));
    db.exec(QStringLiteral("DELETE FROM %1").arg(MovedQsos));
    db.exec(QStringLiteral("DELETE FROM %1").arg(StationRows));
    // A QSO keeps the first Call ID it had in the work: the one its book rows were made with.
    QStringList logs{QStringLiteral("main")};
    if (m_mateAttached)
        logs << MateSchema;
    for (const QString& log : std::as_const(logs)) {
        db.exec(QStringLiteral("CREATE TEMP TRIGGER %1 AFTER UPDATE OF [Call ID] ON %2.%3 WHEN old.[Call ID] IS NOT new.[Call ID] BEGIN "
                               "INSERT OR IGNORE INTO %4 ([Log], [QSO ID], [Call ID - Before]) VALUES ('%5', old.[QSO ID], old.[Call ID]); END")
                    .arg(triggerName(log), SchemaNames::QuoteSchemaName(log), SchemaNames::QuoteTableName(QsoTable), MovedQsosInTrigger, log));
    }
    // Each row of a station's marks and awards as it stood before the work's first write to its
    // table counts -1, each as it stands after the work +1: a refill that writes the same rows
    // again changes no station. The rows before are taken once, by the first write; the table is
    // then known as touched and its later writes cost a look at that alone.
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 ([Table] INTEGER PRIMARY KEY)").arg(WatchedTouched));
    db.exec(QStringLiteral("DELETE FROM %1").arg(WatchedTouched));
    for (int i = 0; i < int(std::size(WatchedTables)); ++i) {
        const WatchedTable& t = WatchedTables[i];
        const QString table = QLatin1String(t.table);
        if (!db.tableExists(table, QLatin1String(Session::CommonSchema)))
            continue;
        const QString on = shared(table);
        const QString body = QStringLiteral("WHEN NOT EXISTS (SELECT 1 FROM %1 WHERE [Table] = %2) BEGIN INSERT INTO %3 %4; INSERT INTO %1 VALUES (%2); END")
                                 .arg(WatchedTouchedInTrigger, QString::number(i), StationRowsInTrigger, watchedRowsSelect(t, -1));
        for (const char* kind : {"insert", "delete", "update"}) {
            db.exec(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON %3 %4")
                        .arg(triggerName(table + QLatin1Char(' ') + QLatin1String(kind)), QString::fromLatin1(kind).toUpper(), on, body));
        }
    }
}

bool MasterUpdateContext::noteChangedQsos()
{
    if (!m_watching)
        return false;
    m_watching = false;
    SqliteDatabase& db = *m_log;
    for (const QString& name : watchTriggers(m_mateAttached))
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(triggerName(name)));
    // The rows of each table the work wrote, as they stand now.
    {
        const RecordSet touched = db.query(QStringLiteral("SELECT [Table] FROM %1").arg(WatchedTouched));
        for (int i = 0; i < touched.recordCount(); ++i) {
            const qint64 index = touched.row(i).at(0).toLongLong();
            if (index >= 0 && index < qint64(std::size(WatchedTables)))
                db.exec(QStringLiteral("INSERT INTO %1 %2").arg(StationRows, watchedRowsSelect(WatchedTables[index], 1)));
        }
    }

    // The stations whose marks or awards are not what they were.
    // Grouped once: each row of a station that is not there as often as it was, by its kind.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(ChangedRows));
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT [Awards], [Call ID] FROM %2 GROUP BY [Awards], [Call ID], [Row] HAVING SUM([Side]) <> 0")
                .arg(ChangedRows, StationRows));
    const QString changed = QStringLiteral("SELECT [Call ID] FROM %1 WHERE [Awards] = ?").arg(ChangedRows);
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 ([Call ID] INTEGER PRIMARY KEY)").arg(ChangedStations));
    db.exec(QStringLiteral("DELETE FROM %1").arg(ChangedStations));
    for (int awards : {0, 1})
        db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 %2").arg(ChangedStations, changed), {awards});
    const bool stations = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(ChangedStations)).toLongLong() > 0;
    QSet<qint64> awardsChanged;
    {
        const RecordSet rs = db.query(changed, {1});
        for (int i = 0; i < rs.recordCount(); ++i)
            awardsChanged.insert(rs.row(i).at(0).toLongLong());
    }

    // Posting reads a station's marks from its directory entry: the entries of the stations whose
    // marks changed take them now (the run reloads the whole directory at its end).
    CountyHunterDirectory& directory = CountyHunterDirectory::of(m_session);
    struct Marks
    {
        bool yl = false;
        std::optional<bool> bigRigActive; // none: no big rig
    };
    QHash<qint64, Marks> marks;
    if (stations) {
        const RecordSet rs = db.query(QStringLiteral("SELECT c.[Call ID], EXISTS (SELECT 1 FROM %2 AS y WHERE y.[Call ID] = c.[Call ID]), "
                                                     "(SELECT MAX(b.[Inactive] <> 0) FROM %3 AS b WHERE b.[Call ID] = c.[Call ID]) FROM (%1) AS c")
                                          .arg(changed, shared(QStringLiteral("YLs")), shared(QStringLiteral("Big Rigs"))),
                                      {0});
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QVector<QVariant>& row = rs.row(i);
            marks.insert(row.at(0).toLongLong(), {row.at(1).toLongLong() != 0, row.at(2).isNull() ? std::nullopt : std::optional<bool>(row.at(2).toLongLong() == 0)});
        }
    }
    if (!marks.isEmpty()) {
        const auto mark = [](clsCountyHunter& entry, const Marks& m) {
            entry.setIsYl(m.yl);
            entry.setIsBigRig(m.bigRigActive.has_value());
            entry.setBigRigActive(m.bigRigActive.value_or(false));
        };
        const colCountyHunters& entries = directory.directory();
        for (int i = 0; i < entries.Count(); ++i) {
            const auto found = marks.constFind(entries.CallIdAt(i));
            if (found != marks.constEnd())
                mark(entries.at(i), *found);
        }
        if (const auto found = marks.constFind(directory.own().CallID()); found != marks.constEnd())
            mark(directory.own(), *found);
    }

    // In each log: the QSOs whose Call ID changed, with the one they had, and the QSOs of the
    // stations that changed; the whole log when its owner's awards or marks changed.
    QList<QPair<QString, QString>> logs{{QStringLiteral("main"), m_session.currentCall()}};
    if (m_mateAttached)
        logs.append({MateSchema, m_mateCall});
    bool mateNoted = false;
    for (const auto& [schema, call] : std::as_const(logs)) {
        const QString qsos = SchemaNames::QuoteSchemaName(schema) + QLatin1Char('.') + SchemaNames::QuoteTableName(QsoTable);
        const qint64 owner = directory.logOwnerCallId(call);
        const bool ownChanged = awardsChanged.contains(owner) || marks.contains(owner);
        const bool moved = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE [Log] = ?)").arg(MovedQsos), {schema}).toLongLong() != 0;
        const bool worked =
            stations
            && db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE [Call ID] IN (SELECT [Call ID] FROM %2))").arg(qsos, ChangedStations)).toLongLong()
                   != 0;
        if (!ownChanged && !moved && !worked)
            continue;
        if (ownChanged) {
            StationQsoBooks::NoteWholeLog(db, schema);
        } else {
            StationQsoBooks::CreateNote(db, schema);
            db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 ([QSO ID], [Call ID - Before]) SELECT [QSO ID], [Call ID - Before] FROM %2 WHERE [Log] = ?")
                        .arg(StationQsoBooks::NoteIn(schema), MovedQsos),
                    {schema});
            StationQsoBooks::NoteStations(db, schema, QStringLiteral("SELECT [Call ID] FROM %1").arg(ChangedStations), {});
        }
        mateNoted = mateNoted || schema == MateSchema;
    }
    for (const QString& table : {MovedQsos, StationRows, ChangedStations, WatchedTouched, ChangedRows})
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    return mateNoted;
}
