// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <memory>
#include <optional>

class Session;

// One award window of a repeat-award series: the days in which a QSO counts for the book of one
// award (the book named like the award).
struct clsNthTime
{
    qint64 AwardID = 0;
    QString AwardName;
    QDate AwardDate; // the award's date; 3000-01-01 for the open window; null when none is held
    QDate StartDate;
    QDate EndDate;
    QTime StartTime = QTime(0, 0, 0);
    QTime EndTime = QTime(0, 0, 0);
    qint64 FirstQSOID = 0;
};

// The windows of one series for one call, in ascending award order, keyed by the award ID.
class colNthTime
{
public:
    clsNthTime& Add(const clsNthTime& window);
    int Count() const { return int(m_items.size()); }
    // The window of the award; nullptr when there is none.
    const clsNthTime* Item(qint64 awardId) const;
    const clsNthTime* ItemByName(const QString& awardName) const;
    QList<clsNthTime>::const_iterator begin() const { return m_items.begin(); }
    QList<clsNthTime>::const_iterator end() const { return m_items.end(); }

private:
    QList<clsNthTime> m_items;
};

namespace NthTime {

// The six series, by the base number of their award IDs, in the order they are loaded.
inline constexpr std::array<int, 6> SeriesBases{1000, 70, 60, 2000, 400, 300};
// A USA - CW award counts only with every county worked.
inline constexpr int FullCwCounties = 3076;
// The open window of the last award held runs to this day.
inline QDate OpenEnd() { return QDate(3000, 1, 1); }
// The first day of a series' window when the call holds none of its awards.
QDate SeriesStart(int base);
// The series of an award ID (60, 70, 300, 400, 1000, 2000); 0 for none.
int SeriesOfAward(qint64 awardId);

// Builds the windows of one series for the session's current call (its Call ID). A failed read
// is thrown to the caller.
colNthTime LoadNthTime(Session& session, int base);

// Where a QSO day falls in a window.
enum class Place { Inside, Outside, StartDay, EndDay };
// S and E are the days from the QSO to the window's start and end; the first No Star window
// counts its start day as inside.
Place PlaceInWindow(const clsNthTime& window, const QDate& qsoDate);

// The windows of both calls, loaded at sign-in and after Update From Master, with the posting
// state they share: the end-day cut-off and the KwikLog import's rebuilding flag.
class State
{
public:
    static State& of(Session& session);

    // nullptr for a series never loaded (the team mate's without a team mate).
    const colNthTime* windows(int base, bool teamMate) const;
    void setWindows(int base, bool teamMate, std::optional<colNthTime> windows);

    // QSOs on an end day at or before this moment were answered No already.
    QDateTime endDayCutOff() const { return m_cutOff; }
    void setEndDayCutOff(const QDateTime& moment) { m_cutOff = moment; }
    // Raised by the KwikLog import while it rebuilds the books: end-day QSOs are passed over
    // without a question.
    bool kwikLogRebuilding() const { return m_kwikLogRebuilding; }
    void setKwikLogRebuilding(bool on) { m_kwikLogRebuilding = on; }

    // A failure is told once per posting or rebuild: the key of the one last told.
    bool firstReportOf(const QString& key);

private:
    static int indexOf(int base);
    std::array<std::optional<colNthTime>, 6> m_user;
    std::array<std::optional<colNthTime>, 6> m_teamMate;
    QDateTime m_cutOff = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    bool m_kwikLogRebuilding = false;
    QString m_lastReported;
};

} // namespace NthTime

// Builds the windows of every series for the user and, with a team mate, for him (with his call
// current while his are read). A series that cannot be read keeps what was built before the
// failure and is told with a message; the others are loaded all the same.
void LoadNthTimeWindows(Session& session);
// The windows of the current call's log alone: the team mate's while his log is current, else
// the user's (his awards are read through that log's connection).
void LoadNthTimeWindowsOfCurrentLog(Session& session);
