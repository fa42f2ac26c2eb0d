// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/colGenericBook.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"

bool colGenericBook::Add(qint64 key, qint64 qsoId)
{
    if (m_entries.contains(key))
        return false;
    m_entries.insert(key, qsoId);
    return true;
}

void colGenericBook::GenericBookStoreQSOs(SqliteDatabase& log, const QString& table, const QString& keyColumn) const
{
    SqliteStatement insert = log.prepare(QStringLiteral("INSERT INTO %1 (%2, [QSO ID]) VALUES (?, ?)")
                                             .arg(SchemaNames::QuoteTableName(table), SchemaNames::QuoteColumnName(keyColumn)));
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
        insert.execute({it.key(), it.value()});
}
