// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QJsonObject>
#include <QString>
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

private:
    QString m_logPath;
    QString m_kind;
};
