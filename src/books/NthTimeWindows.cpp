// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/NthTimeWindows.h"
#include "books/BookDates.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

bool sameName(const QString& a, const QString& b)
{
    // Views: a comparison made for every book and QSO copies nothing.
    return QStringView(a).trimmed().compare(QStringView(b).trimmed(), Qt::CaseInsensitive) == 0;
}

// The award IDs of a series lie strictly between its base and this bound.
int upperBound(int base)
{
    // Both ends are left out: base 60 takes awards 61 to 69. The 0 for an unknown base makes
    // LoadNthTime give back no windows.
    switch (base) {
    case 60:
        return 70;
    case 70:
        return 80;
    case 300:
        return 400;
    case 400:
        return 490;
    case 1000:
        return 2000;
    case 2000:
        return 3000;
    default:
        return 0;
    }
}

QString awardName(SqliteDatabase& db, qint64 awardId, bool* found)
{
    const QVariant name = db.scalar(QStringLiteral("SELECT [Award Name] FROM [Award Names] WHERE [Award ID] = ?"), {awardId});
    *found = name.isValid() && !name.isNull();
    return name.toString();
}

} // namespace

clsNthTime& colNthTime::Add(const clsNthTime& window)
{
    // The reference is to the list's own copy and holds only until the next Add, which may move
    // the items.
    m_items.append(window);
    return m_items.last();
}

const clsNthTime* colNthTime::Item(qint64 awardId) const
{
    for (const clsNthTime& w : m_items) {
        if (w.AwardID == awardId)
            return &w;
    }
    return nullptr;
}

const clsNthTime* colNthTime::ItemByName(const QString& name) const
{
    for (const clsNthTime& w : m_items) {
        if (sameName(w.AwardName, name))
            return &w;
    }
    return nullptr;
}

namespace NthTime {

QDate SeriesStart(int base)
{
    // No Star and SSB QSOs count only from these days, whatever the window says.
    if (base == 300)
        return BookDates::FirstNoStarDay;
    if (base == 400)
        return BookDates::LastDayBeforeSsb;
    return BookDates::FirstDay;
}

int SeriesOfAward(qint64 id)
{
    // The base itself belongs to its series here, but LoadNthTime builds windows from base + 1 on,
    // so award 70 gives series 70 and no window. Award 2000 still falls to the 1000 series.
    if (id >= 60 && id <= 69)
        return 60;
    if (id >= 70 && id <= 79)
        return 70;
    if (id >= 300 && id <= 399)
        return 300;
    if (id >= 400 && id <= 499)
        return 400;
    if (id >= 1000 && id <= 2000)
        return 1000;
    if (id >= 2001 && id <= 2010)
        return 2000;
    return 0;
}

colNthTime LoadNthTime(Session& session, int base)
{
    colNthTime windows;
    const int below = upperBound(base);
    if (below == 0)
        return windows;
    SqliteDatabase& db = session.logDb();

    QString sql = QStringLiteral("SELECT w.[Award ID], n.[Award Name], day_of(w.[Award Date]) FROM [Worked all Counties] AS w "
                                 "INNER JOIN [Award Names] AS n ON n.[Award ID] = w.[Award ID] "
                                 // "+" keeps the Award ID index out: the station's few awards are
                                 // found by its Call ID, not among every station's of the series.
                                 "WHERE +w.[Award ID] > ? AND +w.[Award ID] < ? AND w.[Call ID] = ? ");
    QVariantList values{base, below, session.currentCallId()};
    // A USA - CW award with fewer counties is passed over as if not held, so it neither closes a
    // window nor opens the next.
    if (base == 60) {
        sql += QStringLiteral("AND w.[Counties] >= ? ");
        values << FullCwCounties;
    }
    // Ascending order is needed: each window starts on the date of the award read just before it.
    sql += QStringLiteral("ORDER BY +w.[Award ID], w.rowid");
    SqliteStatement st = db.prepare(sql);
    st.bindAll(values);

    QDate start(1900, 1, 1);
    qint64 last = 0;
    while (st.step()) {
        clsNthTime w;
        w.AwardID = st.value(0).toLongLong();
        w.AwardName = st.value(1).toString();
        w.AwardDate = QDate::fromString(st.value(2).toString(), Qt::ISODate);
        w.StartDate = start;
        w.EndDate = w.AwardDate;
        windows.Add(w);
        // Neighbouring windows share a day. With 1001 earned on 2001-05-10 and 1002 on 2004-03-02,
        // the windows run 1900-01-01 to 2001-05-10, 2001-05-10 to 2004-03-02 and, for 1003 if it
        // has a name, 2004-03-02 to 3000-01-01.
        start = w.AwardDate;
        last = w.AwardID;
    }

    bool found = false;
    if (last != 0) {
        // The award after the last one held is open; after the series' last award none is.
        const QString next = awardName(db, last + 1, &found);
        // With 69 held, 70 is not below the bound of 70: no window opens, though award 70 may have
        // a name.
        if (found && last + 1 < below)
            windows.Add({last + 1, next, OpenEnd(), start, OpenEnd(), QTime(0, 0), QTime(0, 0), 0});
        return windows;
    }
    // With no award held, the series has one window, for base + 1, or none when that award has no
    // name.
    const QString first = awardName(db, base + 1, &found);
    if (found)
        windows.Add({base + 1, first, QDate(), SeriesStart(base), OpenEnd(), QTime(0, 0), QTime(23, 59, 59), 0});
    return windows;
}

Place PlaceInWindow(const clsNthTime& window, const QDate& qsoDate)
{
    // Both counts run from the QSO to the bound, so a start already past is negative and an end
    // still to come positive. A window that starts and ends on the same day gives 0 and 0 on that
    // day, which is Outside except for award 301.
    qint64 s = qsoDate.daysTo(window.StartDate);
    const qint64 e = qsoDate.daysTo(window.EndDate);
    if (window.AwardID == 301 && s == 0)
        s = -1;
    if (s < 0 && e > 0)
        return Place::Inside;
    if (s == 0 && e >= 1)
        return Place::StartDay;
    if (s < 0 && e == 0)
        return Place::EndDay;
    return Place::Outside;
}

State& State::of(Session& session)
{
    std::shared_ptr<State>& slot = session.nthTimeSlot();
    if (!slot)
        slot = std::make_shared<State>();
    return *slot;
}

int State::indexOf(int base)
{
    // The position found here is also the index into m_user and m_teamMate, so the three arrays
    // must keep the same length.
    for (size_t i = 0; i < SeriesBases.size(); ++i) {
        if (SeriesBases[i] == base)
            return int(i);
    }
    return -1;
}

const colNthTime* State::windows(int base, bool teamMate) const
{
    const int i = indexOf(base);
    if (i < 0)
        return nullptr;
    const std::optional<colNthTime>& w = teamMate ? m_teamMate[size_t(i)] : m_user[size_t(i)];
    // A series loaded without any window gives an empty collection, not nullptr; windowsOf in
    // SeriesBooks.cpp loads the user's series again only on nullptr.
    return w ? &*w : nullptr;
}

void State::setWindows(int base, bool teamMate, std::optional<colNthTime> windows)
{
    // An unknown base is ignored. Setting a series replaces its collection, so window pointers
    // taken from it earlier must not be used afterwards.
    const int i = indexOf(base);
    if (i >= 0)
        (teamMate ? m_teamMate : m_user)[size_t(i)] = std::move(windows);
}

bool State::firstReportOf(const QString& key)
{
    // Only the last key is kept: A, A, B, A is told, not told, told, told.
    if (key == m_lastReported)
        return false;
    m_lastReported = key;
    return true;
}

} // namespace NthTime

namespace {

void loadSeries(Session& session, bool teamMate)
{
    NthTime::State& state = NthTime::State::of(session);
    for (int base : NthTime::SeriesBases) {
        try {
            state.setWindows(base, teamMate, NthTime::LoadNthTime(session, base));
        } catch (const std::exception&) {
            // The windows read before the failure are lost with the exception. The empty
            // collection marks the series as loaded, so it is not read again at each question.
            state.setWindows(base, teamMate, colNthTime());
            session.prompt().tell(session.appTitle(),
                                  QStringLiteral("Nth time tbles may not be created!\nFile: 'CountyHuntersMaster' not found"));
        }
    }
}

} // namespace

void LoadNthTimeWindows(Session& session)
{
    // The team mate's side is emptied first, so the early return below leaves no windows of an
    // earlier team mate.
    NthTime::State& state = NthTime::State::of(session);
    for (int base : NthTime::SeriesBases)
        state.setWindows(base, true, std::nullopt);
    loadSeries(session, false);

    const clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    const QString mate = own.TeamMateCall().trimmed();
    // A team mate whose log is missing has been told about by its link already; his windows stay
    // closed rather than asking the user about each series again.
    if (mate.isEmpty() || !QFileInfo::exists(session.logPath(mate)))
        return;
    // LoadNthTime reads the session's current log and Call ID, so the switch must last until
    // loadSeries is done.
    ScopedCallSwitch switched(session, mate, own.TeamMateID());
    loadSeries(session, true);
}

void LoadNthTimeWindowsOfCurrentLog(Session& session)
{
    // The other side's windows stay as they are.
    loadSeries(session, CountyHunterDirectory::of(session).isTeamMateLog(session.currentCall()));
}
