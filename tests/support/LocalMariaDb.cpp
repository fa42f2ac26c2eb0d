// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LocalMariaDb.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <stdexcept>
#include <unistd.h>

namespace {

// Runs a private MariaDB server out of a temporary folder, so that database code can be tested
// against a real one. instance() attempts the set-up once per process: it finds the programs,
// creates the data folder, starts the server on a free port, and makes a database, its table and
// two accounts with random passwords. Administrative work goes through this one named Qt
// connection, as root over the server's socket file, while tests get loopback accounts from
// reader() and poster(). Data, port and passwords outlast stop(), so start() can bring the same
// server back.
const QString AdminConnection = QStringLiteral("local-mariadb-admin");
const QStringList ServerFolders = {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/sbin"),
                                   QStringLiteral("/usr/local/bin")};

// Each name is looked for on the PATH and then in the usual server folders, which an ordinary
// user's PATH may lack, before the next name is tried. The order of the names is therefore the
// order of preference.
QString findProgram(const QStringList& names)
{
    for (const QString& name : names) {
        QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(name, ServerFolders);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// The port is released when the probe goes out of scope, so the server can bind it afterwards.
// Returns 0 when no port could be had.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Only letters and digits are used, so the text can stand inside a quoted SQL string without
// escaping. The bound of 56 is the length of the character table and must change with it.
QString newPassword()
{
    QString text;
    for (int i = 0; i < 24; ++i)
        text += QLatin1Char("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789"[QRandomGenerator::global()->bounded(56)]);
    return text;
}

// The server refuses to run as root unless told to.
QStringList userOption()
{
    return geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}

} // namespace

LocalMariaDb* LocalMariaDb::instance(QString* whyNot)
{
    static std::unique_ptr<LocalMariaDb> server;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failure is remembered too: later calls return null with the
        // same reason instead of repeating a slow set-up.
        tried = true;
        std::unique_ptr<LocalMariaDb> made(new LocalMariaDb);
        // If this fails, the object goes out of scope and its destructor ends a server that was
        // already started.
        if (made->setUp(&failure)) {
            server = std::move(made);
            // Stopped with the application, while Qt's SQL module is still there.
            qAddPostRoutine([] {
                if (server) {
                    server->stop();
                    // Its files go with it, whatever happens to the process after this.
                    server->m_dir.remove();
                    // Gone before Qt's SQL module is: nothing is left for the program's end.
                    server.reset();
                }
            });
        }
    }
    if (!server && whyNot)
        *whyNot = failure;
    return server.get();
}

LocalMariaDb::~LocalMariaDb()
{
    // Run at the program's end, Qt's SQL module may be gone already: only the server process is
    // stopped here (the connection is closed by stop() while the application is there).
    stopServerProcess();
}

// Stops at the first step that fails and writes the reason through whyNot, which must not be null
// here, unlike in instance().
bool LocalMariaDb::setUp(QString* whyNot)
{
    m_serverBinary = findProgram({QStringLiteral("mariadbd"), QStringLiteral("mysqld")});
    const QString installer = findProgram({QStringLiteral("mariadb-install-db"), QStringLiteral("mysql_install_db")});
    if (m_serverBinary.isEmpty() || installer.isEmpty()) {
        *whyNot = QStringLiteral("the MariaDB server (mariadbd, mariadb-install-db) is not installed");
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) {
        *whyNot = QStringLiteral("Qt's MariaDB driver QMYSQL is not installed");
        return false;
    }
    if (!m_dir.isValid()) {
        *whyNot = QStringLiteral("no temporary folder");
        return false;
    }
    // Temporary tables in a folder of this server's own: servers of test programs running side by
    // side name theirs alike in a shared one.
    QDir(m_dir.path()).mkdir(QStringLiteral("tmp"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // MariaDB's programs accept --no-defaults only as the first option; it keeps the machine's own
    // configuration out. The "normal" method gives root no password, which start() relies on when
    // it logs on with a user name alone.
    install.start(installer, QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_dir.filePath(QStringLiteral("data")),
                                         QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db"),
                                         QStringLiteral("--tmpdir=") + m_dir.filePath(QStringLiteral("tmp"))}
                                 + userOption());
    // Up to three minutes are allowed. Only the last 2000 characters of the output are reported,
    // as the reason for a failure usually stands at its end.
    if (!install.waitForFinished(180000) || install.exitCode() != 0) {
        *whyNot = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAll()).right(2000);
        return false;
    }
    // Chosen once and kept, so a server restarted with start() is found at the port that tests
    // already hold.
    m_port = freePort();
    if (!start()) {
        // The server's output goes to this file rather than to the process object, so the reason
        // has to be read from here.
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        *whyNot = QStringLiteral("mariadbd did not start: ") + QString::fromLocal8Bit(log.readAll()).right(2000);
        return false;
    }
    m_readerPassword = newPassword();
    m_posterPassword = newPassword();
    try {
        exec(QStringLiteral("CREATE DATABASE countyspots"));
        exec(QStringLiteral("CREATE TABLE countyspots.LogData (ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, Date VARCHAR(10), "
                            "Time VARCHAR(8), MobilesCS1 VARCHAR(20), MobilesCS2 VARCHAR(20), County1 VARCHAR(50), State1 VARCHAR(2), "
                            "County2 VARCHAR(50), State2 VARCHAR(2), Frequency VARCHAR(20), Mode VARCHAR(10), SubMode VARCHAR(10), "
                            "SpottersCS VARCHAR(20), UsersIP VARCHAR(50))"));
        // The passwords are made here, never typed: account statements take no bound values.
        exec(QStringLiteral("CREATE USER 'spots_reader'@'%' IDENTIFIED BY '%1'").arg(m_readerPassword));
        // Clients connect over TCP and the server does not resolve names, so the accounts are open
        // to any host; the loopback bind address is what keeps them local.
        exec(QStringLiteral("CREATE USER 'spots_poster'@'%' IDENTIFIED BY '%1'").arg(m_posterPassword));
        exec(QStringLiteral("GRANT SELECT ON countyspots.LogData TO 'spots_reader'@'%'"));
        // The poster may also insert; neither account may change or delete rows, which is left to
        // the administrator.
        exec(QStringLiteral("GRANT SELECT, INSERT ON countyspots.LogData TO 'spots_poster'@'%'"));
    } catch (const std::exception& e) {
        *whyNot = QStringLiteral("setting up the test database failed: ") + QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

bool LocalMariaDb::start()
{
    // m_server stays set from a start until stopServerProcess() resets it, so a repeated call does
    // not launch a second process on the same data.
    if (m_server)
        return true;
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the output of earlier runs across a restart, and a file needs nobody to
    // drain it as a pipe would.
    m_server->setStandardOutputFile(m_dir.filePath(QStringLiteral("server.log")), QIODevice::Append);
    m_server->start(m_serverBinary,
                    QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_dir.filePath(QStringLiteral("data")),
                                QStringLiteral("--socket=") + m_dir.filePath(QStringLiteral("server.sock")),
                                QStringLiteral("--tmpdir=") + m_dir.filePath(QStringLiteral("tmp")),
                                QStringLiteral("--port=%1").arg(m_port), QStringLiteral("--bind-address=127.0.0.1"),
                                QStringLiteral("--pid-file=") + m_dir.filePath(QStringLiteral("server.pid")), QStringLiteral("--skip-log-bin"),
                                QStringLiteral("--innodb-buffer-pool-size=16M"), QStringLiteral("--skip-name-resolve")}
                        + userOption());
    if (!m_server->waitForStarted(30000)) {
        m_server.reset();
        return false;
    }
    // Ready once the administrator can log on through the socket.
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (m_server->state() != QProcess::Running) {
            m_server.reset();
            return false;
        }
        {
            // A restart reuses the registered connection instead of adding its name again. The
            // false keeps Qt from opening it before the user name and socket are set.
            QSqlDatabase db = QSqlDatabase::contains(AdminConnection) ? QSqlDatabase::database(AdminConnection, false)
                                                                      : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), AdminConnection);
            db.setUserName(QStringLiteral("root"));
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + m_dir.filePath(QStringLiteral("server.sock")));
            if (db.isOpen() || db.open())
                return true;
        }
        QThread::msleep(100);
    }
    return false;
}

// The connection must be closed before the server goes: start() takes an open one as proof that
// the server is ready. It stays registered under its name for the next start.
void LocalMariaDb::stop()
{
    if (QSqlDatabase::contains(AdminConnection)) {
        QSqlDatabase::database(AdminConnection, false).close();
    }
    stopServerProcess();
}

void LocalMariaDb::stopServerProcess()
{
    if (!m_server)
        return;
    // Asks for an orderly shutdown first and kills the process only if it is still running after a
    // minute.
    m_server->terminate();
    if (!m_server->waitForFinished(60000)) {
        m_server->kill();
        m_server->waitForFinished(10000);
    }
    m_server.reset();
}

// Binds the values in order to the statement's placeholders, and throws with the statement and the
// server's message on failure, so callers need no result check.
void LocalMariaDb::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(QSqlDatabase::database(AdminConnection));
    query.prepare(sql);
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

// Returns each row as a map from column name to value, in ascending ID order; an empty table gives
// an empty list.
QList<QVariantMap> LocalMariaDb::rows()
{
    QList<QVariantMap> out;
    QSqlQuery query(QSqlDatabase::database(AdminConnection));
    if (!query.exec(QStringLiteral("SELECT * FROM countyspots.LogData ORDER BY ID")))
        throw std::runtime_error(query.lastError().text().toStdString());
    while (query.next()) {
        QVariantMap row;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), query.value(i));
        out << row;
    }
    return out;
}

void LocalMariaDb::clear()
{
    // TRUNCATE also restarts the ID counter, so the next row gets ID 1 again.
    exec(QStringLiteral("TRUNCATE TABLE countyspots.LogData"));
}

RemoteSpotSettings::ServerAccount LocalMariaDb::reader() const
{
    RemoteSpotSettings::ServerAccount a;
    a.server = QStringLiteral("127.0.0.1");
    a.port = m_port;
    a.database = QStringLiteral("countyspots");
    a.account = QStringLiteral("spots_reader");
    a.password = m_readerPassword;
    return a;
}

// Built on reader(), so server, port and database are the same and only the account and its
// password differ.
RemoteSpotSettings::ServerAccount LocalMariaDb::poster() const
{
    RemoteSpotSettings::ServerAccount a = reader();
    a.account = QStringLiteral("spots_poster");
    a.password = m_posterPassword;
    return a;
}

RemoteSpotSettings::ServerAccount LocalMariaDb::readerWithWrongPassword() const
{
    RemoteSpotSettings::ServerAccount a = reader();
    // Adding a character to the real password guarantees that the result is wrong, while the
    // account itself exists.
    a.password = m_readerPassword + QStringLiteral("x");
    return a;
}
