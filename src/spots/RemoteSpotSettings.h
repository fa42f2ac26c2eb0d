// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class SettingsStore;

// Where the remote spot database and the DX cluster are, kept in the settings ("ZELOR Vurida",
// section "Remote Spots"), all empty until the user sets them: the server, its port and
// database, the reading and the posting account with their passwords, the cluster's host and
// port. Nothing is sent while a value that a step needs is missing.
namespace RemoteSpotSettings {

inline const QString Section = QStringLiteral("Remote Spots");
inline const QString ServerKey = QStringLiteral("Server");
inline const QString PortKey = QStringLiteral("Port");
inline const QString DatabaseKey = QStringLiteral("Database");
inline const QString ReaderAccountKey = QStringLiteral("Reader Account");
inline const QString ReaderPasswordKey = QStringLiteral("Reader Password");
inline const QString PosterAccountKey = QStringLiteral("Poster Account");
inline const QString PosterPasswordKey = QStringLiteral("Poster Password");
inline const QString ClusterHostKey = QStringLiteral("Cluster Host");
inline const QString ClusterPortKey = QStringLiteral("Cluster Port");

// One account on the remote spot database. The password stays here: no message or trace shows it.
struct ServerAccount
{
    QString server;
    int port = 0;
    QString database;
    QString account;
    QString password;
    // The keys of the settings that are empty or unusable (a port that is no number 1-65535).
    QStringList missing;

    bool usable() const { return missing.isEmpty(); }
    // "host:port" for messages.
    QString serverName() const;
};

// The reading and the posting account, read afresh from the settings file.
ServerAccount reader(SettingsStore& settings);
ServerAccount poster(SettingsStore& settings);

struct ClusterAddress
{
    QString host;
    quint16 port = 0;
    // Set only when both host and port are.
    bool isSet() const { return !host.isEmpty() && port != 0; }
};
ClusterAddress cluster(SettingsStore& settings);

// The notice for an account with missing settings: which keys, in which section.
QString missingText(const ServerAccount& account);

void setValue(SettingsStore& settings, const QString& key, const QString& value);

} // namespace RemoteSpotSettings
