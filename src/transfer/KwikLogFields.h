// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArrayView>
#include <QString>

// The field decoders of the KwikLog files. Those files are fixed-width single-byte text: every
// field is a slice of bytes read as Latin-1, so a byte is one character whatever it holds.
// Dates come out as ISO text ("1999-03-15"), the form the staging table keeps.

// True when the bytes hold a NUL, an underscore or a byte above "z"; false when empty.
bool HasBadCharacter(QByteArrayView field);

// The field as text: NUL bytes read as blanks, blanks trimmed at both ends. Apostrophes stay
// ("O'BRIEN" must still find its county).
QString CleanKwikLogText(QByteArrayView field);

// Upper case letter by letter, so a field keeps its width ("ß" stays one letter).
QString KwikLogUpper(QString text);

// A text that reads as a number: digits with at most one point, a sign in front allowed.
bool IsKwikLogNumber(const QString& text);

// Each word's first letter in upper case, the rest in lower case: "ST. LOUIS" gives "St. Louis",
// "MIAMI-DADE" "Miami-Dade", and a one-letter word before an apostrophe keeps the letter after
// it upper case ("O'Brien"), while "QUEEN ANNE'S" gives "Queen Anne's".
QString KwikLogProperCase(const QString& text);

// The band to store from a QSO record's band text (M already removed) and frequency text: a
// numeric band as it is, else the band of the frequency's whole megahertz ("14.336" gives
// "20"); a frequency without a point, or of no band, leaves the band as it was.
QString BandFromFrequency(const QString& band, const QString& frequency);

// Two-digit years: above the run year's last two digits a year of the 1900s, else of the 2000s.
QString KwikLogCentury(int twoDigitYear, int runYear);

// A QSO record's date (yymmdd, cleaned) as ISO text; 29 February 2005 becomes 2004-02-29. A
// date that is not a number is cut by position all the same, and a blank one gives an empty
// text; the later date check reports both.
QString KwikLogQsoDate(const QString& date, int runYear);

// A QSO record's time (hhmm, cleaned) as "hh:mm", by position: "0930" gives "09:30".
QString KwikLogQsoTime(const QString& time);

// A state file's date in one of its three forms as ISO text, or an empty text:
//   1 yyyymmdd, 2 yymmdd, 3 mm/dd/yy; any other form gives an empty text.
// A two-digit year takes its century as the QSO files' dates do (KwikLogCentury); a form 2 or 3
// date whose year is not two digits gives an empty text (form 2) or the text as it was (form
// 3). 29 February 2005 becomes 2004-02-29, and with yearFix a date of the years 2090 to 2099
// moves to the 1990s.
QString ConvertKwikLogDate(const QString& text, int form, bool yearFix, int runYear);

// The band codes of the oldest state-file layout: "0" gives "160", "1" or "10" gives "10", "5"
// or "15" "15", "2" or "20" "20", "4" or "40" "40", "8" or "80" "80"; anything else is empty.
QString ConvertKwikLogBand(const QString& code);
// "S" or "SSB" gives "SSB", "C" or "CW" gives "CW" (either case); anything else is empty.
QString ConvertKwikLogMode(const QString& code);
// "Y" or "N" (either case) in upper case; anything else, a blank too, is empty.
QString ConvertKwikLogYesNo(const QString& flag);
