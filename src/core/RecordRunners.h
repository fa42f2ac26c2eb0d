#pragma once
#include "platform/RecordSet.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class Session;

// The record runners: every query and statement on the user's log (with the shared tables
// attached), the master and the maintainer's source database. Values travel as bound
// parameters. A query fills the caller's record set and returns its exact row count; a
// statement that writes is run, the record set is closed, and 0 (log, source) or -1 (master)
// is returned.

// Throws SqliteError on failure; the caller reports it.
long OpenLogRecordset(Session& session, RecordSet& rs, const QString& sql, const QVariantList& params = {});
long OpenCountyHuntersRecordset(Session& session, RecordSet& rs, const QString& sql, const QVariantList& params = {});
// Never throws: restores a missing master from its download first, reports a failing
// statement through the standard error box and returns -1.
long OpenMasterRecordset(Session& session, RecordSet& rs, const QString& sql, const QVariantList& params = {});

// Attaches the data folder's shared database to the current call's log. When that cannot be
// done for a real call, asks whether to go on; No requests the end of the program. Returns
// false when the program is to end.
bool LinkCommonTables(Session& session);

// "YYYY/MM/DD HH:MM" of a QSO's date and time, sortable as text; "'" for a missing date.
QString FormatDateTimeForSQL(const QVariant& date, const QVariant& time);

// A copy of a field of the current row (Null stays Null).
QVariant GetFieldValue(const RecordSet& rs, const QString& field);
