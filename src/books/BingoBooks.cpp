// SPDX-License-Identifier: GPL-3.0-or-later
// The BINGO books: the letter test of the BINGO series, "BINGO - Cinco" (five slots a county,
// one per BINGO award of the station worked) and "BINGO - Natural" (an initial of the county
// in the call's suffix).
#include "books/BookRebuild.h"
#include "books/BookDates.h"
#include "books/SlotCreditRules.h"
#include "books/StationAwards.h"
#include "books/clsBook.h"
#include "books/colGenericBook.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/clsQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"

#include <algorithm>

namespace {

using BookDates::FirstCincoDay;

} // namespace

bool clsBook::IsBingoCall()
{
    const clsQSO& q = qso();
    const qint64 worked = lookUp();
    // The station's stars as the QSO's other books ask for them: once a posting (an import run
    // counts them from the award dates it keeps).
    return CountyHunters::BingoLettersFit(q.LogCall(), hisCountyName()) || holdsStar(worked);
}

bool clsBook::CallSuffixHasCountyInitial(const QString& call, const QString& county)
{
    return CountyHunters::CallSuffixHasCountyInitial(call, county);
}

bool clsBook::PostBingoCinco(bool selfCredit)
{
    const clsQSO& q = qso();
    bool& posted = selfCredit ? m_selfCredited : m_credited;
    posted = false;
    const qint64 worked = lookUp();
    const qint64 county = selfCredit ? q.CountyIDMine() : q.CountyIDHis();
    if (county < 1 || county > 4000 || !m_book)
        return false;
    const int allowance = bingoCredits(selfCredit ? ownerCallId() : worked, q.LogDate());
    const qint64 value = selfCredit ? -q.QSOID() : q.QSOID();
    const int width = m_book->slotCount;
    SlotCreditRules::Row row;
    const int wrote = postSlots(county, [&](SlotCreditRules::Row& r) { return SlotCreditRules::Cinco(r, width, worked, allowance, value); }, &row);
    if (wrote == 0)
        return false;
    if (m_showLines) {
        const auto total = std::count_if(row.begin(), row.end(), [](const SlotCreditRules::Cell& c) { return c.value != 0; });
        m_lineSuffix = QStringLiteral(" - ") + QString::number(wrote) + QStringLiteral(" Credit(s) - (Total: ") + QString::number(total) + QStringLiteral(" Credits)");
    }
    // Raised only when a slot was written: a full county keeps its need line honest.
    posted = true;
    return true;
}

// --- Rebuilds ---

void BookRebuild::RecreateBingoCinco()
{
    const StationAwards& bingo = stationAwards(AwardIds::Bingo, AwardIds::LastBingo);
    const qint64 owner = ownCallId();
    const int width = m_book->slotCount;
    auto holdsBingo = [&](qint64 callId, const QDate& date) {
        for (const auto& [id, earned] : bingo.held(callId)) {
            if (id == AwardIds::Bingo && earned <= date)
                return true;
        }
        return false;
    };
    replaySlots([&](const LoggedQso& r, SlotRows& book) {
        // A BINGO holder worked, for his county and for my self credit once I hold BINGO too.
        if (r.date < FirstCincoDay || !holdsBingo(r.callId, r.date))
            return;
        if (r.his >= 1 && r.his <= 4000)
            SlotCreditRules::Cinco(book[r.his], width, r.callId, SlotCreditRules::CincoAllowance(bingo.highestBy(r.callId, r.date)), r.qsoId);
        if (mobileLate(r) && holdsBingo(owner, r.date) && r.mine >= 1 && r.mine <= 4000)
            SlotCreditRules::Cinco(book[r.mine], width, r.callId, SlotCreditRules::CincoAllowance(bingo.highestBy(owner, r.date)), -r.qsoId);
    });
}

void BookRebuild::RecreateBingoNatural()
{
    GenericBookClearAll();
    // County names as they stood: the renamed county keeps its old name for QSOs before the change.
    QHash<qint64, QString> names;
    SqliteStatement st = db().prepare(QStringLiteral("SELECT [County ID], [County] FROM [List of Counties]"));
    while (st.step())
        names.insert(st.value(0).toLongLong(), st.value(1).toString());
    QHash<qint64, QPair<QString, QDate>> renamed;
    SqliteStatement old = db().prepare(QStringLiteral("SELECT [County ID], [Old County Name], day_of([Date Changed]) FROM [List of Counties - Renamed]"));
    while (old.step())
        renamed.insert(old.value(0).toLongLong(), {old.value(1).toString(), QDate::fromString(old.value(2).toString(), Qt::ISODate)});

    Selection selection;
    // As posting does: the counties only, independent cities not.
    selection.add(hisCountyBetween(1, 4000));
    const SelectedQsos rows = select(selection);
    colGenericBook book;
    for (int i = 0; i < rows.size(); ++i) {
        const LoggedQso& r = rows[i];
        if (!book.contains(r.his)) {
            QString name = names.value(r.his);
            const auto was = renamed.constFind(r.his);
            if (was != renamed.constEnd() && was->second.isValid() && was->second > r.date)
                name = was->first;
            if (CountyHunters::CallSuffixHasCountyInitial(r.call(), name))
                claim(book, r.his, r.qsoId);
        }
        step(i + 1, int(rows.size()));
    }
    store(book);
}
