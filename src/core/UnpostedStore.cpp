// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/UnpostedStore.h"
#include "core/Session.h"
#include "platform/DurableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

UnpostedStore::UnpostedStore(const Session& session, QString kind)
    : m_logPath(session.logPath())
    , m_kind(std::move(kind))
{
}

QString UnpostedStore::path() const
{
    QString base = m_logPath;
    if (base.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral(" - ") + m_kind + QStringLiteral(" - Not Posted.json");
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
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("The file '%1' cannot be read: %2").arg(path(), file.errorString());
        return result;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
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
    if (!QFileInfo::exists(file))
        return {};
    if (!QFile::remove(file))
        return QStringLiteral("The file '%1' cannot be removed.").arg(file);
    DurableFile::syncFolder(QFileInfo(file).absolutePath());
    return {};
}
