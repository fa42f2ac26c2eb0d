// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/NewUserStation.h"
#include "core/PickLists.h"
#include "core/Schema.h"

#include <QStringList>

namespace {

// The width of a [County Hunters] text field; 0 when it has none.
int fieldWidth(const QString& field)
{
    // The width comes from the schema, so the messages below follow a change of the column. A
    // missing table or a missing column both end as 0, which the callers take as no limit.
    const Schema::Table* table = Schema::findCommonTable(QStringLiteral("County Hunters"));
    const Schema::Column* column = table ? table->column(field) : nullptr;
    return column ? column->size : 0;
}

// Trims the ends and turns each inner run of white space into one blank: "  Mary   Ann " becomes
// "Mary Ann". Lengths and list look-ups work on this form.
QString plain(const QString& text)
{
    return text.simplified();
}

} // namespace

std::optional<QString> NewUserStation::NameProblem(const QString& name, const QString& which)
{
    const QString clean = plain(name);
    if (clean.isEmpty())
        return QStringLiteral("Please enter your %1.").arg(which);
    // The wording also picks the column: whatever is not "first name" is measured against Last
    // Name.
    const QString field = which.compare(QLatin1String("first name"), Qt::CaseInsensitive) == 0 ? QStringLiteral("First Name")
                                                                                               : QStringLiteral("Last Name");
    const int width = fieldWidth(field);
    if (width > 0 && clean.size() > width)
        return QStringLiteral("Your %1 is longer than %2 characters.").arg(which).arg(width);
    return std::nullopt;
}

std::optional<QString> NewUserStation::StateProblem(Session& session, const QString& state)
{
    const QString s = plain(state).toUpper();
    if (s.isEmpty())
        return QStringLiteral("Please enter your state.");
    const QStringList states = PickLists::StatesOnly(session);
    // Being in the list is not enough: a state without counties would leave CheckHomeCounty
    // nothing to match.
    if (s == QLatin1String("ALL") || PickLists::IndexOf(states, s) < 0 || PickLists::Counties(session, s, 0).isEmpty())
        return QStringLiteral("'%1' is not a state of the county list. Please enter the two letters of your state, for example MA.").arg(s);
    return std::nullopt;
}

NewUserStation::HomeCounty NewUserStation::CheckHomeCounty(Session& session, const QString& state, const QString& typed)
{
    const QString s = plain(state).toUpper();
    // "Middlesex/" splits into two parts, the second empty, so it goes on to the county line
    // search and is not taken as one county.
    const QStringList parts = typed.split(QLatin1Char('/'));
    if (plain(typed).isEmpty())
        return {{}, QStringLiteral("Please enter your home county.")};
    if (parts.size() > 2)
        return {{}, QStringLiteral("A home county is one county, or two on a county line written as Middlesex/Worcester.")};

    const QString first = plain(parts.at(0));
    std::optional<CountyListItem> county;
    for (const CountyListItem& c : PickLists::Counties(session, s, 0)) {
        if (c.county.compare(first, Qt::CaseInsensitive) == 0) {
            county = c;
            break;
        }
    }
    if (!county)
        return {{}, QStringLiteral("'%1' is not a county of %2.").arg(first, s)};
    if (parts.size() == 1)
        return {county->county, {}};

    // The second county may carry its state: "Hillsborough NH".
    QString second = plain(parts.at(1));
    QString secondState;
    const qsizetype blank = second.lastIndexOf(QLatin1Char(' '));
    // In "Hillsborough NH" the last blank is at 12 and 15 - 12 - 1 = 2 characters follow, so NH is
    // split off as the state.
    if (blank > 0 && second.size() - blank - 1 == 2) {
        secondState = second.mid(blank + 1).toUpper();
        second = second.left(blank);
    }
    for (const CountyListItem& line : PickLists::CountyLines(session, county->countyId, 0)) {
        // With no state typed, the first neighbour of that name wins, whatever its state.
        const bool sameState = secondState.isEmpty() || line.state.compare(secondState, Qt::CaseInsensitive) == 0;
        if (sameState && line.county.compare(second, Qt::CaseInsensitive) == 0) {
            // Both names are taken as the lists spell them, and the width applies to the joined
            // text: "Middlesex/Worcester" counts 9 + 1 + 9 = 19.
            const QString text = county->county + QLatin1Char('/') + line.county;
            const int width = fieldWidth(QStringLiteral("Home County"));
            if (width > 0 && text.size() > width)
                return {{}, QStringLiteral("'%1' is longer than %2 characters.").arg(text).arg(width)};
            return {text, {}};
        }
    }
    return {{}, QStringLiteral("'%1' does not share a county line with %2 %3.").arg(plain(parts.at(1)), county->county, s)};
}
