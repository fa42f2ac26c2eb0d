// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class SqliteDatabase;

// The YL/OM book and the county-list books (Native American Counties, US Presidents Counties):
// what posting and rebuilding share.
namespace YlomBooks {

// The YL/OM book's table.
inline constexpr char Table[] = "Book - YL/OM";

// Minutes since midnight of a logged time as every statement reads it (TimeOfDayText: "14:02",
// "1402", "9:05:30"); nullopt for a text that stands for no time of day.
std::optional<int> MinuteOfDay(const QString& time);

struct Pair
{
    qint64 first = 0; // the earlier QSO
    qint64 second = 0;
    QString text;     // earlier call "/" later call
};

// A QSO with a mobile, as the pair rule reads it.
struct Logged
{
    qint64 qsoId = 0;
    QString call;
    int minute = 0; // of the day
    bool yl = false;
    // Its place in the posting order with the QSO ID: the day's number times 86400 and the second
    // of its time of day (0 for a time that stands for none).
    qint64 order = 0;
};
// Whether a comes before b in the posting order.
inline bool PostedBefore(const Logged& a, const Logged& b)
{
    return a.order != b.order ? a.order < b.order : a.qsoId < b.qsoId;
}
// The first pair among the QSOs of one county, date, band and mode (in any order): neighbours in
// time order, one with a YL and one not, at most 10 minutes apart.
std::optional<Pair> FirstPair(QList<Logged> qsos);

// A county's pair is the one completed first: posted one by one in the posting order, a QSO
// either completes a pair among the QSOs of its group posted up to it, or the county goes on
// waiting. The row so entered is kept; a later pair never takes it.
struct Completed
{
    Pair pair;
    Logged by; // the QSO whose posting completed it
};
// The pair of one group's QSOs (in any order) as posting them in the posting order completes it.
std::optional<Completed> FirstCompletedPair(QList<Logged> qsos);

// The QSOs with mobiles of one county as the pair rule reads them, each day's read once when a
// pair is first looked for on it: a run of postings that writes no QSO rows (an import's, a
// repost's), or one that tells it each QSO it stores, reads a county's day once, and never the
// county's other days.
class CountyMobiles
{
public:
    CountyMobiles(SqliteDatabase& log, qint64 county);

    // The first pair of neighbouring QSOs (in time order) on the date, band (as stored) and
    // mode, one with a YL and one not, at most 10 minutes apart, among the QSOs that come up to
    // the posted one in the posting order (all of them when it is not one of the day's).
    std::optional<Pair> FindPair(const QDate& date, const QString& band, const QString& mode, qint64 postedQso);
    // A QSO stored in the log since its day was read (a run that writes QSO rows tells each one):
    // its row joins the day's when it is a QSO with a mobile of this county on that day.
    void Stored(qint64 qsoId, const QDate& date);

private:
    struct Row
    {
        std::optional<QString> band; // the texts as the books compare them; none for Null
        std::optional<QString> mode;
        bool timed = false; // its time reads as a minute of the day (logged.minute)
        Logged logged;
    };
    const QList<Row>& day(const QDate& date);
    // The day's rows (or the one QSO's, when it is one of them) added to rows.
    void read(const QDate& date, std::optional<qint64> qsoId, QList<Row>& rows);

    SqliteDatabase* m_log;
    qint64 m_county;
    QHash<QDate, QList<Row>> m_days;
    // The days read that have no QSO with a YL: their rows are left unread.
    QSet<QDate> m_withoutYl;
};

// The same, reading the county's QSOs for the one question.
std::optional<Pair> FindPair(SqliteDatabase& log, const QDate& date, const QString& band, const QString& mode, qint64 county, qint64 postedQso);

// Inserts the pair as the county's row unless it has one; true when inserted.
bool EnterPair(SqliteDatabase& log, qint64 county, const Pair& pair);

// The county list of a county-list book ("List of Counties - Native American"); empty for any
// other book.
QString CountyListOf(const QString& bookName);
// The log (or the shared database attached to it) holds the list.
bool HasCountyList(SqliteDatabase& log, const QString& list);

} // namespace YlomBooks
