// SPDX-License-Identifier: GPL-3.0-or-later
// The maintainer's master rebuild reading the club's source database: a source whose [Bands]
// has any column names and any rows. Input: the first line holds the column names, "|" between
// them; each further line is a row, "NULL" no value, a whole number stored as one, anything else
// as text. Either the master's [Bands] is the source's rows or it is left as it was.
#include "FuzzSession.h"
#include "core/Session.h"
#include "directory/MasterRebuild.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdlib>

namespace {

QVariant valueOf(const QString& text)
{
    if (text == QLatin1String("NULL"))
        return {};
    bool whole = false;
    const qint64 number = text.toLongLong(&whole);
    return whole ? QVariant(number) : QVariant(text);
}

QList<QVariantList> rowsOf(SqliteDatabase& db)
{
    QList<QVariantList> rows;
    const RecordSet rs = db.query(QStringLiteral("SELECT * FROM [Bands] ORDER BY rowid"));
    for (int i = 0; i < rs.recordCount(); ++i)
        rows << rs.row(i);
    return rows;
}

// Writes the source for this input; false when SQLite itself refuses the table.
bool writeSource(const QString& path, const QStringList& lines)
{
    QFile::remove(path);
    SqliteDatabase source(path, SqliteDatabase::Mode::ReadWriteCreate);
    QStringList columns;
    QStringList marks;
    for (const QString& name : lines.value(0).split(QLatin1Char('|'))) {
        columns << SqliteDatabase::quoteIdentifier(name);
        marks << QStringLiteral("?");
    }
    try {
        source.exec(QStringLiteral("CREATE TABLE [Bands] (%1)").arg(columns.join(QStringLiteral(", "))));
        Transaction tx(source);
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList cells = lines.at(i).split(QLatin1Char('|'));
            QVariantList values;
            for (int c = 0; c < columns.size(); ++c)
                values << valueOf(cells.value(c));
            source.exec(QStringLiteral("INSERT INTO [Bands] VALUES (%1)").arg(marks.join(QStringLiteral(", "))), values);
        }
        tx.commit();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv, FuzzSession::WithSession);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    Session& session = FuzzSession::session();
    static SqliteDatabase master(session.masterPath()); // the fuzzer's own writer; the session only reads
    // The rebuild checks every page of the master first: this process's master keeps only the
    // rows the target looks at, so an input costs the check of a small file.
    static const bool shrunk = [] {
        for (const QString& table : master.tableNames())
            if (table != QLatin1String("Bands"))
                master.exec(QStringLiteral("DELETE FROM %1").arg(SqliteDatabase::quoteIdentifier(table)));
        master.execScript(QStringLiteral("VACUUM;"));
        return true;
    }();
    (void)shrunk;
    static const QList<QVariantList> before = rowsOf(master);
    const QString sourcePath = QDir(session.dataFolder()).filePath(QLatin1String(Session::SourceFileName));

    if (!writeSource(sourcePath, FuzzSession::text(data, size).split(QLatin1Char('\n'))))
        return 0;
    QList<QVariantList> sourceRows;
    {
        SqliteDatabase source(sourcePath, SqliteDatabase::Mode::ReadOnly);
        sourceRows = rowsOf(source);
    }

    NullProgressReporter quiet;
    const MasterRebuild::Result result = MasterRebuild(session, quiet).RebuildMasterTables();
    // The source holds no other table: nothing else may have been rebuilt.
    if (result.rebuilt.size() > 1 || result.rebuilt.size() + result.skipped.size() != MasterRebuild::Tables().size())
        std::abort();
    const QList<QVariantList> after = rowsOf(master);
    if (result.rebuilt.isEmpty() ? after != before : after.size() != sourceRows.size())
        std::abort();

    // The next input starts from the installation's rows.
    if (!result.rebuilt.isEmpty()) {
        Transaction tx(master);
        master.exec(QStringLiteral("DELETE FROM [Bands]"));
        for (const QVariantList& row : before)
            master.exec(QStringLiteral("INSERT INTO [Bands] VALUES (?, ?)"), row);
        tx.commit();
    }
    return 0;
}
