// SPDX-License-Identifier: GPL-3.0-or-later
#include "StateDigest.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QCryptographicHash>
#include <QDir>
#include <algorithm>

namespace {

// A value with its type, so 1, 1.0 and '1' hash apart.
void appendValue(QByteArray& row, const QVariant& value)
{
    if (value.isNull()) {
        row += "N;";
        return;
    }
    row += QByteArray::number(value.userType());
    row += ':';
    const QByteArray text = value.toString().toUtf8();
    row += QByteArray::number(text.size());
    row += ':';
    row += text;
    row += ';';
}

QByteArray hashTable(SqliteDatabase& db, const QString& table, const QString& definition)
{
    SqliteStatement stmt = db.prepare(QStringLiteral("SELECT * FROM main.%1").arg(SqliteDatabase::quoteIdentifier(table)));
    QList<QByteArray> rows;
    while (stmt.step()) {
        QByteArray row;
        for (int c = 0; c < stmt.columnCount(); ++c)
            appendValue(row, stmt.value(c));
        rows << row;
    }
    // Row order is the table's business; what it holds is what counts.
    std::sort(rows.begin(), rows.end());
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(definition.toUtf8());
    for (const QByteArray& row : std::as_const(rows)) {
        hash.addData(row);
        hash.addData("\n");
    }
    return hash.result();
}

} // namespace

bool StateDigest::isScratchTable(const QString& table)
{
    return table.startsWith(QLatin1String("Temp - "), Qt::CaseInsensitive);
}

StateDigest StateDigest::ofFolder(const QString& folder)
{
    StateDigest digest;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
        SqliteDatabase db(dir.filePath(file), SqliteDatabase::Mode::ReadWrite);
        // The file itself counts, empty or not: a database made and not yet filled (a backup cut
        // short) is no state a whole unit leaves.
        digest.m_tables.insert(file, QCryptographicHash::hash(QByteArrayLiteral("a file"), QCryptographicHash::Sha1));
        QList<QPair<QString, QString>> list;
        {
            SqliteStatement tables = db.prepare(QStringLiteral(
                "SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
            while (tables.step())
                list << qMakePair(tables.value(0).toString(), tables.value(1).toString());
        }
        for (const auto& [name, sql] : std::as_const(list)) {
            if (!isScratchTable(name))
                digest.m_tables.insert(file + QStringLiteral(" / ") + name, hashTable(db, name, sql));
        }
    }
    return digest;
}

QByteArray StateDigest::combined() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it) {
        hash.addData(it.key().toUtf8());
        hash.addData(it.value());
    }
    return hash.result();
}

QStringList StateDigest::differingTables(const StateDigest& other) const
{
    QStringList keys = m_tables.keys() + other.m_tables.keys();
    keys.removeDuplicates();
    std::sort(keys.begin(), keys.end());
    QStringList differing;
    for (const QString& key : std::as_const(keys)) {
        if (m_tables.value(key) != other.m_tables.value(key))
            differing << key;
    }
    return differing;
}

QByteArray StateDigest::serialise() const
{
    QByteArray text;
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it)
        text += it.value().toHex() + ' ' + it.key().toUtf8() + '\n';
    return text;
}

StateDigest StateDigest::parse(const QByteArray& text)
{
    StateDigest digest;
    for (const QByteArray& line : text.split('\n')) {
        const int space = line.indexOf(' ');
        if (space > 0)
            digest.m_tables.insert(QString::fromUtf8(line.mid(space + 1)), QByteArray::fromHex(line.left(space)));
    }
    return digest;
}
