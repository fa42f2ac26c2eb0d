// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/clsAward.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryValues.h"
#include "directory/colAwards.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

namespace {

QDate dateAt(const SqliteStatement& s, int i)
{
    return DirectoryValues::day(s.value(i));
}

// A value that does not convert to a number, NULL included, becomes 0. A float holds whole numbers
// exactly only up to 16777216.
float numberAt(const SqliteStatement& s, int i)
{
    return float(s.value(i).toDouble());
}

// Puts a new list in place before fetching the reference, so the rows added next go into the new
// list and not into the one it replaced.
colAwards& freshList(Session& session)
{
    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    directory.replaceAwards(std::make_shared<colAwards>());
    return directory.awards();
}

} // namespace

clsAward::clsAward() = default;
clsAward::~clsAward() = default;

colAwards& clsAward::awards()
{
    if (!m_awards)
        m_awards = std::make_shared<colAwards>();
    return *m_awards;
}

// The LEFT JOIN still drops rows whose award has no name record: their n.[Award ID] is NULL and
// fails both range tests. Award IDs 110 and 200 pass, 150 does not; a [Counties] of 3075 drops the
// row, an empty one keeps it.
int clsAward::GetAwards(Session& session, qint64 callId)
{
    colAwards& list = freshList(session);
    SqliteStatement rows = session.logDb().prepare(QStringLiteral(
        "SELECT n.[Award Name], w.[Certificate Number], w.[Award Date], w.[To Call], w.[State], w.[Award ID] "
        "FROM [Worked all Counties] w LEFT JOIN [Award Names] n ON w.[Award ID] = n.[Award ID] "
        "WHERE w.[Call ID] = ?1 "
        "AND (w.[Counties] IS NULL OR trim(w.[Counties]) = '' OR w.[Counties] >= 3076) "
        "AND (n.[Award ID] <= 110 OR n.[Award ID] > 199) "
        "ORDER BY n.[Award ID], w.[State]"));
    rows.bindAll({callId});
    while (rows.step()) {
        QString name = rows.text(0);
        // The round-the-state awards are one per state.
        if (name.contains(QLatin1String("RAS"), Qt::CaseInsensitive))
            name += QStringLiteral(" - ") + rows.text(4);
        list.Add(rows.text(3), name, dateAt(rows, 2), numberAt(rows, 1));
    }
    return list.Count();
}

// Relies on the sort order: within an award the highest certificate comes first, so certificates
// 12, 11 and 9 add only 12. A row without a certificate number fails the comparison and is
// ignored.
void clsAward::GetLatestNumbers(Session& session)
{
    colAwards& list = freshList(session);
    SqliteStatement rows = session.logDb().prepare(QStringLiteral(
        "SELECT w.[Certificate Number], n.[Award Name], w.[To Call], w.[Award Date], w.[Award ID] "
        "FROM [Worked all Counties] w INNER JOIN [Award Names] n ON w.[Award ID] = n.[Award ID] "
        "WHERE w.[Certificate Number] < 9999 "
        "ORDER BY w.[Award ID], w.[Certificate Number] DESC"));
    qint64 previous = 0;
    // Needed because previous starts at 0, which would otherwise swallow the first row of an award
    // whose ID is 0.
    bool first = true;
    while (rows.step()) {
        const qint64 award = rows.integer(4);
        if (!first && award == previous)
            continue;
        first = false;
        previous = award;
        list.Add(rows.text(2), rows.text(1), dateAt(rows, 3), numberAt(rows, 0));
    }
}
