// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/UnpostedStore.h"
#include "core/Session.h"
#include "platform/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

// Keeps one JSON object per log and kind in a file beside the log: keep writes it, kept reads it
// back and release deletes it, all at the place path() gives. The log path is taken from the
// session once, here, so a later switch of the current call does not redirect the store. keptKinds
// and followLog work from a log path alone and find the files by name, so pathFor and keptFiles
// must agree on how a name is built.
UnpostedStore::UnpostedStore(const Session& session, QString kind)
    : m_logPath(session.logPath())
    , m_kind(std::move(kind))
{
}

namespace {
const QString KindSeparator = QStringLiteral(" - ");
const QString Ending = QStringLiteral(" - Not Posted.json");

QString baseOf(const QString& logPath)
{
    QString base = logPath;
    if (base.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        base.chop(4);
    return base;
}

// The kinds kept beside the log, each with its file's name; the log's own name must match
// exactly, as the store names the files.
QList<std::pair<QString, QString>> keptFiles(const QString& logPath)
{
    const QFileInfo base(baseOf(logPath) + KindSeparator);
    const QString start = base.fileName();
    QList<std::pair<QString, QString>> files;
    const QStringList names = base.dir().entryList({QStringLiteral("*") + Ending}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // The length test drops a name with no kind in it. For the log 'County Hunter - AB.mdb'
        // the start has 21 characters and the ending 18, so 'County Hunter - AB - Not
        // Posted.json', at 36, is skipped although it begins with the start: the two overlap in
        // one ' - '.
        if (!name.startsWith(start) || name.size() <= start.size() + Ending.size())
            continue;
        files.append({name.mid(start.size(), name.size() - start.size() - Ending.size()), base.dir().filePath(name)});
    }
    return files;
}
} // namespace

QString UnpostedStore::pathFor(const QString& logPath, const QString& kind)
{
    return baseOf(logPath) + KindSeparator + kind + Ending;
}

QString UnpostedStore::path() const
{
    return pathFor(m_logPath, m_kind);
}

QStringList UnpostedStore::keptKinds(const QString& logPath)
{
    QStringList kinds;
    for (const auto& [kind, file] : keptFiles(logPath))
        kinds << kind;
    return kinds;
}

QString UnpostedStore::followLog(const QString& fromLog, const QString& toLog)
{
    QStringList problems;
    // Each file is moved on its own, so one that must stay does not stop the rest. An empty text
    // back means no problem, also when there was nothing to move.
    for (const auto& [kind, file] : keptFiles(fromLog)) {
        const QString target = pathFor(toLog, kind);
        if (QFileInfo::exists(target)) {
            problems << QStringLiteral("The file '%1' was left as it is: '%2' is already there.").arg(file, target);
            continue;
        }
        const QString why = DurableFile::moveIntoWhy(file, target, false);
        if (!why.isEmpty())
            problems << QStringLiteral("The file '%1' was left as it is: %2").arg(file, why);
    }
    return problems.join(QLatin1Char('\n'));
}

QString UnpostedStore::keep(const QJsonObject& contents) const
{
    return DurableFile::writeOver(QJsonDocument(contents).toJson(QJsonDocument::Indented), path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

UnpostedStore::Kept UnpostedStore::kept() const
{
    Kept result;
    QFile file(path());
    // A missing file is not an error: the result goes back with no error text set.
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("The file '%1' cannot be read: %2").arg(path(), file.errorString());
        return result;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    // Valid JSON that is not an object, such as an array, is refused too and reported at character
    // 0.
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        result.error = QStringLiteral("The file '%1' is damaged at character %2 and was left as it is.")
                           .arg(path())
                           .arg(parse.error != QJsonParseError::NoError ? parse.offset : 0);
        return result;
    }
    result.contents = document.object();
    return result;
}

QString UnpostedStore::release() const
{
    const QString file = path();
    // Nothing to remove counts as success, so a second release does no harm.
    if (!QFileInfo::exists(file))
        return {};
    if (!QFile::remove(file))
        return QStringLiteral("The file '%1' cannot be removed.").arg(file);
    DurableFile::syncFolder(QFileInfo(file).absolutePath());
    return {};
}
