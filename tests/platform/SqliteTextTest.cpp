#include "platform/SqliteDatabase.h"
#include "platform/SqliteText.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

// The helpers agree with SQLite's own trim() and NOCASE on the texts where they could differ.
TEST(SqliteText, AgreesWithSqlite)
{
    QTemporaryDir dir;
    SqliteDatabase db(dir.filePath(QStringLiteral("t.db")), SqliteDatabase::Mode::ReadWriteCreate);
    const QString texts[] = {QStringLiteral("  k1abc  "), QStringLiteral("\tMontgomery\t"), QStringLiteral(" Do\u00f1a Ana"),
                             QStringLiteral("do\u00d1a ana "), QStringLiteral(""), QStringLiteral("   "), QStringLiteral("ssb")};
    for (const QString& a : texts) {
        EXPECT_EQ(SqliteText::trim(a), db.scalar(QStringLiteral("SELECT trim(?)"), {a}).toString()) << a.toStdString();
        for (const QString& b : texts) {
            const bool sqliteEqual = db.scalar(QStringLiteral("SELECT ? = ? COLLATE NOCASE"), {a, b}).toInt() == 1;
            EXPECT_EQ(SqliteText::noCaseKey(a) == SqliteText::noCaseKey(b), sqliteEqual) << a.toStdString() << " / " << b.toStdString();
        }
    }
}

} // namespace
