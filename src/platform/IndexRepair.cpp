// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IndexRepair.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

namespace IndexRepair {

namespace {

// An empty list means a sound database: SQLite reports success as the single row "ok", which is
// dropped here so that callers need only test isEmpty().
QStringList fullCheck(SqliteDatabase& db, const QString& schema)
{
    RecordSet rs = db.query(QStringLiteral("PRAGMA %1.integrity_check(10)").arg(SqliteDatabase::quoteIdentifier(schema)));
    QStringList findings;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        findings << rs.value(0).toString();
    if (findings.size() == 1 && findings.first() == QLatin1String("ok"))
        findings.clear();
    return findings;
}

} // namespace

// A line in neither form counts as other damage, so a wording not known here leads to no rebuild.
bool isIndexFinding(const QString& line)
{
    const QString l = line.trimmed();
    return (l.startsWith(QLatin1String("row ")) && l.contains(QLatin1String(" missing from index ")))
        || l.startsWith(QLatin1String("wrong # of entries in index "));
}

Result checkAndRepair(SqliteDatabase& db, const QString& schema)
{
    Result result;
    result.findings = fullCheck(db, schema);
    if (result.findings.isEmpty())
        return result;
    // One finding about anything but an index ends the work before a statement has written to the
    // database.
    for (const QString& line : std::as_const(result.findings)) {
        if (!isIndexFinding(line)) {
            result.verdict = Result::Verdict::Damaged;
            return result;
        }
    }
    // Every index of the database, built again from its table, all in one transaction.
    const QString quoted = SqliteDatabase::quoteIdentifier(schema);
    // The names are gathered before the first REINDEX runs. DISTINCT gives a table with three
    // indexes one entry, which is enough, as REINDEX on a table rebuilds all of its indexes.
    QStringList tables;
    RecordSet indexed = db.query(QStringLiteral("SELECT DISTINCT tbl_name FROM %1.sqlite_schema WHERE type = 'index'").arg(quoted));
    for (indexed.moveFirst(); !indexed.eof(); indexed.moveNext())
        tables << indexed.value(0).toString();
    {
        Transaction transaction(db);
        for (const QString& table : std::as_const(tables))
            db.exec(QStringLiteral("REINDEX %1.%2").arg(quoted, SqliteDatabase::quoteIdentifier(table)));
        transaction.commit();
    }
    // The verdict rests on a second full check, made after the commit. Its lines are not kept:
    // findings still holds those of the first.
    result.verdict = fullCheck(db, schema).isEmpty() ? Result::Verdict::IndexesRebuilt : Result::Verdict::Damaged;
    return result;
}

} // namespace IndexRepair
