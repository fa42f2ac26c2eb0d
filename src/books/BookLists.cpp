// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/BookLists.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/RecordSet.h"

namespace BookLists {

namespace {

// Turns the [Book List] rows of the current call's log into book collections and hands the user's
// and the team mate's lists to the session's award book state. Each getter builds a query from the
// shared SELECT, which ends in an open WHERE and so needs a condition before the ordering, and
// passes it to one loader. The loader drops rows, reads the tracking flag and asks for counts when
// given a counter. Which log is read depends on the call current at that moment.
const QString SelectBooks = QStringLiteral("SELECT [Book Name], [Tracking] FROM [Book List] WHERE ");
const QString ByName = QStringLiteral(" ORDER BY [Book Name] COLLATE NOCASE");

// [Tracking] as older logs wrote it: 1, -1, "True" or "Yes".
bool trackingOf(const QVariant& value)
{
    if (value.isNull())
        return false;
    const QString text = value.toString().trimmed();
    bool numeric = false;
    const qlonglong n = text.toLongLong(&numeric);
    // Any whole number but 0 is tracked, so "-1" gives true and "0" false; text that is no number
    // falls through to the words.
    if (numeric)
        return n != 0;
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

// The user's own station holds Master Gold at any date.
bool userHoldsMasterGold(Session& session)
{
    const qint64 ownId = CountyHunterDirectory::of(session).own().CallID();
    return CountyHunters::HasMasterGold(session, ownId, QDate(3000, 1, 1));
}

} // namespace

QString TrackedCondition()
{
    // The outer parentheses keep the ORs together when callers join this to other conditions with
    // AND.
    return QStringLiteral("([Tracking] = 1 OR [Tracking] = -1 OR [Tracking] = 'True' COLLATE NOCASE OR [Tracking] = 'Yes' COLLATE NOCASE)");
}

void LoadBookList(Session& session, colBooks& list, const QString& sql, const QVariantList& params, const CountBook& counter)
{
    RecordSet rs;
    OpenLogRecordset(session, rs, sql, params);
    // Filled at the first row that needs it, so the award is looked up at most once per load, and
    // not at all when that book is absent.
    std::optional<bool> masterGold;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("Book Name"));
        if (name.compare(QLatin1String("Xmitted Counties - MP"), Qt::CaseInsensitive) == 0) {
            if (!masterGold)
                masterGold = userHoldsMasterGold(session);
            if (!*masterGold)
                continue;
        }
        const Counts counts = counter ? counter(name) : Counts{};
        // A name listed twice (older logs) keeps its first row.
        if (list.contains(name))
            continue;
        list.Add(name, trackingOf(rs.value(QStringLiteral("Tracking"))), counts.worked, counts.needed, false, 0, name);
    }
}

std::shared_ptr<colBooks> GetBooks(Session& session, bool trackedOnly)
{
    auto list = std::make_shared<colBooks>();
    QString sql = SelectBooks + QStringLiteral("[Book Name] <> ? COLLATE NOCASE AND [Book Name] <> ? COLLATE NOCASE");
    if (trackedOnly)
        sql += QStringLiteral(" AND ") + TrackedCondition();
    // The two values fill the "?" marks in order; the tracked condition adds none.
    LoadBookList(session, *list, sql + ByName, {BookCatalogue::DxMobile, BookCatalogue::Special});
    return list;
}

std::shared_ptr<colBooks> GetAllBooks(Session& session)
{
    return GetBooks(session, false);
}

std::shared_ptr<colBooks> GetSelectedBooks(Session& session, const CountBook& counter)
{
    auto list = std::make_shared<colBooks>();
    LoadBookList(session, *list, SelectBooks + TrackedCondition() + QStringLiteral(" AND [Book Name] <> ? COLLATE NOCASE") + ByName,
                 {BookCatalogue::DxMobile}, counter);
    return list;
}

void LoadSessionBookLists(Session& session)
{
    AwardBookState& state = AwardBookState::of(session);
    // Must come before the call switch below, while the user's log is still the current one.
    state.setUserBooks(GetBooks(session, false));

    const clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    const QString mate = own.TeamMateCall().trimmed();
    if (mate.isEmpty()) {
        // Null replaces any team mate list set earlier.
        state.setTeamMateBooks(nullptr);
        return;
    }
    // Has to stay alive until GetBooks returns, since its destructor gives the call back.
    ScopedCallSwitch switched(session, mate, own.TeamMateID());
    state.setTeamMateBooks(GetBooks(session, false));
}

} // namespace BookLists
