#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"

#include <sqlite3.h>

namespace SchemaNames {

QString validationError(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("the name is empty");
    if (name.size() > MaxLength)
        return QStringLiteral("the name is longer than %1 characters").arg(MaxLength);
    for (const QChar c : name) {
        if (c == QLatin1Char(']'))
            return QStringLiteral("the name holds \"]\"");
        if (c == QLatin1Char('"'))
            return QStringLiteral("the name holds a double quote");
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("the name holds a control character");
    }
    return {};
}

namespace {
QString quoteChecked(const QString& name, const char* what)
{
    const QString error = validationError(name);
    if (!error.isEmpty())
        throw SqliteError(SQLITE_ERROR, QStringLiteral("Invalid %1 name '%2': %3").arg(QLatin1String(what), name, error));
    return SqliteDatabase::quoteIdentifier(name);
}
} // namespace

QString QuoteTableName(const QString& name) { return quoteChecked(name, "table"); }
QString QuoteColumnName(const QString& name) { return quoteChecked(name, "column"); }

} // namespace SchemaNames
