// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"

#include <sqlite3.h>

namespace SchemaNames {

namespace {

// Holds the rules that table, column and index names share; the caller sets only the length. The
// first rule broken gives the reason, and an empty text means the name passed.
QString characterError(const QString& name, qsizetype maxLength)
{
    // Trimming serves this test only: a name with blanks at its ends passes and is quoted with
    // them.
    if (name.trimmed().isEmpty())
        return QStringLiteral("the name is empty");
    if (name.size() > maxLength)
        return QStringLiteral("the name is longer than %1 characters").arg(maxLength);
    for (const QChar c : name) {
        if (c == QLatin1Char(']'))
            return QStringLiteral("the name holds \"]\"");
        if (c == QLatin1Char('"'))
            return QStringLiteral("the name holds a double quote");
        // The two separators are tested by themselves because Unicode puts them in categories of
        // their own, neither control nor format.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("the name holds a control character");
    }
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return QStringLiteral("names beginning with \"sqlite_\" are kept for the database itself");
    return {};
}

// The caller passes the verdict of its own check as the error, so tables, indexes and schemas can
// follow different rules yet fail with the same wording.
QString quoteChecked(const QString& name, const QString& error, const char* what)
{
    if (!error.isEmpty())
        throw SqliteError(SQLITE_ERROR, QStringLiteral("Invalid %1 name '%2': %3").arg(QLatin1String(what), name, error));
    return SqliteDatabase::quoteIdentifier(name);
}

// A letter or "_", then up to 63 letters, digits or "_" - told by its characters: a pattern
// would be compiled in every process that quotes a schema name, which costs more than all its
// quoting.
bool isPlainWord(const QString& name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        // A digit is refused only in first place: "log2" passes, "2log" fails at i = 0. Letters
        // outside ASCII fail anywhere.
        if (!letter && (i == 0 || c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

} // namespace

QString validationError(const QString& name) { return characterError(name, MaxLength); }

QString newTableError(SqliteDatabase& db, const QString& schema, const QString& name)
{
    const QString error = validationError(name);
    if (!error.isEmpty())
        return error;
    // An identifier cannot be bound as a parameter, so the schema goes in quoted while the name is
    // bound. Leaving out tables means an existing table of that name raises no error here.
    const QVariant kind = db.scalar(QStringLiteral("SELECT type FROM %1.sqlite_master WHERE name = ? COLLATE NOCASE AND type <> 'table'")
                                        .arg(QuoteSchemaName(schema)),
                                    {name});
    if (kind.isNull())
        return {};
    const QString what = kind.toString();
    return QStringLiteral("the database has %1 %2 of that name").arg(what == QLatin1String("index") ? "an" : "a", what);
}

QString QuoteTableName(const QString& name) { return quoteChecked(name, validationError(name), "table"); }
QString QuoteColumnName(const QString& name) { return quoteChecked(name, validationError(name), "column"); }
// Two names of 64 and the period make 129 characters.
QString QuoteIndexName(const QString& name) { return quoteChecked(name, characterError(name, 2 * MaxLength + 1), "index"); }

QString QuoteSchemaName(const QString& schema)
{
    // An empty error lets the name through, so a plain word yields one and anything else throws.
    return quoteChecked(schema, isPlainWord(schema) ? QString() : QStringLiteral("a schema name is a plain word"), "schema");
}

} // namespace SchemaNames
