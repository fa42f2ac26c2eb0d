// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CountyVariants.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

#include <QStringList>

namespace {

// Resolves loosely written county names by reducing the county list's names and the asked text to
// the same key. The constructor fills one hash from the list, then adds Alaska's places and the
// former names, which find their County IDs through the list's exact names. Both building and
// looking up go through key(), so a change there acts on both sides alike. The session keeps one
// table, built on the first of() and held until forget().
QString stateKey(const QString& state, const QString& nameKey)
{
    return state.trimmed().toUpper() + QLatin1Char('|') + nameKey;
}

// The tail must be shorter than the whole list, so stripping it leaves at least one word: "County"
// alone keeps its word and does not become an empty key.
bool endsWith(const QStringList& words, std::initializer_list<const char*> tail)
{
    if (qsizetype(tail.size()) >= words.size())
        return false;
    qsizetype i = words.size() - qsizetype(tail.size());
    for (const char* w : tail)
        if (words.at(i++) != QLatin1String(w))
            return false;
    return true;
}

// Has the same strict length test as endsWith: "County of" with nothing after it does not match.
bool beginsWith(const QStringList& words, std::initializer_list<const char*> head)
{
    if (qsizetype(head.size()) >= words.size())
        return false;
    qsizetype i = 0;
    for (const char* w : head)
        if (words.at(i++) != QLatin1String(w))
            return false;
    return true;
}

} // namespace

// The constructor uses only name and district. Rows with an empty kind are short forms that key()
// cannot derive, since it strips kind words only: "Kenai Peninsula" keeps PENINSULA, so "Kenai"
// needs its own row.
const QList<CountyVariants::Borough>& CountyVariants::alaska()
{
    // The court districts do not follow borough lines exactly; each borough stands for the
    // district that holds most of it, as county hunters count Alaska.
    static const QList<Borough> boroughs{
        {"Haines", "Borough", "First"},
        {"Hoonah-Angoon", "Census Area", "First"},
        {"Juneau", "City and Borough", "First"},
        {"Ketchikan Gateway", "Borough", "First"},
        {"Ketchikan", "", "First"},
        {"Petersburg", "Borough", "First"},
        {"Prince of Wales-Hyder", "Census Area", "First"},
        {"Prince of Wales-Outer Ketchikan", "Census Area", "First"}, // until 2008
        {"Prince of Wales", "", "First"},
        {"Sitka", "City and Borough", "First"},
        {"Skagway", "Municipality", "First"},
        {"Skagway-Hoonah-Angoon", "Census Area", "First"}, // until 2007
        {"Wrangell", "City and Borough", "First"},
        {"Wrangell-Petersburg", "Census Area", "First"}, // until 2008
        {"Yakutat", "City and Borough", "First"},
        {"Nome", "Census Area", "Second"},
        {"North Slope", "Borough", "Second"},
        {"Northwest Arctic", "Borough", "Second"},
        {"Aleutians East", "Borough", "Third"},
        {"Aleutians West", "Census Area", "Third"},
        {"Anchorage", "Municipality", "Third"},
        {"Bristol Bay", "Borough", "Third"},
        {"Chugach", "Census Area", "Third"},
        {"Copper River", "Census Area", "Third"},
        {"Dillingham", "Census Area", "Third"},
        {"Kenai Peninsula", "Borough", "Third"},
        {"Kenai", "", "Third"},
        {"Kodiak Island", "Borough", "Third"},
        {"Kodiak", "", "Third"},
        {"Lake and Peninsula", "Borough", "Third"},
        {"Matanuska-Susitna", "Borough", "Third"},
        {"Mat-Su", "", "Third"},
        {"Valdez-Cordova", "Census Area", "Third"}, // until 2019
        {"Bethel", "Census Area", "Fourth"},
        {"Denali", "Borough", "Fourth"},
        {"Fairbanks North Star", "Borough", "Fourth"},
        {"Fairbanks", "", "Fourth"},
        {"Kusilvak", "Census Area", "Fourth"},
        {"Wade Hampton", "Census Area", "Fourth"}, // Kusilvak until 2015
        {"Southeast Fairbanks", "Census Area", "Fourth"},
        {"Yukon-Koyukuk", "Census Area", "Fourth"},
    };
    return boroughs;
}

// The county text must equal the list's spelling apart from case, hyphens included; otherwise the
// constructor finds no ID and the old name is not added.
const QList<CountyVariants::Renamed>& CountyVariants::renamed()
{
    static const QList<Renamed> counties{
        {"SD", "Shannon", "Oglala Lakota", "2015-05-01"},
        {"FL", "Dade", "Miami-Dade", "1997-11-13"},
    };
    return counties;
}

QString CountyVariants::key(const QString& name)
{
    QString upper = name.toUpper();
    // The blanks around AND make it a word of its own even when the text has none around the "&".
    upper.replace(QLatin1Char('&'), QStringLiteral(" AND "));
    QStringList words;
    QString word;
    for (const QChar c : upper) {
        // Any other character ends a word. "Prince George's" becomes PRINCE, GEORGE, S and is
        // joined again at the end. Letters beyond ASCII are kept, so a name typed without its
        // accent gets a different key.
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.isLetter() && c.unicode() > 127)) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    // Whole words are compared, before they are joined, so "St. Louis" and "Saint Louis" both lead
    // to STLOUIS while a word that merely starts with ST stays as it is.
    for (QString& w : words) {
        if (w == QLatin1String("SAINT"))
            w = QStringLiteral("ST");
        else if (w == QLatin1String("SAINTE"))
            w = QStringLiteral("STE");
        else if (w == QLatin1String("FT"))
            w = QStringLiteral("FORT");
    }
    // The kind of place, written after the name or, for some, before it.
    for (bool again = true; again;) {
        // Repeats until a full pass strips nothing, because removing one kind can expose another.
        // Each strip shortens the list, so the loop ends.
        again = false;
        // CITY AND BOROUGH has to come before BOROUGH: the other way round, "Juneau City and
        // Borough" would lose its last word only and end as JUNEAUCITYAND. CITY alone is not
        // stripped, so "Baltimore City" and "Baltimore" keep separate keys.
        for (const auto& tail : {std::initializer_list<const char*>{"CITY", "AND", "BOROUGH"}, {"CENSUS", "AREA"}, {"COUNTY"},
                                 {"PARISH"}, {"BOROUGH"}, {"MUNICIPALITY"}}) {
            if (endsWith(words, tail)) {
                words.resize(words.size() - qsizetype(tail.size()));
                again = true;
            }
        }
        for (const auto& head : {std::initializer_list<const char*>{"CITY", "AND", "BOROUGH", "OF"}, {"MUNICIPALITY", "OF"},
                                 {"COUNTY", "OF"}, {"PARISH", "OF"}}) {
            if (beginsWith(words, head)) {
                words.remove(0, qsizetype(head.size()));
                again = true;
            }
        }
    }
    // Joining without blanks makes "De Kalb" and "DeKalb" the same key.
    return words.join(QString());
}

CountyVariants::CountyVariants(SqliteDatabase& db)
{
    QHash<QString, qint64> listed; // "ST|NAME" as the list writes it, upper case
    // IDs outside 1 to 4999 get no key, so the 9999 used for "no county" can never be the answer
    // to a name.
    RecordSet rs = db.query(QStringLiteral("SELECT [County ID], [State ID], [County] FROM [List of Counties] "
                                           "WHERE [County ID] BETWEEN 1 AND 4999 ORDER BY [County ID]"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint64 id = rs.number(QStringLiteral("County ID"));
        const QString state = rs.text(QStringLiteral("State ID")).trimmed().toUpper();
        const QString name = rs.text(QStringLiteral("County")).trimmed();
        m_names.insert(id, name);
        // Holds the exact upper-case name, not the key, because the two fixed tables below refer
        // to counties by the list's own spelling.
        listed.insert(state + QLatin1Char('|') + name.toUpper(), id);
        add(state, name, id);
    }
    for (const Borough& b : alaska()) {
        // For "Juneau" this looks up "AK|FIRST", and that district's ID is then stored under
        // "AK|JUNEAU". A district the list lacks gives 0 and its places are left out.
        const qint64 district = listed.value(QStringLiteral("AK|") + QString::fromLatin1(b.district).toUpper());
        if (district > 0)
            add(QStringLiteral("AK"), QLatin1String(b.name), district);
    }
    // "Dade" is found through "FL|MIAMI-DADE" and stored as "FL|DADE", so the old and the new name
    // give one ID.
    for (const Renamed& r : renamed()) {
        const qint64 id = listed.value(QLatin1String(r.state) + QLatin1Char('|') + QString::fromLatin1(r.county).toUpper());
        if (id > 0)
            add(QLatin1String(r.state), QLatin1String(r.oldName), id);
    }
}

void CountyVariants::add(const QString& state, const QString& name, qint64 countyId)
{
    const QString k = key(name);
    if (k.isEmpty())
        return;
    const QString at = stateKey(state, k);
    const auto found = m_ids.constFind(at);
    // The same ID may be added again without harm. Two different IDs make the key Ambiguous for
    // good: after 10 and 12, a further 10 still differs from the stored -1 and leaves it there.
    if (found == m_ids.constEnd())
        m_ids.insert(at, countyId);
    else if (*found != countyId)
        m_ids[at] = Ambiguous;
}

std::optional<qint64> CountyVariants::countyId(const QString& state, const QString& county) const
{
    const QString k = key(county);
    if (k.isEmpty())
        return std::nullopt;
    const qint64 id = m_ids.value(stateKey(state, k), 0);
    // Covers both an unknown key, which reads as 0, and Ambiguous, which is -1.
    if (id <= 0)
        return std::nullopt;
    return id;
}

std::optional<QString> CountyVariants::countyName(const QString& state, const QString& county) const
{
    const std::optional<qint64> id = countyId(state, county);
    if (!id)
        return std::nullopt;
    // Gives the list's spelling and not the caller's; for an Alaskan borough that is the name of
    // its district.
    return m_names.value(*id);
}

// The list is read only when the slot is empty, so later changes to it stay unseen until forget().
// Do not keep the returned reference across forget(), which releases the table.
const CountyVariants& CountyVariants::of(Session& session)
{
    std::shared_ptr<CountyVariants>& slot = session.countyVariantsSlot();
    if (!slot)
        slot = std::make_shared<CountyVariants>(session.logDb());
    return *slot;
}

void CountyVariants::forget(Session& session)
{
    session.countyVariantsSlot().reset();
}
