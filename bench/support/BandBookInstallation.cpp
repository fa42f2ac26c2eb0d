// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BandBookInstallation.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"

// Empties the 20 metre book and refills it with one row per county in the log, then keeps the row
// count; the CASE is null for other bands, so COALESCE falls back to the county's lowest QSO ID.
BandBookInstallation::BandBookInstallation(const QString& name)
    : GeneratedInstallation(name)
{
    SqliteDatabase& log = session().logDb();
    log.exec(QStringLiteral("DELETE FROM [Book -  20 Meters]"));
    log.exec(QStringLiteral("INSERT INTO [Book -  20 Meters] ([County ID], [QSO ID]) "
                            "SELECT [County ID], COALESCE(MIN(CASE WHEN Trim([Band]) = '20' THEN [QSO ID] END), MIN([QSO ID])) "
                            "FROM [QSO - Master] WHERE [County ID] > 0 AND [County ID] < 6000 GROUP BY [County ID]"));
    counties = log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book -  20 Meters]")).toLongLong();
}
