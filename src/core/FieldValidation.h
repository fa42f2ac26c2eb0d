// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/PickLists.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class clsSettings;
class Session;

// The checks the entry and edit screens apply to typed values. Several tidy the caller's text
// in place, so a screen passes its field and gets the clean form back with the verdict.
// Texts are compared without regard to case.

// The frequency check's normalisation: commas out, all but the first "." out, ".0" added when
// there is none. Gives the value in MHz (a value above 1000 is kHz), rounded to 4 decimals, or
// nullopt when the text is not a number (the text then keeps the commas and points removed).
std::optional<double> NormaliseFrequency(QString& frequency);
// The band ("160" ... "70CM") whose edges hold the value in MHz, both edges inside; empty when none.
QString BandOfMegahertz(double megahertz);
// The band that SetBandFromFrequency selects for the text: only a text that passes the
// frequency check, read in MHz as written, so a kHz text selects none. The text is normalised.
QString BandFromFrequency(QString& frequency);

// Strict band check: with a mode, the frequency must lie strictly inside the band of the band
// index (the position in the band list without "All": 0 is 70 CM, 2 is 2 m ... 13 is 160 m;
// 0, 1 and anything above 13 have no edges); without a mode, strictly inside any band from 2 m
// down. Never shows a message.
bool ValidateFrequencyForBand(const QString& frequency, const QString& mode = {}, int bandIndex = -1, bool quiet = false);

// The favourite frequency of a band and mode, as SetDefaultFrequency puts it in.
struct DefaultFrequency
{
    bool known = false; // false: the band has no favourites and the box keeps its text
    QString frequency;
    QString mode; // the mode the mode combo must change to; empty to keep it
};
DefaultFrequency DefaultFrequencyFor(const clsSettings& settings, const QString& band, const QString& mode);

// A signal report: "+" and blanks at the ends, "." and "," removed in the caller's text. Gives
// its value (59, 599) when valid, else 0. Phone modes (SSB, FM, AM) take two digits, CW three,
// others three or two; two digits on another mode set the caller's mode to "SSB".
long ValidateRST(QString& report, QString& mode);

// "HH:MM", hours 0 to 23 and minutes 0 to 59; "1230" reads as 12:30, "12:" as 12:00, "12:3"
// as 12:30, "12:345" as 12:45. The caller's text gets the tidy form when valid.
bool ValidateTime(QString& time);

// A date in the short date format's order not after utcToday; "3/15" and "3/15/" get the year
// of utcToday. The caller's text is rewritten in the short date format when valid.
bool ValidateDate(QString& date, const QDate& utcToday, const QString& shortDateFormat);
// The same with the session's UTC date and short date format.
bool ValidateDate(Session& session, QString& date);
// The same, giving the date itself when valid.
std::optional<QDate> ValidatedDate(QString& date, const QDate& utcToday, const QString& shortDateFormat);
std::optional<QDate> ValidatedDate(Session& session, QString& date);

// The first known mode that the text names: "Amtor", then "Contestia", then the first mode of
// the list (in list order) whose name it contains; empty text when none.
QString FindModeInText(const QString& text, const QList<ModeListItem>& modes);
