// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "transfer/KwikLogRow.h"

#include <QByteArrayView>
#include <QString>
#include <array>

// A record of a KwikLog QSO file: 128 bytes of fixed-width fields, no header; bytes past the last
// whole record are no record.
namespace KwikLogQsoRecord {

constexpr int Size = 128;

// True when none of the call, his county, my county, date, mode and time fields, as read (padding
// included), holds a bad character (HasBadCharacter). A record that fails is skipped.
bool IsValidQSORecord(QByteArrayView record);
// Why IsValidQSORecord refuses the record, field by field ("Call is all NUL bytes; Mode holds an
// underscore"); empty for a record it takes.
QString Problem(QByteArrayView record);
// A skipped record as the error file names it: the file, the record's number from 1, his state,
// the date (as the run year reads it, or as written when it reads as none) and the problem.
QString SkippedRecordText(QByteArrayView record, const QString& fileName, qint64 number, int runYear);

// The staging row of a valid record (Record ID left 0): call in upper case or "Zero" when blank,
// mode, reports and states in upper case, counties in proper case, the band from the band text
// without its "M" or from the frequency, the date and time as the run year reads them.
KwikLogRow row(QByteArrayView record, const QString& fileName, int runYear);

// The texts of row() one column at a time, for a reader that makes each distinct field's text
// once: every text of the row is its column's text made from the column's bytes.
enum class Column { Call, Frequency, Mode, Band, Date, Time, HisRst, MyRst, MyState, HisState, MyCounty, HisCounty, TheyMobile, YouMobile, BigRig };
constexpr int ColumnCount = int(Column::BigRig) + 1;
// The bytes a column's text is made from: its field as read; for the band, the band field
// followed by the frequency field (copied into scratch).
QByteArrayView columnBytes(QByteArrayView record, Column column, std::array<char, 8>& scratch);
// The column's text of the row from those bytes.
QString columnText(Column column, QByteArrayView bytes, int runYear);
// Whether a Big Rig column's text marks the contact as one: "Y" in either case.
bool isBigRig(const QString& text);

} // namespace KwikLogQsoRecord
