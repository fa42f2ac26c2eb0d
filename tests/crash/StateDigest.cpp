// SPDX-License-Identifier: GPL-3.0-or-later
#include "StateDigest.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>
#include <string_view>
#include <utility>
#include <vector>
#include <sys/stat.h>

namespace {

// Each value as its storage type and its bytes as SQLite holds them, so 1, 1.0, '1' and x'31'
// hash apart and no value is turned into another on the way.
void appendValue(QByteArray& row, sqlite3_stmt* stmt, int column)
{
    // Each value starts with a letter for its type, and text and blobs carry their length too, so
    // a row's bytes can be split in only one way: ('ab', 'c') becomes T, 2, ab, T, 1, c, while
    // ('a', 'bc') becomes T, 1, a, T, 2, bc.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
        const qint64 value = sqlite3_column_int64(stmt, column);
        row += 'I';
        row.append(reinterpret_cast<const char*>(&value), sizeof value);
        return;
    }
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(stmt, column);
        row += 'R';
        row.append(reinterpret_cast<const char*>(&value), sizeof value);
        return;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const bool text = sqlite3_column_type(stmt, column) == SQLITE_TEXT;
        const char* data = text ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, column))
                                : static_cast<const char*>(sqlite3_column_blob(stmt, column));
        // Asked for after the pointer, as SQLite wants it: fetching text may convert the value,
        // and the count has to belong to the bytes that were handed out. A zero-length blob can
        // come with a null pointer; it still leaves its letter and a length of 0.
        const qint64 size = sqlite3_column_bytes(stmt, column);
        row += text ? 'T' : 'B';
        row.append(reinterpret_cast<const char*>(&size), sizeof size);
        row.append(data, qsizetype(size));
        return;
    }
    default:
        row += 'N';
        return;
    }
}

// Encodes every row, sorts the encodings, then hashes the definition followed by the rows. Equal
// rows are kept, so a row held twice hashes apart from the same row held once.
QByteArray hashTable(SqliteDatabase& db, const QString& table, const QString& definition)
{
    SqliteStatement stmt = db.prepare(QStringLiteral("SELECT * FROM main.%1").arg(SqliteDatabase::quoteIdentifier(table)));
    sqlite3_stmt* raw = stmt.handle();
    const int columns = stmt.columnCount();
    // Every row in one buffer, each row known by where it starts and how long it is.
    QByteArray all;
    // Offsets, not pointers: the buffer may move while it grows, so its address is taken only
    // after the last row is in.
    std::vector<std::pair<qsizetype, qsizetype>> rows;
    while (stmt.step()) {
        const qsizetype start = all.size();
        for (int c = 0; c < columns; ++c)
            appendValue(all, raw, c);
        // A row (1, NULL) takes 1 + 8 bytes for the integer and 1 for the NULL, so the first row
        // is (0, 10) and the next starts at 10.
        rows.emplace_back(start, all.size() - start);
    }
    // Row order is the table's business; what it holds is what counts.
    const char* base = all.constData();
    // Compares by length, so zero bytes inside a row count. The order is that of the raw bytes,
    // not of the numbers they hold; it only has to come out the same for the same rows.
    std::sort(rows.begin(), rows.end(), [base](const auto& a, const auto& b) {
        return std::string_view(base + a.first, size_t(a.second)) < std::string_view(base + b.first, size_t(b.second));
    });
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(definition.toUtf8());
    for (const auto& [start, size] : rows) {
        hash.addData(QByteArrayView(base + start, size));
        hash.addData("\n");
    }
    return hash.result();
}

} // namespace

bool StateDigest::isScratchTable(const QString& table)
{
    // Case is ignored but the spaces and the dash are not: "TEMP - x" is scratch, "Temp x" is not.
    return table.startsWith(QLatin1String("Temp - "), Qt::CaseInsensitive);
}

namespace {

// The file's marker and its tables' hashes, in the order of their names.
QList<QPair<QString, QByteArray>> readFile(const QString& path)
{
    // Opened for writing because SQLite must write to the file to roll back a journal left by a
    // cut-short commit. Reading can therefore change the file.
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadWrite);
    QList<QPair<QString, QString>> list;
    {
        // The underscore is escaped because LIKE takes a bare one for any character: SQLite's own
        // sqlite_sequence is left out, a table named sqlitex stays.
        SqliteStatement tables = db.prepare(QStringLiteral(
            "SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        while (tables.step())
            list << qMakePair(tables.value(0).toString(), tables.value(1).toString());
    }
    QList<QPair<QString, QByteArray>> hashes;
    for (const auto& [name, sql] : std::as_const(list)) {
        if (!StateDigest::isScratchTable(name))
            hashes << qMakePair(name, hashTable(db, name, sql));
    }
    return hashes;
}

} // namespace

StateDigest StateDigest::ofFolder(const QString& folder)
{
    StateDigest digest;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
        // The file itself counts, empty or not: a database made and not yet filled (a backup cut
        // short) is no state a whole unit leaves.
        digest.m_tables.insert(file, QCryptographicHash::hash(QByteArrayLiteral("a file"), QCryptographicHash::Sha1));
        for (const auto& [name, hash] : readFile(dir.filePath(file)))
            digest.m_tables.insert(file + QStringLiteral(" / ") + name, hash);
    }
    return digest;
}

// Must build the same keys and values as StateDigest::ofFolder, the entry for the file itself
// included, or the two would stop comparing equal.
StateDigest StateDigest::Reader::ofFolder(const QString& folder)
{
    StateDigest digest;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
        digest.m_tables.insert(file, QCryptographicHash::hash(QByteArrayLiteral("a file"), QCryptographicHash::Sha1));
        const QString path = dir.filePath(file);
        // A journal beside the file is a commit under way or cut short: the file is read.
        const bool journal = QFileInfo::exists(path + QStringLiteral("-journal"));
        const QByteArray before = journal ? QByteArray() : fileStamp(path);
        // Keyed by absolute path, so one reader can serve several folders whose files share names.
        // A file seen for the first time gets an entry with an empty stamp.
        File& known = m_files[QFileInfo(path).absoluteFilePath()];
        // An empty stamp vouches for nothing: a file with a journal, or one that could not be
        // stamped, is read on every call.
        if (before.isEmpty() || known.stamp != before) {
            known.tables = readFile(path);
            // Stamped as it was before the reading, and kept only if the reading changed nothing.
            known.stamp = !before.isEmpty() && fileStamp(path) == before ? before : QByteArray();
        }
        for (const auto& [name, hash] : std::as_const(known.tables))
            digest.m_tables.insert(file + QStringLiteral(" / ") + name, hash);
    }
    return digest;
}

QByteArray StateDigest::fileStamp(const QString& path)
{
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A shorter file gives fewer bytes, an empty one none, but the figures appended below keep the
    // stamp from being empty, which is kept for failure.
    QByteArray stamp = f.read(100);
    const qint64 figures[] = {qint64(info.st_dev),          qint64(info.st_ino),           qint64(info.st_size),
                              qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec), qint64(info.st_ctim.tv_sec),
                              qint64(info.st_ctim.tv_nsec)};
    stamp.append(reinterpret_cast<const char*>(figures), sizeof figures);
    return stamp;
}

QByteArray StateDigest::combined() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The map runs in key order, so the result does not depend on the order of insertion.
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
        // A key that one side lacks yields an empty value, which differs from any 20-byte hash.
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
        // The hash has no spaces, so the first space ends it and later ones, as in "a.mdb / t",
        // stay in the key. The empty piece after the last newline has no space and is skipped.
        if (space > 0)
            digest.m_tables.insert(QString::fromUtf8(line.mid(space + 1)), QByteArray::fromHex(line.left(space)));
    }
    return digest;
}
