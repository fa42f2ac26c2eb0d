// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

class Session;

// What an entry screen held not yet posted when the program ended with no one to ask (a
// signal at logout): one file beside the current call's log for each screen, written whole in
// one step that reaches the disk, offered again at that screen's next start and released once
// the user has taken it back or discarded it.
class UnpostedStore
{
public:
    // kind names the screen in the file's name ("Mobile Run").
    UnpostedStore(const Session& session, QString kind);

    // "County Hunter - K1ABC - Mobile Run - Not Posted.json" in the data folder.
    QString path() const;

    // Puts contents in place of anything kept before; empty when done, else why not.
    QString keep(const QJsonObject& contents) const;

    struct Kept
    {
        // Nothing when nothing is kept or the file cannot be read.
        std::optional<QJsonObject> contents;
        // Why a kept file cannot be read (it stays as it is); empty otherwise.
        QString error;
    };
    Kept kept() const;

    // The kept file goes; empty when done or when there is none, else why not.
    QString release() const;

    // The screens (kinds) that keep something for the log at logPath, in the order of their names.
    static QStringList keptKinds(const QString& logPath);
    // The file a screen of that kind keeps for the log at logPath.
    static QString pathFor(const QString& logPath, const QString& kind);
    // A log renamed from fromLog to toLog takes its kept files along; a file that would land
    // on one already there stays under its old name. Empty when all went, else why not.
    static QString followLog(const QString& fromLog, const QString& toLog);

private:
    QString m_logPath;
    QString m_kind;
};
