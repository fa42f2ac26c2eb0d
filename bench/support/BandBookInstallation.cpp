#include "support/BandBookInstallation.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"

#include <QDir>

BandBookInstallation::BandBookInstallation(const QString& name)
    : folder(BenchSupport::scratchFolder(name))
    , data(DataGenerator(options).generate(folder))
{
    quiet = std::make_unique<BenchSupport::QuietSession>(folder);
    quiet->session.setCurrentCall(options.userCall);
    SqliteDatabase& log = quiet->session.logDb();
    log.exec(QStringLiteral("DELETE FROM [Book -  20 Meters]"));
    log.exec(QStringLiteral("INSERT INTO [Book -  20 Meters] ([County ID], [QSO ID]) "
                            "SELECT [County ID], COALESCE(MIN(CASE WHEN Trim([Band]) = '20' THEN [QSO ID] END), MIN([QSO ID])) "
                            "FROM [QSO - Master] WHERE [County ID] > 0 AND [County ID] < 6000 GROUP BY [County ID]"));
    counties = log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book -  20 Meters]")).toLongLong();
}

BandBookInstallation::~BandBookInstallation()
{
    quiet.reset();
    QDir(folder).removeRecursively();
}
