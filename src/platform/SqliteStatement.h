// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

class StatementPool;
struct sqlite3;
struct sqlite3_stmt;

// A prepared statement with positional (?) parameters; reusable across rows via reset().
class SqliteStatement
{
public:
    SqliteStatement(sqlite3* db, const QString& sql);
    // Takes a statement of the same text from the pool when it keeps one, and gives it back
    // there when it ends (the pool decides whether to keep it).
    SqliteStatement(sqlite3* db, const QString& sql, const std::shared_ptr<StatementPool>& pool);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;

    // Binds values to ?1..?n. Dates bind as ISO text, bools as 0/1, invalid/null variants as NULL.
    void bindAll(const QVariantList& params);
    void bind(int index, const QVariant& value); // 1-based

    // Advances; true while a row is available.
    bool step();
    // Runs a statement that returns no rows (reset first, params bound).
    void execute(const QVariantList& params = {});
    void reset();

    // Typed binds and reads for loops over many rows: no QVariant per value. A text binds as
    // text even when empty (as bind() does with a QString); run() steps a statement whose
    // parameters are bound and resets it, keeping the bindings.
    void bindText(int index, const QString& text);
    // UTF-8 text bound where it stands, without a copy: it must stay unchanged until the
    // statement has run.
    void bindUtf8(int index, QByteArrayView utf8);
    void bindInteger(int index, qint64 value);
    void bindReal(int index, double value);
    void bindNull(int index);
    // A value as bind() binds a QVariant (null, a whole number, a real, bytes or a text), read
    // once for binding many times.
    struct Value
    {
        enum Kind : quint8 { Null, Integer, Real, Blob, Text } kind = Null;
        qint64 integer = 0;
        double real = 0;
        QByteArray bytes; // a blob's bytes, a text's UTF-8
    };
    static Value valueOf(const QVariant& value);
    // Binds a value where it stands, without a copy of its bytes: it must stay unchanged until
    // the statement has run.
    void bindKept(int index, const Value& value);
    void run();
    // The column as text (a Null gives a null QString) or as an integer (a Null gives 0).
    QString text(int i) const;
    qint64 integer(int i) const;

    int columnCount() const;
    QString columnName(int i) const;
    QString columnTable(int i) const;
    QString columnOrigin(int i) const;
    QString columnDatabase(int i) const;
    QVariant value(int i) const;

    bool isReadOnly() const;
    int parameterCount() const;
    QString sql() const { return m_sql; }
    sqlite3_stmt* handle() const { return m_stmt; }

    static QVariant toStorable(const QVariant& value);

private:
    [[noreturn]] void fail(int rc) const;
    // destructor: SQLite's SQLITE_STATIC or SQLITE_TRANSIENT.
    void bindValue(int index, const Value& value, void (*destructor)(void*));
    // Gives the statement back to its pool, or finalises it.
    void release();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    std::weak_ptr<StatementPool> m_pool;
};
