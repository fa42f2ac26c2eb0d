// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in's copy of the master's award names into the shared database: any rows in the
// master's [Award Names]. Input: one row a line, "Award ID|Award Name"; an ID that is no whole
// number is stored as text, as a damaged master could hold it.
#include "FuzzSession.h"
#include "core/SchemaUpgrade.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QStringList>
#include <cstdlib>

namespace {

QStringList namesIn(SqliteDatabase& db, const QString& table)
{
    QStringList names;
    const RecordSet rs = db.query(QStringLiteral("SELECT [Award ID] || '|' || [Award Name] FROM %1 ORDER BY 1").arg(table));
    for (int i = 0; i < rs.recordCount(); ++i)
        names << rs.row(i).at(0).toString();
    return names;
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
    SqliteDatabase& log = session.logDb();
    {
        Transaction tx(master);
        master.exec(QStringLiteral("DELETE FROM [Award Names]"));
        for (const QString& line : FuzzSession::text(data, size).split(QLatin1Char('\n'))) {
            const qsizetype bar = line.indexOf(QLatin1Char('|'));
            if (bar < 0)
                continue;
            bool whole = false;
            const qint64 id = line.left(bar).toLongLong(&whole);
            master.exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (?, ?)"),
                        {whole ? QVariant(id) : QVariant(line.left(bar)), line.mid(bar + 1)});
        }
        tx.commit();
    }
    const QStringList before = namesIn(log, QStringLiteral("common.[Award Names]"));
    const long told = FuzzSession::messagesTold();
    SchemaUpgrade::CopyAwardNames(session);
    const QStringList after = namesIn(log, QStringLiteral("common.[Award Names]"));
    // Either the master's names were taken, all of them, or the user was told once and the
    // names there were stay.
    const long newlyTold = FuzzSession::messagesTold() - told;
    const bool sound = newlyTold == 0 ? after == namesIn(master, QStringLiteral("[Award Names]")) : newlyTold == 1 && after == before;
    if (!sound)
        std::abort();
    return 0;
}
