#pragma once
#include <QString>

// The one gate through which a table or column name built from data (award names, book names,
// tables that the master defines) becomes an SQL identifier.
namespace SchemaNames {

// Longest name accepted; the limit of the file format the logs came from.
constexpr int MaxLength = 64;

// Empty when the name may become an identifier, else why not: it must not be blank, hold "]",
// a double quote or a control character, or be longer than MaxLength.
QString validationError(const QString& name);
inline bool isValidName(const QString& name) { return validationError(name).isEmpty(); }

// The name as a quoted SQLite identifier. Throws SqliteError naming the bad name and the reason
// when validationError() is not empty, so nothing is ever run with it.
QString QuoteTableName(const QString& name);
QString QuoteColumnName(const QString& name);

} // namespace SchemaNames
