// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/RemoteSpotDatabase.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace RemoteSpotDatabase {

namespace {

// Qt keeps connections by name for the whole process, and adding one under a name in use replaces
// the old one. The counter gives each call its own name. It is atomic so that two threads never
// draw the same number; relaxed order is enough, as nothing else depends on it.
QAtomicInteger<quint64> connectionSerial;

// The server's own message is preferred; the general text stands in when the server gave none.
QString driverText(const QSqlError& error)
{
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed();
}

// One named connection for the length of a call, removed on every way out.
class Connection
{
public:
    // A failure does not throw but leaves its text in m_error, so callers must check error()
    // before they use db().
    explicit Connection(const RemoteSpotSettings::ServerAccount& account)
        : m_name(QStringLiteral("remote-spots-%1").arg(connectionSerial.fetchAndAddRelaxed(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
        if (!db.isValid()) {
            m_error = QStringLiteral("The remote spot database at %1 cannot be reached: the MariaDB driver of Qt (QMYSQL) is not installed.")
                          .arg(account.serverName());
            // The constructor still completes here, so the destructor runs and removes the name
            // just registered.
            return;
        }
        db.setHostName(account.server);
        db.setPort(account.port);
        db.setDatabaseName(account.database);
        db.setUserName(account.account);
        db.setPassword(account.password);
        // These options take effect only when set before open(). The second number fills both
        // places marked %2, so reading and writing share one limit.
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2")
                                 .arg(ConnectSeconds)
                                 .arg(ReadWriteSeconds));
        if (!db.open())
            m_error = QStringLiteral("The remote spot database at %1 could not be opened: %2").arg(account.serverName(), driverText(db.lastError()));
    }
    ~Connection()
    {
        {
            // The handle lives in an inner block because Qt warns that a connection is still in
            // use if one exists when removeDatabase() runs. The argument false keeps the lookup
            // from opening a connection that had failed to open.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // A copy would close and remove the same named connection a second time, under the feet of the
    // first.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    QString error() const { return m_error; }

private:
    QString m_name;
    QString m_error;
};

} // namespace

ReadResult ReadNewest(const RemoteSpotSettings::ServerAccount& account)
{
    ReadResult result;
    Connection connection(account);
    if (!connection.error().isEmpty()) {
        result.error = connection.error();
        return result;
    }
    {
        // The query sits in its own block, so it is gone before the connection it uses is closed
        // and removed.
        QSqlQuery query(connection.db());
        // The rows are read once from first to last, so the result need not support stepping back.
        query.setForwardOnly(true);
        if (!query.exec(RemoteSpotRows::selectStatement())) {
            result.error = QStringLiteral("The spots of the remote spot database at %1 could not be read: %2")
                               .arg(account.serverName(), driverText(query.lastError()));
            return result;
        }
        // The limit also holds here, whatever number of rows the statement yields.
        while (query.next() && result.rows.size() < RemoteSpotRows::RowLimit) {
            QVariantList values;
            for (int i = 0; i < RemoteSpotRows::ColumnCount; ++i)
                values << query.value(i);
            result.rows << RemoteSpotRows::readRow(values);
        }
    }
    result.ok = true;
    return result;
}

PostResult Insert(const RemoteSpotSettings::ServerAccount& account, const PostRow& row)
{
    PostResult result;
    Connection connection(account);
    if (!connection.error().isEmpty()) {
        result.error = connection.error();
        return result;
    }
    {
        QSqlQuery query(connection.db());
        // ID is the server's to number.
        query.prepare(QStringLiteral("INSERT INTO LogData (SpottersCS, Frequency, Mode, SubMode, MobilesCS1, MobilesCS2, "
                                     "Time, Date, State1, State2, County1, County2, UsersIP) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The values are bound by position, so this order must match the column list above:
        // thirteen columns, thirteen marks, thirteen values. Binding also keeps a quote within a
        // text from ending the SQL literal.
        for (const QString& value : {row.spotter, row.frequency, row.mode, row.subMode, row.call1, row.call2, row.time, row.date,
                                     row.state1, row.state2, row.county1, row.county2, row.usersIp})
            // An empty value is an empty text, never NULL.
            query.addBindValue(value.isNull() ? QStringLiteral("") : value);
        if (!query.exec()) {
            result.error = QStringLiteral("The spot could not be posted to the remote spot database at %1: %2")
                               .arg(account.serverName(), driverText(query.lastError()));
            return result;
        }
    }
    // This is reached only after the statement has succeeded; each failure above returns early
    // with its message in error.
    result.ok = true;
    return result;
}

} // namespace RemoteSpotDatabase
