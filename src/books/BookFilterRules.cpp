// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/BookFilterRules.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookDates.h"
#include "qso/clsQSO.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteText.h"
#include "qso/QsoText.h"

namespace BookFilterRules {

namespace {

// Substring match, so a filter text is known by the part it holds: "Digital (All)" holds both
// "Digital" and "All", which is why callers must ask for the narrower part first.
bool holds(const QString& text, const char* part)
{
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

bool same(const QString& a, const char* b)
{
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Bands and modes are compared as the SQL side sees them: a band without any spaces (so the
// 70 cm band is "70CM" however it was written), a mode without leading or trailing spaces, and
// a missing value as empty. SQLite's replace() and trim() touch spaces only, and so do these.
QString bandKey(const QString& band)
{
    QString b = band;
    return b.remove(QLatin1Char(' '));
}

QString modeKey(const QString& mode)
{
    qsizetype first = 0;
    qsizetype last = mode.size();
    while (first < last && mode.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && mode.at(last - 1) == QLatin1Char(' '))
        --last;
    return mode.mid(first, last - first);
}

// The SQL twins of bandKey and modeKey; change them together, or a book posted QSO by QSO will
// differ from one rebuilt by a query. The column names carry no table alias, so the query around
// them may offer only one [Band] and one [Mode].
const QString BandColumn = QStringLiteral("replace(ifnull([Band], ''), ' ', '')");
const QString ModeColumn = QStringLiteral("trim(ifnull([Mode], ''))");

struct ModeRule
{
    enum Kind { Any, OneOf, NoneOf } kind = Any;
    QStringList modes;
};

// The order of the tests matters: "Phone (All)" and "Digital (All)" also hold "All", so the plain
// "All" test comes last. A text such as "30M (All)" gets that far and takes any mode. "PSK31"
// holds "PSK" and so admits all four PSK modes. A text no test knows must match the QSO's mode
// exactly; an empty one matches only QSOs without a mode.
ModeRule modeRuleOf(const QString& filterMode)
{
    if (holds(filterMode, "Phone (All)"))
        return {ModeRule::OneOf, {QStringLiteral("AM"), QStringLiteral("FM"), QStringLiteral("SSB")}};
    if (holds(filterMode, "CW"))
        return {ModeRule::OneOf, {QStringLiteral("CW")}};
    // A QSO without a mode is not known to be digital.
    if (holds(filterMode, "Digital"))
        return {ModeRule::NoneOf, {QStringLiteral("AM"), QStringLiteral("FM"), QStringLiteral("SSB"), QStringLiteral("CW"), QString()}};
    if (holds(filterMode, "MFSK"))
        return {ModeRule::OneOf, {QStringLiteral("MFSK")}};
    if (holds(filterMode, "PSK"))
        return {ModeRule::OneOf, {QStringLiteral("PSK"), QStringLiteral("PSK31"), QStringLiteral("PSK63"), QStringLiteral("PSK125")}};
    if (holds(filterMode, "All"))
        return {};
    return {ModeRule::OneOf, {modeKey(filterMode)}};
}

// Books whose names hold "Xmitted Counties" share one stored filter; any other book is keyed by
// its own trimmed name.
QString filterKey(const QString& book)
{
    return holds(book, "Xmitted Counties") ? QStringLiteral("Xmitted Counties") : book.trimmed();
}

} // namespace

// Each part ends in " AND ", so the caller must put a further condition after it; with "All" for
// both band and mode the text is empty. The values follow the order of the question marks, band
// first: "40" with "Phone (All)" binds 40, AM, FM, SSB.
SqlCondition Condition(const QString& filterBand, const QString& filterMode)
{
    SqlCondition c;
    if (!holds(filterBand, "All")) {
        c.sql += QStringLiteral("(%1 = ? COLLATE NOCASE) AND ").arg(BandColumn);
        c.values << bandKey(filterBand);
    }
    const ModeRule rule = modeRuleOf(filterMode);
    if (rule.kind == ModeRule::Any)
        return c;
    QStringList marks;
    for (const QString& mode : rule.modes) {
        marks << QStringLiteral("?");
        // A null string could be bound as SQL NULL, and NOT IN over a list holding NULL is never
        // true, so the Digital filter would then find no QSO at all. The empty text stands for a
        // missing mode instead, as ModeColumn gives it.
        c.values << QVariant(mode.isNull() ? QStringLiteral("") : mode);
    }
    // SQLite takes the collation of IN from its left operand, so NOCASE has to stand on the
    // column, not after the list.
    c.sql += QStringLiteral("(%1 COLLATE NOCASE %2 (%3)) AND ")
                 .arg(ModeColumn, rule.kind == ModeRule::NoneOf ? QStringLiteral("NOT IN") : QStringLiteral("IN"), marks.join(QStringLiteral(", ")));
    return c;
}

bool Accepts(const QString& filterBand, const QString& filterMode, const QString& qsoBand, const QString& qsoMode)
{
    // Compared as the condition's NOCASE compares, so a book is the same whether it was posted
    // QSO by QSO or rebuilt by a query: letters outside ASCII match only in their own case.
    if (!holds(filterBand, "All") && !SqliteText::equalNoCase(bandKey(filterBand), bandKey(qsoBand)))
        return false;
    const ModeRule rule = modeRuleOf(filterMode);
    if (rule.kind == ModeRule::Any)
        return true;
    const QString mode = modeKey(qsoMode);
    bool listed = false;
    for (const QString& m : rule.modes)
        listed = listed || SqliteText::equalNoCase(m, mode);
    return rule.kind == ModeRule::OneOf ? listed : !listed;
}

// Reads the band through the alias q and, unlike Condition, ends without " AND ". The 70 cm band
// is found by its digits, so "70CM" and "70 CM" both count.
SqlCondition BandBookCondition(const QString& band)
{
    if (QsoText::same(band, QLatin1StringView("70 CM")))
        return {QStringLiteral("instr(q.[Band], '70') > 0"), {}};
    return {QStringLiteral("trim(q.[Band]) = ? COLLATE NOCASE"), {band}};
}

bool ModeIs(const QString& qsoMode, QLatin1StringView mode)
{
    return QsoText::same(qsoMode, mode);
}

// The result is null when no award has the name, so callers must test it before using it as an ID.
QVariant AwardIdNamed(SqliteDatabase& db, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT [Award ID] FROM [Award Names] WHERE trim([Award Name]) = ? COLLATE NOCASE"), {name.trimmed()});
}

// Wraps the mode in a one-row table named q, so the very SQL text the queries use decides here
// too. The mode is bound before the type because its question mark comes first.
bool ModeHasType(SqliteDatabase& db, const QString& mode, const char* type)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM (SELECT ? AS [Mode]) AS q WHERE ") + ModeOfTypeSql, {mode, QString::fromLatin1(type)})
                .isNull();
}

// Returns separate conditions for the caller to join, with the days bound in the order their
// conditions are added. The county, self credit, station and card rules of the series are not
// turned into SQL here and remain for the caller to apply.
Conditions SeriesQsoConditions(const BookCatalogue::SeriesTraits& series)
{
    Conditions c;
    // Only the column is put in capitals, so the series must name its mode in capitals to match
    // anything.
    if (series.mode)
        c.sql << QStringLiteral("upper(trim(q.[Mode])) = '%1'").arg(QLatin1StringView(series.mode));
    // This day itself is left out, while the one below is included; a series that sets both must
    // meet both.
    if (series.after) {
        c.sql << clsQSO::DaySql() + QStringLiteral(" > ?");
        c.values << BookDates::Text(*series.after);
    }
    if (series.from) {
        c.sql << clsQSO::DaySql() + QStringLiteral(" >= ?");
        c.values << BookDates::Text(*series.from);
    }
    if (series.hisMobile)
        c.sql << HisMobileOrPortableSql;
    return c;
}

bool IsMobile(QStringView operation)
{
    return QsoText::same(operation, QLatin1StringView("M"));
}

bool IsMobileOrPortable(QStringView operation)
{
    return IsMobile(operation) || QsoText::same(operation, QLatin1StringView("P"));
}

ComboChoices BandChoices(Session& session, const QString& book)
{
    const QString key = filterKey(book);
    ComboChoices choices;
    choices.items << QStringLiteral("All");
    RecordSet rs;
    OpenLogRecordset(session, rs, QStringLiteral("SELECT [Band] FROM [Bands] WHERE trim([Band]) <> '75' ORDER BY [Sort Code]"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QString band = rs.text(QStringLiteral("Band")).trimmed();
        if (band == QLatin1String("60") && (same(key, "USA - CW") || same(key, "USA - Digital")))
            continue;
        if (band == QLatin1String("30") && same(key, "SSB"))
            continue;
        // Offers one spelling however the table writes the band; bandKey drops the space again
        // when the choice is compared.
        if (holds(band, "70"))
            band = QStringLiteral("70 CM");
        choices.items << band;
    }
    choices.current = AwardBookState::of(session).filters().Item(key).Band();
    return choices;
}

// The group entries put on top must be texts modeRuleOf understands, since the chosen text is what
// it later reads. The WHERE clause narrows only the single modes listed below them.
ComboChoices ModeChoices(Session& session, const QString& book)
{
    const QString key = filterKey(book);
    QString condition;
    QStringList top{QStringLiteral("All"), QStringLiteral("Digital (All)"), QStringLiteral("Phone (All)")};
    if (same(key, "USA - Digital")) {
        condition = QStringLiteral(" WHERE [Type] = 'Data' COLLATE NOCASE");
        top = QStringList{QStringLiteral("All")};
    } else if (same(key, "30 Meters")) {
        condition = QStringLiteral(" WHERE [Type] = 'CW' COLLATE NOCASE OR [Type] = 'Data' COLLATE NOCASE");
        top = QStringList{QStringLiteral("30M (All)")};
    } else if (same(key, "60 Meters")) {
        // Its one mode, once: a group entry above it would only repeat it.
        condition = QStringLiteral(" WHERE [Mode] = 'SSB' COLLATE NOCASE");
        top.clear();
    } else if (same(key, "USA - CW")) {
        condition = QStringLiteral(" WHERE [Mode] = 'CW' COLLATE NOCASE");
    }
    ComboChoices choices;
    choices.items = top;
    RecordSet rs;
    OpenLogRecordset(session, rs, QStringLiteral("SELECT [Mode] FROM [Modes]") + condition + QStringLiteral(" ORDER BY [Mode] COLLATE NOCASE"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        choices.items << rs.text(QStringLiteral("Mode"));
    choices.current = AwardBookState::of(session).filters().Item(key).Mode();
    return choices;
}

} // namespace BookFilterRules
