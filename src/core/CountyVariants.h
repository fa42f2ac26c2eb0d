// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <optional>

class Session;
class SqliteDatabase;

// The county names as people, loggers and spotting sites write them, tied to the county list:
// with or without "County", "Parish", "Borough", "Census Area", "City and Borough"; "St",
// "St." or "Saint"; blanks, dots, hyphens and apostrophes written or left out; "&" for "and";
// the old names of renamed counties; and Alaska's boroughs and census areas, each standing for
// the judicial district it lies in. Derived from the county list when first needed, so it is
// the program's own and no master update empties it; the master's [County Misspellings] is
// looked up beside it. A text that names two counties of one state names none.
class CountyVariants
{
public:
    // A borough or census area of Alaska (as the Census names it, with its kind) and the
    // judicial district ("First" to "Fourth") it lies in. Old names are listed too.
    struct Borough
    {
        const char* name;
        const char* kind;
        const char* district;
    };
    static const QList<Borough>& alaska();

    // A county's earlier name, used until the day it was renamed.
    struct Renamed
    {
        const char* state;
        const char* oldName;
        const char* county; // as the county list writes it now
        const char* until;  // ISO date of the new name
    };
    static const QList<Renamed>& renamed();

    // Reads the county list of the database (the shared database's [List of Counties]).
    explicit CountyVariants(SqliteDatabase& db);

    // The County ID the text names in the state; nullopt when it names none or two.
    std::optional<qint64> countyId(const QString& state, const QString& county) const;
    // The county list's own name of that county; nullopt likewise.
    std::optional<QString> countyName(const QString& state, const QString& county) const;

    // The text every spelling of a name comes to: capitals, letters and digits only, "Saint"
    // as "ST", "Ft" as "FORT", "&" as "AND", without the suffixes above.
    static QString key(const QString& name);

    // The session's table, made on first use from its county list.
    static const CountyVariants& of(Session& session);
    // Drops the session's table, after the county list has changed.
    static void forget(Session& session);

private:
    void add(const QString& state, const QString& name, qint64 countyId);

    static constexpr qint64 Ambiguous = -1;
    QHash<QString, qint64> m_ids;    // "ST|KEY" -> County ID, or Ambiguous
    QHash<qint64, QString> m_names;  // County ID -> the list's name
};
