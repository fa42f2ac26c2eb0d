// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QLocale>
#include <QString>

class BookFilterSource;
class Session;
struct CommonValues;

// Small questions the whole program asks: county names, the County ID of a state and county
// written by another program, the next Call ID of a new call, a book's filter caption, the
// program's version row, the UTC clock texts and the date formats. Results that screens read
// later go into the session's CommonValues.

// The county's name into hisCounty / countyLine; empty when the ID has no county.
void GetCountyName(Session& session, qint64 countyId);
void GetCountyLineName(Session& session, qint64 countyId);

// The County ID of a state and county as an import writes them: 0 for DX, 9999 where no county
// is found or none applies. Known misspellings, the county names as people and sites write them
// (CountyVariants) and "Saint" for "St." are taken care of.
qint64 ResolveCountyID(Session& session, const QString& state, const QString& county);

// Adds the call to the directory under the next Call ID (at least 100000) with its sounds-like
// alias, and gives that ID.
qint64 AddNewCallID(Session& session, const QString& call);

// " (20 Meters, CW)": the caption of a book's band and mode filter. "125 Meters" in the caller's
// name becomes "1.25 Meters". Empty for the two Xmitted Counties books without a filter of
// their own and for a book the source has no filter for.
QString GetBookTitle(QString& bookName, const BookFilterSource& filters);

// Records the program's version in [Versions - ZELOR Vurida] under "ZELOR Vurida - " and the
// current call: one row per call.
void SaveVersionNumber(Session& session);

// Reads UTC from the session's clock (every time, so a change of daylight time never shows
// late) into utcNow, utcDate and utcTime.
void UpdateUTCClock(Session& session);

// "MM/DD/YY" and "MM/DD/YYYY" when the locale's short date begins with the month, else
// "DD/MM/YY" and "DD/MM/YYYY".
void SetDateFormats(CommonValues& values, const QLocale& locale = QLocale());

// A date written in the short date format ("MM/DD/YY" or "DD/MM/YY"), two-digit year.
QString ShortDateText(const QDate& date, const QString& shortDateFormat);
// A date as "yyyy-MM-dd", as QDate writes an ISO date.
QString IsoDateText(const QDate& date);
// A date as "yyyy/MM/dd", as QDate writes it in that format: the key the grids sort dates by.
QString SortDateText(const QDate& date);
