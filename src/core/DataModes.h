// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class SqliteDatabase;

// The data modes every mode list must hold whatever the club's list gives: FT8 and FT4, which
// loggers write and spots name. A list without them would call every such QSO a bad mode.
namespace DataModes {

// "FT8", "FT4".
const QStringList& shipped();

// Adds each shipped data mode that [Modes] lacks (by name, any case), as type "Data" under the
// next free Mode ID. Idempotent.
void AddMissing(SqliteDatabase& db, const QString& modesTable = QStringLiteral("[Modes]"));

} // namespace DataModes
