// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DataModes.h"
#include "platform/SqliteDatabase.h"

namespace DataModes {

// Supplies a fixed list of data modes and inserts those that a given mode table lacks.
const QStringList& shipped()
{
    static const QStringList modes{QStringLiteral("FT8"), QStringLiteral("FT4")};
    return modes;
}

void AddMissing(SqliteDatabase& db, const QString& modesTable)
{
    for (const QString& mode : shipped()) {
        if (!db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE [Mode] = ? COLLATE NOCASE").arg(modesTable), {mode}).isNull())
            continue;
        // The highest ID is read anew for each insert: after 7, two missing modes get 8 and 9. An
        // empty table starts at 1.
        db.exec(QStringLiteral("INSERT INTO %1 ([Mode ID], [Mode], [Type]) SELECT COALESCE(MAX([Mode ID]), 0) + 1, ?, 'Data' FROM %1")
                    .arg(modesTable),
                {mode});
    }
}

} // namespace DataModes
