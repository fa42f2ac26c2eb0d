// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/DirectoryLists.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryQueries.h"
#include "directory/DirectoryValues.h"
#include "directory/colCountyHunters.h"
#include "platform/Clock.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QVariantList>

namespace CountyHunters {

namespace {

using DirectoryQueries::listColumns;
using DirectoryQueries::listJoins;

// The columns of listColumns(), by position.
enum Column {
    // Values run from 0 for CallId to 19 for SilentKey and are used as they stand to read a row. A
    // column added, dropped or moved in DirectoryQueries::listColumns() needs the same change
    // here, or entryOf fills its fields from the wrong columns.
    CallId, CurrentCall, StartingDate, FirstName, MiddleInitial, LastName, Address, AddressDx, City, State, District, Zip,
    HomeCounty, Phone, Email, LastUpdate, ZelorNumber, ZelorExpiration, SoundsLike, SilentKey
};

QDate dateAt(const SqliteStatement& s, int i)
{
    return DirectoryValues::date(s.value(i));
}

// Builds a fresh record for each row, separate from the station's entry in the main directory, so
// a change made to a listed record does not reach that entry. Rows must come from listColumns();
// GetSimiliarCallsPrevious puts the old call in the CurrentCall position and needs no other
// handling here.
colCountyHunters::Record entryOf(const SqliteStatement& row)
{
    auto r = std::make_shared<clsCountyHunter>();
    const QString call = row.text(CurrentCall);
    r->setCallID(row.integer(CallId));
    r->setCurrentCall(call);
    r->setCallKey(call);
    r->GetComboType(call);
    const QDate starting = dateAt(row, StartingDate);
    // A missing or unreadable starting date becomes NeverReassigned(). The other dates are passed
    // on as read and may be invalid.
    r->setStartingDate(starting.isValid() ? starting : clsCountyHunter::NeverReassigned());
    r->setFirstName(row.text(FirstName));
    r->setMiddleInitial(row.text(MiddleInitial));
    r->setLastName(row.text(LastName));
    r->setAddress(row.text(Address));
    r->setAddressDX(row.text(AddressDx));
    r->setCity(row.text(City));
    r->setState(row.text(State));
    r->setDistrict(row.text(District));
    r->setZipCode(row.text(Zip));
    r->setHomeCounty(row.text(HomeCounty));
    // Stored values: a list shows the number and address even when the member keeps them private.
    const QVariant phone = row.value(Phone);
    // Without the null test a station with no phone would show "0", since a null variant converts
    // to zero.
    r->setPhoneNumber(phone.isNull() ? QString() : QString::number(phone.toLongLong()));
    r->setEmailAddress(row.text(Email));
    r->setDateOfLastUpdate(dateAt(row, LastUpdate));
    r->setZELORNumber(row.text(ZelorNumber));
    r->setZELORExpirationDate(dateAt(row, ZelorExpiration));
    r->setSoundsLikeAlias(row.text(SoundsLike));
    r->setSilentKeyDateValue(dateAt(row, SilentKey));
    return r;
}

// Shared path of the queries below: params bind in order, the first to ?1. The list is emptied
// before the statement is prepared, so if that throws, the previous search's stations are not left
// behind as if they were the answer.
int fill(Session& session, colCountyHunters& list, const QString& sql, const QVariantList& params)
{
    list.clear();
    SqliteStatement rows = session.logDb().prepare(sql);
    rows.bindAll(params);
    return FillList(list, rows);
}

// One list per session's directory serves every search but the district one, so a caller must
// finish with a result before it starts the next search.
colCountyHunters& searchList(Session& session)
{
    return CountyHunterDirectory::of(session).searchList();
}

// Sorting the stations found costs less than walking the whole table in the order of the call
// index (which the planner would otherwise take to spare the sort): "+" keeps the index out.
QString orderBy(const QString& column)
{
    // The column goes into the SQL as text, so pass only fixed names, never input. Sorting without
    // regard to case also puts equal calls side by side, which FillList needs to drop repeats.
    return QStringLiteral(" ORDER BY +") + column + QStringLiteral(" COLLATE NOCASE");
}

// "... LIKE ?1 ESCAPE '\' OR ... LIKE ?n ESCAPE '\'" over column, one term per pattern.
QString likeAny(const QString& column, int patterns)
{
    // Numbering starts at 1 to match the order fill binds the patterns in. Zero patterns give an
    // empty text and so a broken WHERE, hence the early returns in the callers. The terms are not
    // bracketed: a further AND condition would need parentheses around them.
    QStringList terms;
    for (int i = 1; i <= patterns; ++i)
        terms << column + QStringLiteral(" LIKE ?%1 ESCAPE '\\'").arg(i);
    return terms.join(QStringLiteral(" OR "));
}

} // namespace

int FillList(colCountyHunters& list, SqliteStatement& rows)
{
    list.clear();
    QString previous;
    while (rows.step()) {
        const QString call = rows.text(CurrentCall);
        // Only neighbours are compared: "AB1", "ab1", "CD2" files two entries, but "AB1", "CD2",
        // "ab1" files three. The count test lets a first row with an empty call in, which would
        // otherwise equal the still empty previous.
        if (list.Count() > 0 && call.compare(previous, Qt::CaseInsensitive) == 0)
            continue;
        previous = call;
        list.Add(entryOf(rows));
    }
    return list.Count();
}

int GetByState(Session& session, const QString& state)
{
    return fill(session, searchList(session),
                listColumns() + listJoins()
                    + QStringLiteral("WHERE ch.[State] = ?1 "
                                     "AND NOT EXISTS (SELECT 1 FROM [County Hunters - Non Hams] n WHERE n.[Call ID] = ch.[Call ID])")
                    + orderBy(QStringLiteral("ch.[Current Call]")),
                {state});
}

int GetByCity(Session& session, const QString& state, const QString& city)
{
    // The city is ?1 and the state ?2, the reverse of the function's arguments. A row whose call
    // is NULL fails the instr test and is left out.
    return fill(session, searchList(session),
                listColumns() + listJoins()
                    + QStringLiteral("WHERE ch.[City] = ?1 AND ch.[State] = ?2 AND instr(upper(ch.[Current Call]), 'MISC') = 0")
                    + orderBy(QStringLiteral("ch.[Current Call]")),
                {city, state});
}

int GetByHomeCounty(Session& session, const QString& state, const QString& county)
{
    return fill(session, searchList(session),
                listColumns() + listJoins()
                    + QStringLiteral("WHERE ch.[Home County] = ?1 AND ch.[State] = ?2")
                    + orderBy(QStringLiteral("ch.[Current Call]")),
                {county, state});
}

int GetNewCalls(Session& session)
{
    // The IS NULL test is needed beside the trim: trim of NULL is NULL, which compared with '' is
    // not true.
    return fill(session, searchList(session),
                listColumns() + listJoins()
                    + QStringLiteral("WHERE ch.[Call ID] >= 100000 AND (ch.[First Name] IS NULL OR trim(ch.[First Name]) = '')")
                    + orderBy(QStringLiteral("ch.[Current Call]")),
                {});
}

int GetDistrictMembers(Session& session)
{
    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    // Membership counts until 30 days after it ran out, the day itself not included.
    const QDate cutOff = session.clock().todayLocal().addDays(-30);
    // Goes from the own record's Call ID to its districts, their states and the stations there, so
    // SetUpCountyHunterMe must have run. On 31 March the cut-off is 1 March: an expiry on 2 March
    // is kept, one on 1 March or a NULL one is not. A state found in two of the districts yields
    // its stations twice, but the sort brings the pairs together and FillList keeps one.
    return fill(session, directory.districtList(),
                listColumns()
                    + listJoins(QStringLiteral("[District Directors] dd "
                                               "JOIN [District Directors - States] ds ON dd.[District ID] = ds.[District ID] "
                                               "JOIN [County Hunters] ch ON ch.[State] = ds.[State ID]"))
                    + QStringLiteral("WHERE dd.[Call ID] = ?1 AND trim(COALESCE(ch.[E Mail Address], '')) <> '' "
                                     "AND date(ch.[ZELOR Expiration Date]) > date(?2) AND sk.[Silent Key Date] IS NULL "
                                     "ORDER BY ds.[State ID], +ch.[Current Call] COLLATE NOCASE"),
                {directory.own().CallID(), cutOff.toString(Qt::ISODate)});
}

int GetZelorLoggerUsers(Session& session)
{
    colCountyHunters& list = searchList(session);
    const QString table = QStringLiteral("Logger Users");
    SqliteDatabase& db = session.logDb();
    // Looks in the log's own schema and then in the shared one, because preparing the query
    // without the table would throw. The list is cleared by hand since fill is not reached.
    if (!db.tableExists(table) && !db.tableExists(table, QStringLiteral("common"))) {
        list.clear();
        return 0;
    }
    const QDate cutOff = session.clock().todayLocal().addDays(-180);
    // EXISTS yields a station once however many rows it has in [Logger Users], where a join would
    // repeat it.
    return fill(session, list,
                listColumns() + listJoins()
                    + QStringLiteral("WHERE EXISTS (SELECT 1 FROM [Logger Users] u WHERE u.[Call ID] = ch.[Call ID]) "
                                     "AND ch.[Current Call] <> 'RAVENSK' "
                                     "AND date(ch.[ZELOR Expiration Date]) > date(?1) "
                                     "AND trim(COALESCE(ch.[E Mail Address], '')) <> '' AND sk.[Silent Key Date] IS NULL")
                    + orderBy(QStringLiteral("ch.[Current Call]")),
                {cutOff.toString(Qt::ISODate)});
}

QStringList SimilarCallPatterns(const QString& call)
{
    // Kept as one piece per character, so that a wildcard replaces a character together with its
    // escape. "AB1" gives "_B1", "A_1" and "AB_"; "A_1" gives "_\_1", "A_1" and "A\__", where only
    // the unescaped "_" matches any character.
    QStringList escaped;
    for (const QChar c : call) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped << QString(QLatin1Char('\\')) + c;
        else
            escaped << QString(c);
    }
    QStringList patterns;
    for (int i = 0; i < escaped.size(); ++i) {
        // Each pattern starts from an unchanged copy, so it holds exactly one wildcard.
        QStringList p = escaped;
        p[i] = QStringLiteral("_");
        patterns << p.join(QString());
    }
    return patterns;
}

int GetSimiliarCalls(Session& session, const QString& call)
{
    const QStringList patterns = SimilarCallPatterns(call);
    if (patterns.isEmpty()) {
        searchList(session).clear();
        return 0;
    }
    // The call itself matches every pattern, yet its row comes once because the patterns are
    // alternatives in a single WHERE.
    return fill(session, searchList(session),
                listColumns() + listJoins() + QStringLiteral("WHERE ") + likeAny(QStringLiteral("ch.[Current Call]"), int(patterns.size()))
                    + orderBy(QStringLiteral("ch.[Current Call]")),
                QVariantList(patterns.cbegin(), patterns.cend()));
}

int GetSimiliarCallsPrevious(Session& session, const QString& call)
{
    const QStringList patterns = SimilarCallPatterns(call);
    if (patterns.isEmpty()) {
        searchList(session).clear();
        return 0;
    }
    // Starts from the previous calls and hands p.[Old Call] to listColumns() in place of the
    // current call, so matching, sorting and the repeat check all work on the old call.
    return fill(session, searchList(session),
                listColumns(QStringLiteral("p.[Old Call]"))
                    + listJoins(QStringLiteral("[Calls - Previous] p JOIN [County Hunters] ch ON p.[Call ID] = ch.[Call ID]"))
                    + QStringLiteral("WHERE ") + likeAny(QStringLiteral("p.[Old Call]"), int(patterns.size()))
                    + orderBy(QStringLiteral("p.[Old Call]")),
                QVariantList(patterns.cbegin(), patterns.cend()));
}

int GetSoundsLikeCalls(Session& session, const QString& alias)
{
    // The second condition keeps an empty alias from matching every station stored with an empty
    // one. No order is asked for, so callers cannot count on one.
    return fill(session, searchList(session),
                listColumns() + listJoins() + QStringLiteral("WHERE ch.[Sounds Like Alias] = ?1 AND ch.[Sounds Like Alias] <> ''"),
                {alias});
}

} // namespace CountyHunters
