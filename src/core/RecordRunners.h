// SPDX-License-Identifier: GPL-3.0-or-later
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
// is returned. Whether a statement reads is asked of SQLite, so letter case and leading blanks
// do not matter; any statement that returns no rows (ALTER TABLE included) counts as a write.

// Throws SqliteError on failure; the caller reports it.
long OpenLogRecordset(Session& session, RecordSet& rs, const QString& sql, const QVariantList& params = {});
long OpenCountyHuntersRecordset(Session& session, RecordSet& rs, const QString& sql, const QVariantList& params = {});
// Never throws: restores a missing master from its download first, reports a failing
// statement through the standard error box and returns -1.
long OpenMasterRecordset(Session& session, RecordSet& rs, const QString& sql, const QVariantList& params = {});

// Attaches the data folder's shared database to the current call's log (replacing any other
// file attached as "common"). When that file is missing, no database or holds no tables, a real
// call gets the link-failed flag and the question whether to go on; No requests the end of the
// program. For the pseudo-call "Vurida" the failure is silent. Returns false when the program is
// to end.
bool LinkCommonTables(Session& session);

// "YYYY/MM/DD HH:MM" of a QSO's date and time, sortable as text; "'" for a missing date.
QString FormatDateTimeForSQL(const QVariant& date, const QVariant& time);

// A copy of a field of the current row (Null stays Null).
QVariant GetFieldValue(const RecordSet& rs, const QString& field);
