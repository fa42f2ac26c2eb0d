#include "BenchSupport.h"

#include <QDir>
#include <QUuid>

namespace BenchSupport {

QString scratchFolder(const QString& name)
{
    const QString path = QDir::temp().filePath(QStringLiteral("vurida-bench-%1-%2").arg(name, QUuid::createUuid().toString(QUuid::Id128)));
    QDir().mkpath(path);
    return path;
}

QuietSession::QuietSession(const QString& folder)
    : settings(QDir(folder).filePath(QStringLiteral("settings.ini")))
    , session(settings, prompt, clock)
{
    session.setDataFolder(folder);
}

} // namespace BenchSupport
