// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StartupHousekeeping.h"
#include "qso/QsoCards.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

namespace {

constexpr qint64 DuplicateCallId = 3341;
constexpr qint64 KeptCallId = 3674;
constexpr qint64 WashingtonDcCityId = 5001;
constexpr qint64 CarsonCityCityId = 5002;

// The log connection of the current call; statements reach the shared tables through the
// attached shared database.
SqliteDatabase& logOf(Session& session)
{
    session.setCurrentConnection(session.logPath());
    return session.logDb();
}

} // namespace

void CleanUpOrphanRows(Session& session)
{
    SqliteDatabase& db = logOf(session);
    Transaction tx(db);
    db.deleteWhere(QStringLiteral("YLs"),
                   QStringLiteral("NOT EXISTS (SELECT 1 FROM [County Hunters] WHERE [County Hunters].[Call ID] = [YLs].[Call ID])"));
    db.deleteWhere(QStringLiteral("Big Rigs"),
                   QStringLiteral("NOT EXISTS (SELECT 1 FROM [County Hunters] WHERE [County Hunters].[Call ID] = [Big Rigs].[Call ID])"));
    db.deleteWhere(QStringLiteral("QSO - Big Rig"),
                   QStringLiteral("NOT EXISTS (SELECT 1 FROM [QSO - Master] WHERE [QSO - Master].[QSO ID] = [QSO - Big Rig].[QSO ID])"));
    // A QSO belongs to one card at a time: of its repeated rows the first recorded stays. The
    // other rows go in place, so the card report's work table keeps its last print run.
    db.deleteWhere(QStringLiteral("MRC - Data"),
                   QStringLiteral("rowid IN (SELECT rowid FROM (SELECT rowid, ROW_NUMBER() OVER (PARTITION BY [QSO ID] ORDER BY rowid) AS n "
                                  "FROM [MRC - Data] WHERE [QSO ID] IS NOT NULL) WHERE n > 1)"));
    // After the repeats are gone, so that a card emptied by them goes in the same run.
    DeleteCardsWithoutQsos(db);
    tx.commit();
}

const QStringList& OrphanCleanUpTables()
{
    static const QStringList tables{QStringLiteral("County Hunters"), QStringLiteral("YLs"),          QStringLiteral("Big Rigs"),
                                    QStringLiteral("QSO - Master"),   QStringLiteral("QSO - Big Rig"), QStringLiteral("MRC - Data"),
                                    QStringLiteral("MRC - Status")};
    return tables;
}

void SyncBookList(Session& session)
{
    SqliteDatabase& db = logOf(session);
    const QString bookPrefix = QStringLiteral("Book - ");
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] = '125 Meters' COLLATE NOCASE"));

    SqliteStatement find = db.prepare(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ? COLLATE NOCASE"));
    SqliteStatement setNthTime = db.prepare(QStringLiteral("UPDATE [Book List] SET [Sort Code] = 2 WHERE [Book Name] = ? COLLATE NOCASE AND [Sort Code] IS NOT 2"));
    SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, ?)"));

    // The log's own tables only: the attached shared database holds no book.
    for (const QString& table : db.tableNames(QStringLiteral("main"))) {
        if (!table.startsWith(bookPrefix, Qt::CaseInsensitive))
            continue;
        QString name = table;
        name.remove(bookPrefix, Qt::CaseInsensitive);
        // Table names hold no period, so the 1.25 m band book lives in "Book - 125 Meters".
        if (name.compare(QLatin1String("125 Meters"), Qt::CaseInsensitive) == 0)
            name = QStringLiteral("1.25 Meters");
        if (name.trimmed().isEmpty())
            continue;
        const bool nthTime = name.contains(QLatin1String("Time"), Qt::CaseInsensitive);

        find.reset();
        find.bindAll({name});
        const bool listed = find.step() && find.value(0).toLongLong() > 0;
        find.reset();
        if (listed) {
            if (nthTime)
                setNthTime.execute({name});
        } else {
            const int code = nthTime ? 2 : name.compare(QLatin1String("USA - CA"), Qt::CaseInsensitive) == 0 ? 1 : 10;
            insert.execute({name, code});
        }
    }
    tx.commit();
}

IndependentCityMenus LoadIndependentCityMenus(Session& session)
{
    SqliteDatabase& db = logOf(session);
    RecordSet rs = db.query(QStringLiteral("SELECT [City ID], [City], [State ID] FROM [Independent Cities] "
                                           "ORDER BY [State ID] COLLATE NOCASE, [City] COLLATE NOCASE, [City ID]"));
    IndependentCityMenus menus;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        IndependentCityItem item;
        item.cityId = rs.number(QStringLiteral("City ID"));
        item.caption = rs.text(QStringLiteral("City")) + QLatin1Char(' ') + rs.text(QStringLiteral("State ID"));
        if (item.cityId == WashingtonDcCityId)
            menus.dc << item;
        else if (item.cityId == CarsonCityCityId)
            menus.nv << item;
        else
            menus.va << item;
    }
    return menus;
}

void MergeDuplicateCountyHunter(Session& session)
{
    MergeCountyHunters(session, DuplicateCallId, KeptCallId);
}

bool MergeCountyHunters(Session& session, qint64 oldCallId, qint64 newCallId)
{
    if (oldCallId == newCallId)
        return false;
    SqliteDatabase& db = logOf(session);
    Transaction tx(db);
    const bool keptExists = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = ?"), {newCallId}).toLongLong() > 0;
    if (!keptExists)
        return false;
    // Once merged, the old Call ID is nowhere, and each step finds nothing to write: a sign-in
    // then locks neither file for writing.
    db.deleteWhere(QStringLiteral("County Hunters"), QStringLiteral("[Call ID] = ?"), {oldCallId});
    db.deleteWhere(QStringLiteral("YLs"), QStringLiteral("[Call ID] = ?"), {oldCallId});
    db.deleteWhere(QStringLiteral("Silent Keys"), QStringLiteral("[Call ID] = ?"), {oldCallId});
    db.deleteWhere(QStringLiteral("Teams"), QStringLiteral("[Team Member 1 ID] = ?1 OR [Team Member 2 ID] = ?1"), {oldCallId});
    if (db.anyWhere(QStringLiteral("QSO - Master"), QStringLiteral("[Call ID] = ?"), {oldCallId}))
        db.exec(QStringLiteral("UPDATE [QSO - Master] SET [Call ID] = ? WHERE [Call ID] = ?"), {newCallId, oldCallId});
    tx.commit();
    return true;
}
