// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a master table as Update From Master copies them into the shared database: any
// values, of any type, in the master's [States]. Input: one row a line, "State ID|State|County
// Count"; "NULL" is no value, a whole number is stored as one, anything else as text.
#include "FuzzSession.h"
#include "core/Session.h"
#include "directory/MasterUpdateContext.h"
#include "directory/SharedTableRefills.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QStringList>
#include <cstdlib>
#include <memory>

namespace {

QVariant valueOf(const QString& text)
{
    if (text == QLatin1String("NULL"))
        return {};
    bool whole = false;
    const qint64 number = text.toLongLong(&whole);
    return whole ? QVariant(number) : QVariant(text);
}

QList<QVariantList> rowsOf(SqliteDatabase& db, const QString& table)
{
    QList<QVariantList> rows;
    const RecordSet rs = db.query(QStringLiteral("SELECT [State ID], [State], [County Count] FROM %1 ORDER BY rowid").arg(table));
    for (int i = 0; i < rs.recordCount(); ++i)
        rows << rs.row(i);
    return rows;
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
    static const QList<QVariantList> sharedBefore = rowsOf(session.logDb(), QStringLiteral("common.[States]"));

    {
        Transaction tx(master);
        master.exec(QStringLiteral("DELETE FROM [States]"));
        for (const QString& line : FuzzSession::text(data, size).split(QLatin1Char('\n'))) {
            const QStringList cells = line.split(QLatin1Char('|'));
            // The master's own keys hold: a row they refuse is not there.
            master.exec(QStringLiteral("INSERT OR IGNORE INTO [States] ([State ID], [State], [County Count]) VALUES (?, ?, ?)"),
                        {valueOf(cells.value(0)), valueOf(cells.value(1)), valueOf(cells.value(2))});
        }
        tx.commit();
    }

    NullProgressReporter quiet;
    bool copied = false;
    try {
        MasterUpdateContext ctx(session, quiet);
        Transaction tx(ctx.log());
        SharedTableRefills::RefillMasterTable(ctx, QStringLiteral("States"));
        tx.commit();
        copied = true;
    } catch (const std::exception&) {
        // Refused: the shared rows stay as they were.
    }
    const QList<QVariantList> shared = rowsOf(session.logDb(), QStringLiteral("common.[States]"));
    if (!copied && shared != sharedBefore)
        std::abort();

    // The next input starts from the installation's rows.
    Transaction tx(session.logDb());
    session.logDb().exec(QStringLiteral("DELETE FROM common.[States]"));
    for (const QVariantList& row : sharedBefore)
        session.logDb().exec(QStringLiteral("INSERT INTO common.[States] ([State ID], [State], [County Count]) VALUES (?, ?, ?)"), row);
    tx.commit();
    return 0;
}
