// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/MasterUpdateContext.h"
#include "core/MasterRowLimits.h"
#include "core/CallIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {
const QString MateSchema = QStringLiteral("mate");
const QString QsoTable = QStringLiteral("QSO - Master");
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
    auto* inserter = new Inserter{key,
                                  m_log->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                     .arg(shared(table), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))),
                                  sources, countyHunters ? source.column(QStringLiteral("Current Call")) : -1};
    m_inserters.append(inserter);
    return *inserter;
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
        if ((e.code() & 0xff) != SQLITE_CONSTRAINT && (e.code() & 0xff) != SQLITE_MISMATCH)
            throw;
        QStringList shown;
        for (int i = 0; i < qMin<int>(values.size(), 3); ++i)
            shown << values.at(i).toString();
        refuse(table, QStringLiteral("row (%1): %2").arg(shown.join(QStringLiteral(", ")), e.message()));
        return false;
    }
    return true;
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
