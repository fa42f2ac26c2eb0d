// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/QsoCards.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

// Deletes card status rows left without a QSO, for one QSO's cards or across the whole table.
void TakeQsoOffCards(SqliteDatabase& db, qint64 qsoId)
{
    // Read first, because the delete below removes the rows that name the QSO's cards.
    RecordSet cards = db.query(QStringLiteral("SELECT DISTINCT [MRC ID] FROM [MRC - Data] WHERE [QSO ID] = ?"), {qsoId});
    db.exec(QStringLiteral("DELETE FROM [MRC - Data] WHERE [QSO ID] = ?"), {qsoId});
    for (cards.moveFirst(); !cards.eof(); cards.moveNext()) {
        db.exec(QStringLiteral("DELETE FROM [MRC - Status] WHERE [MRC ID] = ? "
                               "AND NOT EXISTS (SELECT 1 FROM [MRC - Data] WHERE [MRC ID] = ?)"),
                {cards.value(0), cards.value(0)});
    }
}

void DeleteCardsWithoutQsos(SqliteDatabase& db)
{
    // A card whose rows all have a Null QSO ID loses its status row here, but keeps it in
    // TakeQsoOffCards.
    db.deleteWhere(QStringLiteral("MRC - Status"), QStringLiteral("NOT EXISTS (SELECT 1 FROM [MRC - Data] WHERE [MRC - Data].[MRC ID] = [MRC - Status].[MRC ID] "
                                                                  "AND [MRC - Data].[QSO ID] IS NOT NULL)"));
}
