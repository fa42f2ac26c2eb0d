// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteDatabase.h"
#include "platform/SqliteText.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace sqlite_text_test {

namespace {

// The helpers agree with SQLite's own trim() and NOCASE on the texts where they could differ.
TEST(SqliteText, AgreesWithSqlite)
{
    QTemporaryDir dir;
    SqliteDatabase db(dir.filePath(QStringLiteral("t.db")), SqliteDatabase::Mode::ReadWriteCreate);
    const QString texts[] = {QStringLiteral("  k1abc  "), QStringLiteral("\tMontgomery\t"), QStringLiteral(" Do\u00f1a Ana"),
                             QStringLiteral("do\u00d1a ana "), QStringLiteral(""), QStringLiteral("   "), QStringLiteral("ssb"),
                             QStringLiteral("K1_A"), QStringLiteral("k1[a"), QStringLiteral("K1ZA"), QStringLiteral("k1"),
                             // Unicode folds the long s to "s" and the Kelvin sign to "k"; NOCASE does not.
                             QStringLiteral("\u017f\u017fb"), QStringLiteral("SSB"), QStringLiteral("p\u017f\u212a"), QStringLiteral("PSK")};
    for (const QString& a : texts) {
        EXPECT_EQ(SqliteText::trim(a), db.scalar(QStringLiteral("SELECT trim(?)"), {a}).toString()) << a.toStdString();
        EXPECT_EQ(SqliteText::trimmed(a).toString(), SqliteText::trim(a)) << a.toStdString();
        EXPECT_EQ(SqliteText::trimmed(QByteArrayView(a.toUtf8())).toByteArray(), SqliteText::trim(a).toUtf8()) << a.toStdString();
        for (const QString& b : texts) {
            const bool sqliteEqual = db.scalar(QStringLiteral("SELECT ? = ? COLLATE NOCASE"), {a, b}).toInt() == 1;
            EXPECT_EQ(SqliteText::noCaseKey(a) == SqliteText::noCaseKey(b), sqliteEqual) << a.toStdString() << " / " << b.toStdString();
            // Order as well: "_" and "[" lie between the upper- and the lower-case letters.
            const int sqliteOrder = db.scalar(QStringLiteral("SELECT CASE WHEN ? < ? COLLATE NOCASE THEN -1 WHEN ? = ? COLLATE NOCASE THEN 0 ELSE 1 END"),
                                              {a, b, a, b}).toInt();
            EXPECT_EQ(SqliteText::compareNoCase(a, b), sqliteOrder) << a.toStdString() << " / " << b.toStdString();
            EXPECT_EQ(SqliteText::equalNoCase(a, b), sqliteEqual) << a.toStdString() << " / " << b.toStdString();
            // The same over UTF-8 bytes: folded texts are equal, and their bytes order, as NOCASE has them.
            const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
            std::string fa, fb;
            SqliteText::noCaseFolded(ua, fa);
            SqliteText::noCaseFolded(ub, fb);
            EXPECT_EQ(fa == fb, sqliteEqual) << a.toStdString() << " / " << b.toStdString();
            EXPECT_EQ(fa < fb ? -1 : (fa == fb ? 0 : 1), sqliteOrder) << a.toStdString() << " / " << b.toStdString();
            EXPECT_EQ(SqliteText::compareNoCase(QByteArrayView(ua), QByteArrayView(ub)), sqliteOrder) << a.toStdString() << " / " << b.toStdString();
        }
    }
}

} // namespace

} // namespace sqlite_text_test
