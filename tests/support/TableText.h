// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class SqliteDatabase;

// Query results as text, for comparing what a table holds: one line per row, the values joined
// by "|", a Null written as nullText.
QStringList QueryRows(SqliteDatabase& db, const QString& sql, const QVariantList& params = {}, const QString& nullText = QString());

// Every table of the database but the one named, each as a "## name" line and then its rows,
// sorted (Nulls written as empty texts).
QStringList DumpTables(SqliteDatabase& db, const QString& except);
