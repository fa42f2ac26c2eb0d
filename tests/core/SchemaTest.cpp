#include "core/Schema.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Schema::DatabaseKind;

class SchemaTest : public ::testing::TestWithParam<DatabaseKind>
{
protected:
    QTemporaryDir m_dir;
};

TEST_P(SchemaTest, FreshDatabaseHasExactlyTheCatalogue)
{
    SqliteDatabase db(m_dir.filePath(QStringLiteral("fresh.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    Schema::createDatabase(db, GetParam());
    EXPECT_EQ(Schema::databaseColumns(db), Schema::catalogueColumns(GetParam()));
}

TEST_P(SchemaTest, SecondRunChangesNothing)
{
    SqliteDatabase db(m_dir.filePath(QStringLiteral("fresh.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    Schema::createDatabase(db, GetParam());
    const auto before = Schema::databaseColumns(db);
    const QVariant rows = db.scalar(QStringLiteral("SELECT total_changes()"));
    Schema::createDatabase(db, GetParam());
    EXPECT_EQ(Schema::databaseColumns(db), before);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT total_changes()")), rows);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SchemaTest,
                         ::testing::Values(DatabaseKind::TemplateLog, DatabaseKind::Common, DatabaseKind::Master));

} // namespace
