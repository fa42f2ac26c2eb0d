// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteStatement.h"
#include "platform/SqliteError.h"
#include "platform/StatementPool.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <sqlite3.h>

// Wraps one prepared SQLite statement from its text to its release. A statement is prepared here
// or taken from a pool, has its parameters bound, is stepped row by row and read through the
// column methods, and must be reset before it is bound again. QVariants go through toStorable()
// and valueOf() to bindValue(), while the typed binds call SQLite directly. Failed SQLite calls
// end in fail(), which throws with the connection's message and the statement text. The handle has
// one owner at a time: moving empties the source, and release() gives it to the pool or finalises
// it.
SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql)
    : m_db(db)
    , m_sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    // SQLite reports success but gives no statement for a text of only blanks or comments.
    if (!m_stmt)
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("Empty statement"), sql);
    // Only one statement per prepare; trailing text other than blanks and semicolons is an error.
    if (tail) {
        // The tail points into utf8, behind the first statement. "SELECT 1; ;" leaves only blanks
        // and semicolons and passes; "SELECT 1; SELECT 2" is refused, and so is a comment after
        // the semicolon.
        QByteArray rest(tail);
        rest.replace(';', ' ');
        if (!rest.trimmed().isEmpty()) {
            // The destructor does not run when a constructor throws, so the handle is finalised
            // here.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw SqliteError(SQLITE_MISUSE, QStringLiteral("More than one statement in one call"), sql);
        }
    }
}

namespace {

sqlite3_stmt* keptStatement(const std::shared_ptr<StatementPool>& pool, const QString& sql)
{
    return pool ? pool->take(sql) : nullptr;
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql, const std::shared_ptr<StatementPool>& pool)
    : m_db(db)
    , m_stmt(keptStatement(pool, sql))
    , m_sql(sql)
    , m_pool(pool)
{
    if (!m_stmt)
        *this = SqliteStatement(db, sql);
    // Set again because the move assignment above replaces m_pool with the temporary's empty one;
    // without it a newly prepared statement would not be offered to the pool.
    m_pool = pool;
}

SqliteStatement::~SqliteStatement()
{
    release();
}

void SqliteStatement::release()
{
    if (!m_stmt)
        return;
    // The pool is held weakly, so a statement may outlive it. With the pool gone, or when give()
    // declines, the handle is still owned here and must be finalised.
    const std::shared_ptr<StatementPool> pool = m_pool.lock();
    if (!pool || !pool->give(m_sql, m_stmt))
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
    , m_sql(std::move(other.m_sql))
    , m_pool(std::move(other.m_pool))
{
    other.m_stmt = nullptr;
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        // Runs before the members are replaced, because the old handle has to be given back under
        // the old m_sql.
        release();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_sql = std::move(other.m_sql);
        m_pool = std::move(other.m_pool);
        other.m_stmt = nullptr;
    }
    return *this;
}

// The message is the connection's latest one, so this has to be called before any other SQLite
// call on it can replace the text.
void SqliteStatement::fail(int rc) const
{
    throw SqliteError(rc, QString::fromUtf8(sqlite3_errmsg(m_db)), m_sql);
}

// Turns types SQLite has no storage for into text or numbers. Times keep whole seconds only, so
// 14:05:09.250 is stored as 14:05:09, and a date with time carries no time zone.
QVariant SqliteStatement::toStorable(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

SqliteStatement::Value SqliteStatement::valueOf(const QVariant& raw)
{
    // Converting first means dates arrive in the switch below as text and bools as the integers 0
    // or 1.
    const QVariant value = toStorable(raw);
    Value v;
    if (!value.isValid() || value.isNull())
        return v;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        v.kind = Value::Integer;
        v.integer = value.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        v.kind = Value::Real;
        v.real = value.toDouble();
        break;
    case QMetaType::QByteArray:
        v.kind = Value::Blob;
        v.bytes = value.toByteArray();
        break;
    default:
        v.kind = Value::Text;
        v.bytes = value.toString().toUtf8();
        break;
    }
    return v;
}

// The destructor argument decides who keeps the bytes: with SQLITE_TRANSIENT SQLite copies them
// during the call, with SQLITE_STATIC it reads them in place later. It matters only for blobs and
// texts.
void SqliteStatement::bindValue(int index, const Value& value, void (*destructor)(void*))
{
    int rc = SQLITE_OK;
    switch (value.kind) {
    case Value::Null:
        rc = sqlite3_bind_null(m_stmt, index);
        break;
    case Value::Integer:
        rc = sqlite3_bind_int64(m_stmt, index, value.integer);
        break;
    case Value::Real:
        rc = sqlite3_bind_double(m_stmt, index, value.real);
        break;
    case Value::Blob:
        rc = sqlite3_bind_blob64(m_stmt, index, value.bytes.constData(), sqlite3_uint64(value.bytes.size()), destructor);
        break;
    case Value::Text:
        // An empty text is still a text, never Null.
        rc = sqlite3_bind_text64(m_stmt, index, value.bytes.constData() ? value.bytes.constData() : "", sqlite3_uint64(value.bytes.size()),
                                 destructor, SQLITE_UTF8);
        break;
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::bind(int index, const QVariant& raw)
{
    // The Value is a temporary that ends with this line, so SQLite must take its own copy.
    bindValue(index, valueOf(raw), SQLITE_TRANSIENT);
}

void SqliteStatement::bindKept(int index, const Value& value)
{
    bindValue(index, value, SQLITE_STATIC);
}

void SqliteStatement::bindAll(const QVariantList& params)
{
    // The count is checked before anything is bound, so a wrong list leaves the earlier bindings
    // untouched.
    if (params.size() != parameterCount())
        throw SqliteError(SQLITE_RANGE,
                          QStringLiteral("Statement expects %1 parameters, %2 given").arg(parameterCount()).arg(params.size()),
                          m_sql);
    // The list counts from 0 and SQLite from 1: params.at(0) goes to ?1.
    for (int i = 0; i < params.size(); ++i)
        bind(i + 1, params.at(i));
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Ends the failed run so the statement can be bound again; the reset reports the same error,
    // so fail() still finds its message.
    sqlite3_reset(m_stmt);
    fail(rc);
}

void SqliteStatement::execute(const QVariantList& params)
{
    // SQLite refuses to bind to a statement that is part way through its rows, so the reset comes
    // first.
    reset();
    bindAll(params);
    while (step()) {
    }
    // Ends the run at once rather than at the next use; the bindings stay.
    sqlite3_reset(m_stmt);
}

// Also clears the bindings, so a parameter not bound again is Null instead of keeping the last
// row's value.
void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void SqliteStatement::bindText(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLite copies the text, because utf8 is gone when this returns.
    const int rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::bindUtf8(int index, QByteArrayView utf8)
{
    // An empty view still binds an empty text, never Null.
    const char* bytes = utf8.data() ? utf8.data() : "";
    const int rc = sqlite3_bind_text64(m_stmt, index, bytes, sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::bindInteger(int index, qint64 value)
{
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::bindReal(int index, double value)
{
    const int rc = sqlite3_bind_double(m_stmt, index, value);
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::bindNull(int index)
{
    const int rc = sqlite3_bind_null(m_stmt, index);
    if (rc != SQLITE_OK)
        fail(rc);
}

// Since the bindings survive, a loop needs to bind only the parameters that differ from the
// previous row. Any rows returned are passed over.
void SqliteStatement::run()
{
    while (step()) {
    }
    sqlite3_reset(m_stmt);
}

QString SqliteStatement::text(int i) const
{
    // The text is fetched before its byte count, as the fetch may convert the column to UTF-8 and
    // change the length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i)) : QString();
}

qint64 SqliteStatement::integer(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(m_stmt); }

// SQLite gives a null pointer for the table, origin and database of a column that is an
// expression, such as a + 1.
static QString fromUtf8OrEmpty(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

QString SqliteStatement::columnName(int i) const { return fromUtf8OrEmpty(sqlite3_column_name(m_stmt, i)); }
// The table and origin are the real names behind any aliases: for SELECT t.a AS b FROM people AS
// t, columnName() gives b, this gives people and columnOrigin() gives a.
QString SqliteStatement::columnTable(int i) const { return fromUtf8OrEmpty(sqlite3_column_table_name(m_stmt, i)); }
QString SqliteStatement::columnOrigin(int i) const { return fromUtf8OrEmpty(sqlite3_column_origin_name(m_stmt, i)); }
QString SqliteStatement::columnDatabase(int i) const { return fromUtf8OrEmpty(sqlite3_column_database_name(m_stmt, i)); }

QVariant SqliteStatement::value(int i) const
{
    // Goes by the type of the stored value, not the column's declared type, and asks before any
    // read that could convert it. Dates and bools bound through toStorable() therefore come back
    // as text and integers.
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i)));
    }
    case SQLITE_BLOB: {
        // A blob of length zero comes as a null pointer and gives an empty QByteArray, still
        // distinct from the invalid QVariant of a Null.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, i)));
    }
    default:
        return QVariant();
    }
}

// Tells whether the statement itself writes to the database file; COMMIT counts as read-only too.
bool SqliteStatement::isReadOnly() const { return sqlite3_stmt_readonly(m_stmt) != 0; }
// This is the highest parameter number, not the number of marks: ?1 used twice counts one, ?3
// alone counts three.
int SqliteStatement::parameterCount() const { return sqlite3_bind_parameter_count(m_stmt); }
