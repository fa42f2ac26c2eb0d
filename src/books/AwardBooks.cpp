// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/AwardBooks.h"
#include "books/AwardBookState.h"
#include "core/AwardIds.h"
#include "core/BookTables.h"
#include "core/RecordRunners.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/RecordSet.h"
#include "platform/StoredDayText.h"

#include <QVariant>

namespace {

const QString BookPrefix = QStringLiteral("Book - ");

// The awards of one series held by a station: a condition on [Worked all Counties] (alias w)
// joined to [Award Names] (alias n), with its values.
struct SeriesAwards
{
    QString condition;
    QVariantList values;
    // The highest Award ID of the series, 0 when its awards are told by name alone. The award
    // after it belongs to something else, so holding it completes the series.
    qint64 lastAward = 0;

    bool isBeyond(qint64 awardId) const { return lastAward != 0 && awardId > lastAward; }
};

SeriesAwards idRange(int above, int below)
{
    return {QStringLiteral("w.[Award ID] > ? AND w.[Award ID] < ?"), {above, below}, 0};
}

// Award names are compared as the user reads them: "bingo" is a BINGO award.
SeriesAwards nameHolds(const QString& text, bool fullSeriesCount = false)
{
    QString condition = QStringLiteral("instr(upper(n.[Award Name]), upper(?)) > 0");
    QVariantList values{text};
    if (fullSeriesCount) {
        // A USA - CW or USA - SSB row below the full county count is not an award of the series.
        condition += QStringLiteral(" AND w.[Counties] >= ?");
        values << 3076;
    }
    return {condition, values, 0};
}

// The USA - CW awards: their name says so, they were earned with the full county count, and the
// award after the last one (BINGO - Cinco) is not the next CW book.
SeriesAwards usaCwAwards()
{
    SeriesAwards cw = nameHolds(QStringLiteral("USA - CW"), true);
    cw.lastAward = AwardIds::LastUsaCw;
    return cw;
}

const QString FromAwards = QStringLiteral(" FROM [Worked all Counties] AS w LEFT JOIN [Award Names] AS n ON w.[Award ID] = n.[Award ID] ");

// The award's name, or nullopt when [Award Names] has no row for it.
std::optional<QString> awardName(Session& session, qint64 awardId)
{
    RecordSet rs;
    if (OpenLogRecordset(session, rs, QStringLiteral("SELECT [Award Name] FROM [Award Names] WHERE [Award ID] = ?"), {awardId}) <= 0)
        return std::nullopt;
    return rs.text(QStringLiteral("Award Name"));
}

// Makes the book of an award unless the log has it. A name that cannot be a table name (no name
// at all, one the identifier gate refuses, or one an index of the log has) makes nothing.
void makeBook(Session& session, const QString& awardName)
{
    const QString table = BookPrefix + awardName;
    if (awardName.trimmed().isEmpty() || !SchemaNames::newTableError(session.logDb(), QStringLiteral("main"), table).isEmpty())
        return;
    CreateBookTable(session.logDb(), table);
}

void createSeries(Session& session, qint64 callId, const SeriesAwards& series, SeriesBook& current)
{
    QVariantList values{callId};
    values << series.values;

    RecordSet rs;
    OpenLogRecordset(session, rs,
                     QStringLiteral("SELECT n.[Award Name] AS [Award Name], w.[Award Date] AS [Award Date]") + FromAwards
                         + QStringLiteral("WHERE w.[Call ID] = ? AND ") + series.condition
                         + QStringLiteral(" ORDER BY day_of(w.[Award Date]), w.[Award ID]"),
                     values);
    QDate latest;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        makeBook(session, rs.text(QStringLiteral("Award Name")));
        const QDate date = StoredDayText::dayOf(rs.text(QStringLiteral("Award Date")));
        if (date.isValid() && (!latest.isValid() || date > latest))
            latest = date;
    }
    if (latest.isValid())
        current.lastAwardDate = latest;

    // MAX over +[Award ID] finds the station's few awards by their Call ID: the bare column lets
    // SQLite walk the Award ID index of every station's awards from the top instead.
    OpenLogRecordset(session, rs,
                     QStringLiteral("SELECT MAX(+w.[Award ID]) AS [Last Award ID]") + FromAwards + QStringLiteral("WHERE w.[Call ID] = ? AND ")
                         + series.condition,
                     values);
    if (rs.eof() || rs.isNull(QStringLiteral("Last Award ID")))
        return;
    const qint64 nextId = rs.number(QStringLiteral("Last Award ID")) + 1;
    const std::optional<QString> next = series.isBeyond(nextId) ? std::nullopt : awardName(session, nextId);
    if (!next) {
        // The last award of the series is held: there is no book to work toward.
        current.awardName.clear();
        current.tableName.clear();
        return;
    }
    current.awardName = *next;
    current.tableName = BookPrefix + *next;
    makeBook(session, *next);
}

} // namespace

void CreateAwardBooks(Session& session)
{
    CurrentSeriesBooks& books = AwardBookState::of(session).currentSeriesBooks();
    books = CurrentSeriesBooks::defaults();
    const qint64 callId = session.currentCallId();

    createSeries(session, callId, idRange(1000, 2000), books.usaCa);
    createSeries(session, callId, nameHolds(QStringLiteral("BINGO")), books.bingo);
    createSeries(session, callId, usaCwAwards(), books.usaCw);
    createSeries(session, callId, nameHolds(QStringLiteral("USA - SSB"), true), books.usaSsb);
    createSeries(session, callId, nameHolds(QStringLiteral("Ran All USA")), books.ranAllUsa);
}

void SetTeamMateAwardNames(Session& session)
{
    const clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    if (own.TeamMateID() == 0)
        return;
    const qint64 mateId = own.TeamMateID();
    CurrentSeriesBooks& books = AwardBookState::of(session).teamMateSeriesBooks();
    books = CurrentSeriesBooks();

    struct TeamSeries
    {
        SeriesBook* book;
        SeriesAwards awards;
        int firstAward;
    };
    // The team mate's series are read like the user's: stars stop below 2000, and the CW and SSB
    // awards count only with the full county count.
    SeriesAwards cw = idRange(AwardIds::FirstUsaCw - 1, AwardIds::LastUsaCw + 1);
    cw.condition += QStringLiteral(" AND w.[Counties] >= ?");
    cw.values << 3076;
    cw.lastAward = AwardIds::LastUsaCw;
    SeriesAwards ssb = idRange(400, 500);
    ssb.condition += QStringLiteral(" AND w.[Counties] >= ?");
    ssb.values << 3076;
    const TeamSeries series[] = {
        {&books.usaCa, idRange(1000, 2000), 1001},
        {&books.bingo, idRange(70, 80), 71},
        {&books.usaNoStar, idRange(2000, 3000), 301},
        {&books.usaCw, cw, AwardIds::FirstUsaCw},
        {&books.usaSsb, ssb, 401},
    };

    for (const TeamSeries& s : series) {
        QVariantList values{mateId};
        values << s.awards.values;
        RecordSet rs;
        OpenLogRecordset(session, rs,
                         QStringLiteral("SELECT MAX(w.[Award ID]) AS [Last Award ID], MAX(day_of(w.[Award Date])) AS [Award Date]")
                             + FromAwards + QStringLiteral("WHERE w.[Call ID] = ? AND ") + s.awards.condition,
                         values);
        const bool holds = !rs.eof() && !rs.isNull(QStringLiteral("Last Award ID"));
        const qint64 current = holds ? rs.number(QStringLiteral("Last Award ID")) + 1 : s.firstAward;
        if (s.book == &books.usaCa) {
            const QDate latest = holds ? StoredDayText::dayOf(rs.text(QStringLiteral("Award Date"))) : QDate();
            s.book->lastAwardDate = latest.isValid() ? latest : CurrentSeriesBooks::NoAwardDate();
        }
        // With the last award of the series held there is no current award to name.
        if (s.awards.isBeyond(current))
            continue;
        if (const std::optional<QString> name = awardName(session, current)) {
            s.book->awardName = *name;
            s.book->tableName = BookPrefix + *name;
        }
    }
}
