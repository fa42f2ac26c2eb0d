// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "spots/RemoteSpotSettings.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A private MariaDB server for the tests: its own data folder in a temporary folder, its own
// socket and a free port on 127.0.0.1, with the database "countyspots", the table LogData and a
// reading and a posting account whose passwords are made afresh for each run. One server serves
// a whole test program; it stops when the program ends.
class LocalMariaDb
{
public:
    // The program's server, started on first use; nullptr when it cannot run, with the reason
    // (the server binary is missing, or it would not start) in whyNot.
    static LocalMariaDb* instance(QString* whyNot);
    ~LocalMariaDb();

    RemoteSpotSettings::ServerAccount reader() const;
    RemoteSpotSettings::ServerAccount poster() const;
    // The reader's account with a wrong password.
    RemoteSpotSettings::ServerAccount readerWithWrongPassword() const;
    int port() const { return m_port; }

    // Statements as the administrator (empties the table, adds rows); throws on failure.
    void exec(const QString& sql, const QVariantList& values = {});
    // One column of every row of LogData, by ID.
    QList<QVariantMap> rows();
    void clear();
    // Stops and starts the server again on the same port (the data stay).
    void stop();
    bool start();

private:
    LocalMariaDb() = default;
    bool setUp(QString* whyNot);
    QString admin();
    // Ends the server process (no SQL: safe at the program's end).
    void stopServerProcess();

    // The installer script takes no blanks in paths, and a socket path is short: a folder of its
    // own under /tmp when the temporary folder's path has blanks or is long.
    QTemporaryDir m_dir{QDir::tempPath().contains(QLatin1Char(' ')) || QDir::tempPath().size() > 40
                            ? QStringLiteral("/tmp/vurida-mariadb-XXXXXX")
                            : QDir::tempPath() + QStringLiteral("/vurida-mariadb-XXXXXX")};
    std::unique_ptr<QProcess> m_server;
    QString m_serverBinary;
    int m_port = 0;
    QString m_readerPassword;
    QString m_posterPassword;
};
