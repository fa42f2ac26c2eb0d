// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Schema.h"

// The pieces the catalogue is assembled from; each list is built once by Schema.cpp.
namespace Schema::detail {

// Shorthand builders for the catalogue's columns and indexes, followed by the functions that hand
// out its table and seed lists. A builder fills in a Column or Index value and checks nothing, so
// sizes and field names must be right at the call. Number, date and yes/no fields name just a type
// and leave the other Column members at their defaults.
inline Column longField(const QString& name) { return {name, FieldType::Long}; }
inline Column integerField(const QString& name) { return {name, FieldType::Integer}; }
inline Column bigIntField(const QString& name) { return {name, FieldType::BigInt}; }
inline Column singleField(const QString& name) { return {name, FieldType::Single}; }
inline Column dateField(const QString& name) { return {name, FieldType::Date}; }
inline Column yesNoField(const QString& name) { return {name, FieldType::YesNo}; }
inline Column memoField(const QString& name, bool zeroLength = true) { return {name, FieldType::Memo, 0, zeroLength}; }
inline Column textField(const QString& name, int size, bool zeroLength = false)
{
    return {name, FieldType::Text, size, zeroLength};
}
inline Index index(const QString& name, const QStringList& columns, bool unique, bool required)
{
    return {name, columns, unique, required};
}
// The usual one-field index named after its field.
inline Index fieldIndex(const QString& field, bool unique, bool required = true)
{
    // fieldIndex("Call ID", false) gives an index that is not unique but has required left true;
    // an optional one needs the third argument.
    return {field, {field}, unique, required};
}

QList<Table> templateLogTables();
QList<Table> laterLogTables();
QList<SeedRows> templateLogSeeds();

QList<Table> commonTables();
QList<Table> masterOnlyTables();
QList<Table> laterCommonTables();
QList<SeedRows> commonSeeds();
QList<SeedRows> masterSeeds();

} // namespace Schema::detail
