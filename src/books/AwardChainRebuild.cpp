// The rebuilds of the award-chain books: Master Gold, Master Platinum, Mobile Diamond, Double
// Diamond and the call-keyed Polaris and Gemini. The award tests read the award dates loaded once
// for the run; each book's QSO window is worked out afresh.
#include "books/AwardBookState.h"
#include "books/AwardChain.h"
#include "books/AwardWindows.h"
#include "books/BookRebuild.h"
#include "books/BookRebuildAwards.h"
#include "books/colGenericBook.h"
#include "core/AwardIds.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

const QString HeldAward = QStringLiteral("q.[Call ID] IN (SELECT [Call ID] FROM [Worked all Counties] WHERE [Award ID] = ?)");
const QString FromDay = QStringLiteral("q.[Date] >= ?");
const QString TwoCounties = QStringLiteral("q.[County ID] <> q.[County ID - Mine]");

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
    selection.conditions << HeldAward << FromDay;
    selection.values << AwardIds::Bingo << AwardChain::FirstMasterGoldDay;
    selection.filterSparesNoCounty = true;
    replay(selection, [&](const LoggedQso& qso, colGenericBook& book) {
        if (!window.contains(qso.moment) || !held.holds(qso.callId, AwardIds::Bingo, qso.date) || !held.holds(own, AwardIds::Bingo, qso.date))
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
    m_progress->setCountCaption(QStringLiteral(" His Counties:"));

    // His counties: per county the earliest QSO (date, time, Call ID) with a Master Gold holder
    // of the master directory.
    colGenericBook book;
    Selection his;
    his.conditions << QStringLiteral("q.[Call ID] < ?") << HeldAward << FromDay << QStringLiteral("q.[County ID] BETWEEN 1 AND 4000");
    his.values << AwardChain::FirstUserAddedCallId << AwardIds::MasterGold << AwardChain::FirstMasterPlatinumRebuildDay;
    his.orderTail = QStringLiteral("q.[Call ID], q.[QSO ID]");
    QList<LoggedQso> rows = select(his);
    for (int i = 0; i < rows.size(); ++i) {
        const LoggedQso& qso = rows[i];
        if (window.contains(qso.moment) && held.holds(qso.callId, AwardIds::MasterGold, qso.date))
            claim(book, qso.his, qso.qsoId);
        step(i + 1, int(rows.size()));
    }

    // My counties still missing, from QSOs made once I held Master Gold myself: the first QSO
    // with a station that held it then.
    const QDate mine = held.awardDate(own, AwardIds::MasterGold);
    if (mine.isValid()) {
        m_progress->setTaskCaption(QStringLiteral("Checking My County:"));
        m_progress->setCountCaption(QStringLiteral(" My Counties:"));
        Selection my;
        my.conditions << HeldAward << FromDay << QStringLiteral("q.[County ID - Mine] BETWEEN 1 AND 4000");
        my.values << AwardIds::MasterGold << std::max(mine, AwardChain::FirstMasterPlatinumRebuildDay);
        my.orderTail = QStringLiteral("q.[Call ID], q.[QSO ID]");
        rows = select(my);
        for (int i = 0; i < rows.size(); ++i) {
            const LoggedQso& qso = rows[i];
            if (window.contains(qso.moment) && held.holds(qso.callId, AwardIds::MasterGold, qso.date))
                claim(book, qso.mine, qso.qsoId);
            step(i + 1, int(rows.size()));
        }
    }
    m_progress->setCountCaption(QStringLiteral(" Counties:"));
    store(book);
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
    selection.conditions << HeldAward << FromDay << TwoCounties;
    selection.values << awardId << firstDay;
    selection.orderTail = QStringLiteral("q.[County ID], q.[QSO ID]");
    replay(selection, [&](const LoggedQso& qso, colGenericBook& book) {
        // Both stations must hold the award on the day, as posting asks.
        if (!window.contains(qso.moment) || !held.holds(qso.callId, awardId, qso.date) || !held.holds(own, awardId, qso.date))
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
    selection.conditions << HeldAward << QStringLiteral("q.[County ID] BETWEEN 1 AND 4000");
    selection.values << awardId;

    // Each station with its first QSO after it earned the award, in the order posting would
    // have met them, until the book is complete.
    colGenericBook book;
    const QList<LoggedQso> rows = select(selection);
    for (int i = 0; i < rows.size(); ++i) {
        const LoggedQso& qso = rows[i];
        if (book.Count() < size && held.holds(qso.callId, awardId, qso.date) && book.Add(qso.callId, qso.qsoId))
            m_progress->setCount(QString::number(++m_created));
        step(i + 1, int(rows.size()));
    }
    store(book, QStringLiteral("Call ID"));
}
