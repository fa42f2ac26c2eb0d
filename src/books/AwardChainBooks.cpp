// SPDX-License-Identifier: GPL-3.0-or-later
// The award-chain books: Master Gold, Master Platinum, Mobile Diamond, Double Diamond and the
// call-keyed Polaris and Gemini. Each book's posting of one QSO and its rebuild from the log stand
// side by side here and share one rule, so both make the same book. The rebuilds' award tests
// read the award dates loaded once for the run; each book's QSO window is worked out afresh.
#include "books/AwardBookState.h"
#include "books/AwardChain.h"
#include "books/AwardWindows.h"
#include "books/BookRebuild.h"
#include "books/BookRebuildAwards.h"
#include "books/clsBook.h"
#include "books/colGenericBook.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "qso/clsQSO.h"

#include <algorithm>

namespace AwardChain {

QList<qint64> MasterPlatinumCounties(const MasterPlatinumQso& qso)
{
    // The book closes the day I hold Master Platinum myself, and counts only stations of the
    // master directory that held Master Gold on the QSO's day.
    if (qso.date < FirstMasterPlatinumDay || qso.ownerHoldsPlatinum || !qso.workedHoldsGold || qso.workedCallId <= 0
        || qso.workedCallId >= FirstUserAddedCallId)
        return {};
    // Once I hold Master Gold a QSO within my own county counts for neither end.
    if (qso.ownerHoldsGold && qso.his == qso.mine)
        return {};
    QList<qint64> counties;
    if (qso.ownerHoldsGold && HasCounty(qso.mine))
        counties << qso.mine;
    if (HasCounty(qso.his))
        counties << qso.his;
    return counties;
}

} // namespace AwardChain

// --- Posting ---

namespace {

// The engine's posting state that crediting both ends of a QSO changes.
struct ChainCredit
{
    qint64& countyId;
    const bool& credited;
    QString& selfCreditLines;
};

// My county (when it may count), then his, each by the single-slot rule with the positive QSO
// ID: one QSO can stand for both. My county's credit is listed under the book's name with the
// self-credit lines of the saved-QSO dialog.
template <typename PostCounty>
bool creditBothEnds(const clsQSO& q, bool myCountyCounts, const QString& book, ChainCredit state, PostCounty postCounty)
{
    bool wrote = false;
    if (myCountyCounts && AwardChain::HasCounty(q.CountyIDMine())) {
        state.countyId = q.CountyIDMine();
        postCounty();
        if (state.credited) {
            state.selfCreditLines += QStringLiteral("     ") + book + QLatin1Char('\n');
            wrote = true;
        }
        state.countyId = q.CountyIDHis();
    }
    if (AwardChain::HasCounty(q.CountyIDHis())) {
        postCounty();
        wrote = wrote || state.credited;
    }
    return wrote;
}

} // namespace

bool clsBook::PostMasterGold()
{
    const clsQSO& q = qso();
    const QDate date = q.LogDate();
    if (date < AwardChain::FirstMasterGoldDay || !holdsAward(AwardIds::Bingo, ownerCallId(), date))
        return false;
    // The book closes with the day Master Gold is earned, as its rebuild's window does.
    if (holdsAward(AwardIds::MasterGold, ownerCallId(), date.addDays(-1)))
        return false;
    return creditBothEnds(q, true, QStringLiteral("Master Gold"), {m_countyId, m_credited, m_selfCreditBuffer}, [this] { PostCountyEntry(false); });
}

bool clsBook::PostMasterPlatinum(qint64 callId)
{
    const clsQSO& q = qso();
    const QDate date = q.LogDate();
    const qint64 worked = lookUp();
    AwardChain::MasterPlatinumQso chain;
    chain.workedCallId = worked;
    chain.his = q.CountyIDHis();
    chain.mine = q.CountyIDMine();
    chain.date = date;
    chain.workedHoldsGold = holdsAward(AwardIds::MasterGold, worked, date);
    chain.ownerHoldsGold = holdsAward(AwardIds::MasterGold, callId, date);
    chain.ownerHoldsPlatinum = holdsAward(AwardIds::MasterPlatinum, callId, date);
    if (AwardChain::MasterPlatinumCounties(chain).isEmpty())
        return false;
    // My county counts once I hold Master Gold (the shared rule has passed over a QSO within it).
    return creditBothEnds(q, chain.ownerHoldsGold, QStringLiteral("Master Platinum"), {m_countyId, m_credited, m_selfCreditBuffer},
                          [this] { PostCountyEntry(false); });
}

bool clsBook::PostDiamond(bool mobile, bool showDialog)
{
    const clsQSO& q = qso();
    const QDate date = q.LogDate();
    const int award = mobile ? AwardIds::MasterPlatinum : AwardIds::MobileDiamond;
    if (q.CountyIDMine() == q.CountyIDHis() || date < (mobile ? AwardChain::FirstMobileDiamondDay : AwardChain::FirstDoubleDiamondDay))
        return false;
    if (!holdsAward(award, ownerCallId(), date) || !holdsAward(award, lookUp(), date))
        return false;
    // Mobile Diamond closes with the day it is earned, as its rebuild's window does.
    if (mobile && holdsAward(AwardIds::MobileDiamond, ownerCallId(), date.addDays(-1)))
        return false;
    m_countyId = q.CountyIDMine();
    PostCountyEntry(false);
    const bool mine = m_credited;
    if (mine && showDialog)
        line(QStringLiteral("     Posted: ") + q.LogCall() + QStringLiteral(" to your County ") + q.CountyMine() + QStringLiteral(", ") + q.StateMine()
             + (mobile ? QStringLiteral(" - Mobile Diamond") : QStringLiteral(" - Double Diamond")));
    m_countyId = q.CountyIDHis();
    PostCountyEntry(false);
    return mine || m_credited;
}

bool clsBook::PostCallEntry()
{
    const clsQSO& q = qso();
    if (q.CountyIDHis() <= 0 || q.CountyIDHis() > 4000 || !m_book)
        return false;
    m_credited = false;
    auto insertText = [&] {
        return QStringLiteral("INSERT INTO %1 ([Call ID], [QSO ID]) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE [Call ID] = ?)")
            .arg(SchemaNames::QuoteTableName(m_book->table));
    };
    // A run counts the book's stations once and keeps the count with its own inserts.
    RunCallBook* run = runCallBook();
    if (!run) {
        // A completed book takes no more stations.
        if (!AwardChain::IsCallBookOpen(db(), *m_book))
            return false;
        db().exec(insertText(), {q.CallID(), q.QSOID(), q.CallID()});
        m_credited = db().changes() > 0;
        return m_credited;
    }
    if (AwardChain::CallBookSize(*m_book) == 0)
        return false;
    if (!run->stations)
        run->stations = AwardChain::CallBookStations(db(), *m_book);
    if (!AwardChain::IsCallBookOpen(*m_book, *run->stations))
        return false;
    if (!run->insert) {
        const QString table = SchemaNames::QuoteTableName(m_book->table);
        run->holds.emplace(db().prepare(QStringLiteral("SELECT 1 FROM %1 WHERE [Call ID] = ? LIMIT 1").arg(table)));
        run->insert.emplace(db().prepare(QStringLiteral("INSERT INTO %1 ([Call ID], [QSO ID]) VALUES (?, ?)").arg(table)));
    }
    run->holds->bindInteger(1, q.CallID());
    const bool held = run->holds->step();
    run->holds->reset();
    if (!held) {
        run->insert->bindInteger(1, q.CallID());
        run->insert->bindInteger(2, q.QSOID());
        run->insert->run();
    }
    m_credited = !held && db().changes() > 0;
    if (m_credited)
        ++*run->stations;
    return m_credited;
}

// Whether Polaris and Gemini are open is read from the books when a station is posted
// (AwardChain::IsCallBookOpen), so a removal has nothing to refresh.
void clsBook::UpdatePolarisGeminiOpen(const QString&) {}

// --- Rebuilding ---

namespace {

} // namespace

BookRebuild::Window BookRebuild::chainWindow(const std::function<void()>& adjustStart)
{
    AwardWindow& window = AwardBookState::of(m_session).awardWindow();
    window.setStart(QDate(1900, 1, 1));
    window.setEnd(QDate(3000, 1, 1));
    GetAwardBookWindow(m_session, m_bookName);
    if (adjustStart)
        adjustStart();

    // The first and last QSOs the user chose for the book narrow the window further.
    const clsSettings& settings = m_session.userSettings();
    const qint64 first = settings.BookWindowQSO(m_bookName, clsSettings::WindowEnd::First);
    const qint64 last = settings.BookWindowQSO(m_bookName, clsSettings::WindowEnd::Last);
    Window result;
    result.start = momentKey(GetQSODateTime(first, window.startDate));
    result.end = momentKey(last != 0 ? GetQSODateTime(last, window.endDate) : QDateTime(window.endDate, QTime(23, 59, 59)));
    return result;
}

void BookRebuild::RecreateMasterGold()
{
    GenericBookClearAll();
    const qint64 own = ownCallId();
    const BookRebuildAwards& held = awards();
    if (!held.awardDate(own, AwardIds::Bingo).isValid()) {
        m_log->addLine(QStringLiteral("Total Records: 0"));
        return;
    }
    const Window window = chainWindow();

    Selection selection;
    selection.add(workedHolds(AwardIds::Bingo));
    selection.add(dateFrom(AwardChain::FirstMasterGoldDay));
    selection.filterSparesNoCounty = true;
    replay(selection, [&](const LoggedQso& qso, colGenericBook& book) {
        if (!window.contains(qso.moment()) || !held.holds(qso.callId, AwardIds::Bingo, qso.date) || !held.holds(own, AwardIds::Bingo, qso.date))
            return;
        // Both ends of the QSO count, each with the positive QSO ID.
        if (AwardChain::HasCounty(qso.mine))
            claim(book, qso.mine, qso.qsoId);
        if (AwardChain::HasCounty(qso.his))
            claim(book, qso.his, qso.qsoId);
    });
}

void BookRebuild::RecreateMasterPlatinum()
{
    GenericBookClearAll();
    const qint64 own = ownCallId();
    const BookRebuildAwards& held = awards();
    const Window window = chainWindow();
    m_progress->setTaskCaption(QStringLiteral("Processing State:"));

    // The log replayed in date order by posting's rule: the first QSO to earn a county, his or
    // mine, keeps it.
    Selection selection;
    selection.add(callIdBelow(AwardChain::FirstUserAddedCallId));
    selection.add(workedHolds(AwardIds::MasterGold));
    selection.add(dateFrom(AwardChain::FirstMasterPlatinumDay));
    replay(selection, [&](const LoggedQso& qso, colGenericBook& book) {
        if (!window.contains(qso.moment()))
            return;
        AwardChain::MasterPlatinumQso chain;
        chain.workedCallId = qso.callId;
        chain.his = qso.his;
        chain.mine = qso.mine;
        chain.date = qso.date;
        chain.workedHoldsGold = held.holds(qso.callId, AwardIds::MasterGold, qso.date);
        chain.ownerHoldsGold = held.holds(own, AwardIds::MasterGold, qso.date);
        chain.ownerHoldsPlatinum = held.holds(own, AwardIds::MasterPlatinum, qso.date);
        for (qint64 county : AwardChain::MasterPlatinumCounties(chain))
            claim(book, county, qso.qsoId);
    });
    m_progress->setCountCaption(QStringLiteral(" Counties:"));
}

void BookRebuild::RecreateMobileDiamond()
{
    GenericBookClearAll();
    const QDate earned = awards().awardDate(ownCallId(), AwardIds::MasterPlatinum);
    if (!earned.isValid()) {
        m_log->addLine(QStringLiteral("Total Records: 0"));
        return;
    }
    const Window window = chainWindow([&] {
        AwardWindow& w = AwardBookState::of(m_session).awardWindow();
        // Up to the day I earned Mobile Diamond myself, or today.
        const QDate next = awards().awardDate(ownCallId(), AwardIds::MobileDiamond);
        w.setEnd(next.isValid() ? next : m_session.clock().nowUtc().date());
        // Without a first QSO chosen, the book starts the day after I earned Master Platinum.
        if (m_session.userSettings().BookWindowQSO(m_bookName, clsSettings::WindowEnd::First) == 0)
            w.setStart(earned.addDays(1));
    });
    recreateDiamond(AwardIds::MasterPlatinum, std::max(earned, AwardChain::FirstMobileDiamondDay), window);
}

void BookRebuild::RecreateDoubleDiamond()
{
    GenericBookClearAll();
    recreateDiamond(AwardIds::MobileDiamond, AwardChain::FirstDoubleDiamondDay, chainWindow());
}

void BookRebuild::recreateDiamond(int awardId, const QDate& firstDay, const Window& window)
{
    const qint64 own = ownCallId();
    const BookRebuildAwards& held = awards();
    Selection selection;
    selection.add(workedHolds(awardId));
    selection.add(dateFrom(firstDay));
    selection.add(twoCounties());
    replay(selection, [&](const LoggedQso& qso, colGenericBook& book) {
        // Both stations must hold the award on the day, as posting asks.
        if (!window.contains(qso.moment()) || !held.holds(qso.callId, awardId, qso.date) || !held.holds(own, awardId, qso.date))
            return;
        claim(book, qso.mine, qso.qsoId);
        claim(book, qso.his, qso.qsoId);
    });
}

void BookRebuild::RecreateCallBook()
{
    GenericBookClearAll();
    const int awardId = m_book->detail.toInt();
    const int size = AwardChain::CallBookSize(*m_book);
    const BookRebuildAwards& held = awards();
    Selection selection;
    selection.add(workedHolds(awardId));
    selection.add(hisCountyBetween(1, 4000));

    // Each station with its first QSO after it earned the award, in the order posting would
    // have met them, until the book is complete.
    colGenericBook book;
    const SelectedQsos rows = select(selection);
    for (int i = 0; i < rows.size(); ++i) {
        const LoggedQso& qso = rows[i];
        if (book.Count() < size && held.holds(qso.callId, awardId, qso.date) && book.Add(qso.callId, qso.qsoId))
            m_progress->setCount(QString::number(++m_created));
        step(i + 1, int(rows.size()));
    }
    store(book, QStringLiteral("Call ID"));
}
