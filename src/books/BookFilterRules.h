// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class Session;
class SqliteDatabase;
namespace BookCatalogue {
struct SeriesTraits;
}

// A condition for a WHERE clause with its bound values in order of their "?".
struct SqlCondition
{
    QString sql;
    QVariantList values;
};

// What a book's band and mode filter lets through. One set of rules serves both the rebuilds'
// SQL condition and the posting test of one QSO, so the two never disagree:
//  band: a band holding "All" takes any band; else the QSO's band must equal it, spaces ignored
//        (so "70 CM" and "70CM" are one band);
//  mode: the first of these that the filter's mode holds: "Phone (All)" takes AM, FM and SSB;
//        "CW" takes CW; "Digital" takes every mode but AM, FM, SSB and CW (and no missing mode);
//        "MFSK" takes MFSK;
//        "PSK" takes PSK, PSK31, PSK63 and PSK125; "All" (also "Data (All)", "30M (All)") takes
//        any mode; any other text takes that mode alone.
// Texts are compared without regard to the case of ASCII letters (as SQLite's NOCASE: other
// letters match only in their own case), the QSO's mode without surrounding spaces, a missing
// band or mode as empty.
namespace BookFilterRules {

// The condition text, each part ending with "AND ", ready to stand ahead of the caller's own
// conditions; empty for a filter that takes everything. Values are bound, never spliced.
SqlCondition Condition(const QString& filterBand, const QString& filterMode);

// The QSO's band (as stored or shown) and mode pass the filter.
bool Accepts(const QString& filterBand, const QString& filterMode, const QString& qsoBand, const QString& qsoMode);

// The QSOs a band book of `band` takes by their band, as a condition on [QSO - Master] AS q with
// its values: any band holding "70" is the 70 cm band, as the QSO record reports it; any other
// band is compared without blanks at its ends, ASCII letters in either case.
SqlCondition BandBookCondition(const QString& band);

// The QSO's mode is `mode` as the rebuilds' upper(trim([Mode])) reads it: blanks off both ends,
// ASCII letters in either case, every other character only itself.
bool ModeIs(const QString& qsoMode, QLatin1StringView mode);

// An operation of a QSO (his or mine) is mobile ("M"), or mobile or portable ("M" or "P"), read
// by the same rule; and the same as conditions on [QSO - Master] AS q.
bool IsMobile(QStringView operation);
bool IsMobileOrPortable(QStringView operation);
inline const QString HisMobileSql = QStringLiteral("upper(trim(q.[Operation - His])) = 'M'");
inline const QString HisMobileOrPortableSql = QStringLiteral("upper(trim(q.[Operation - His])) IN ('M', 'P')");
inline const QString MyMobileSql = QStringLiteral("upper(trim(q.[Operation - Mine])) = 'M'");
// A QSO's mode is of a type of the mode list ([Modes].[Type], such as "Data"): the stored mode
// without blanks at its ends names a mode of that type, ASCII letters in either case; a missing
// mode is of no type. One text serves every reader: the condition on [QSO - Master] AS q, the
// type bound to its "?", and ModeHasType, which asks the same of one mode text.
inline const QString ModeOfTypeSql =
    QStringLiteral("trim(q.[Mode]) COLLATE NOCASE IN (SELECT [Mode] FROM [Modes] WHERE [Type] = ? COLLATE NOCASE)");
bool ModeHasType(SqliteDatabase& db, const QString& mode, const char* type);
// The [Award ID] of the award named by the text, its name trimmed and compared without regard to
// case (how a book knows its award); Null for none.
QVariant AwardIdNamed(SqliteDatabase& db, const QString& name);
// The conditions on [QSO - Master] AS q by which a series' books take the worked station's QSOs
// (the series' mode, its days, his operation mobile or portable), to be joined by AND, with
// their values in order; the station (SeriesStation) is asked of each QSO apart.
struct Conditions
{
    QStringList sql;
    QVariantList values;
};
Conditions SeriesQsoConditions(const BookCatalogue::SeriesTraits& series);
// The highest County ID of a county the books hold (the IDs above are cities, DX and the like).
constexpr qint64 LastCountyId = 4000;

// The entries of a book's band or mode combo, and the text it shows (the filter of the book in
// the user's collection; std::out_of_range when the collection has none). The transmitted-county
// books share the filter of "Xmitted Counties".
struct ComboChoices
{
    QStringList items;
    QString current;
};
// "All", then the bands of [Bands] by their sort code (not 75; not 60 for "USA - CW" and
// "USA - Digital"; not 30 for "SSB"), the 70 cm band shown as "70 CM".
ComboChoices BandChoices(Session& session, const QString& book);
// "USA - Digital": "All" and the Data modes; "30 Meters": "30M (All)" and the CW and Data
// modes; "60 Meters": SSB; "USA - CW": "All", "Digital (All)", "Phone (All)", CW; any other
// book: "All", "Digital (All)", "Phone (All)" and every mode of [Modes] by name.
ComboChoices ModeChoices(Session& session, const QString& book);

} // namespace BookFilterRules
