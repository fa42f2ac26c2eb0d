// SPDX-License-Identifier: GPL-3.0-or-later
// The highlighting by call: which "Call" rows of a needs grid the stations of the calls field
// would fill, book by book, from what the directory knows of them.
#include "books/BookCatalogue.h"
#include "books/BookDates.h"
#include "books/BookFilterRules.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/NeedRules.h"
#include "needs/NeedsGrid.h"
#include "needs/NeedsGridHighlight.h"
#include "needs/SpotNeedCheck.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteError.h"

#include <QDebug>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// Decides which "Call" rows of a needs grid the one or two stations entered would fill, and paints
// them. HighlightByCall takes the earlier painting off, then hands each record that passes the
// band and mode filter to callRules. There the rules are picked by text within the book's name and
// tried one after another, so a row is painted as soon as one of them fits. Some rules judge the
// county row and the county-line row each by its own county, others paint both together. The K, N
// and W books of USA-PA go on to usaPaPrefixRule, which also reads the call credited in the A
// book.
bool same(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Finds the part anywhere in the text, so "BINGO" also matches "BINGO - Cinco"; a rule for the
// shorter name has to exclude the longer ones itself.
bool holds(const QString& text, const char* part)
{
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

QString firstLetter(const QString& call)
{
    const QString c = call.trimmed();
    return c.isEmpty() ? QString() : c.left(1).toUpper();
}

} // namespace

void NeedsGridHighlight::HighlightByCall(NeedsGrid& grid, bool clear, const CallHighlightInput& input)
{
    // Comes before the early return, so that clearing works by this call alone and rows that no
    // longer fit do not stay painted.
    UnHighLightRows(grid, QStringLiteral("Call"));
    if (clear || !grid.hasRecords())
        return;
    try {
        for (const auto& record : grid.records()) {
            if (record->isHeader() || !same(record->NeedType, QStringLiteral("Call")))
                continue;
            if (!filterAccepts(grid, record->Book, input.band, input.mode))
                continue;
            callRules(grid, *record, input);
        }
    } catch (const std::exception& error) {
        // A failing look-up ends the pass; what is painted stays painted. In Test Mode the tester
        // is shown the error and told what to send.
        qWarning("Highlight by call stopped: %s", error.what());
        if (m_session.testMode()) {
            // Only an SqliteError brings its own code and message; any other exception is shown
            // under the generic number.
            const auto* sqlite = dynamic_cast<const SqliteError*>(&error);
            const int number = sqlite ? sqlite->code() : clsErrorHandler::GenericErrorNumber;
            const QString description = sqlite ? sqlite->message() : QString::fromUtf8(error.what());
            Prompt& prompt = m_session.prompt();
            prompt.tell(m_session.appTitle(), QStringLiteral("Error %1\r\n").arg(number) + description);
            prompt.tell(m_session.appTitle(), QStringLiteral("Highlight error in 'HighlightbyCall'\r\nSend 'Test File - ") + m_session.currentCall()
                                                  + QStringLiteral(" .txt' file to BRENVIK along with the populated 'Needs' grid screen shot"));
        }
    }
}

bool NeedsGridHighlight::ownerHolds5Stars(const NeedsGrid& grid, qint64 ownerId, const QDate& date)
{
    // The award is read from the owner's own log.
    std::optional<ScopedCallSwitch> switched;
    // The switch lasts until the function returns. As it is declared before the record set, the
    // record set is destroyed first, while the owner's log is still the current one.
    if (!grid.isUsers() && !grid.call().isEmpty() && !same(grid.call(), m_session.currentCall()))
        switched.emplace(m_session, grid.call(), ownerId);
    RecordSet rs;
    // An award dated on the day itself counts, since both sides are cut to the day. The unary plus
    // keeps SQLite from using an index for the [Award ID] term.
    return OpenLogRecordset(m_session, rs,
                            QStringLiteral("SELECT [Award Date] FROM [Worked All Counties] WHERE +[Award ID] = 42 "
                                           "AND day_of([Award Date]) <= day_of(?) AND [Call ID] = ?"),
                            {date.toString(Qt::ISODate), ownerId})
           > 0;
}

void NeedsGridHighlight::callRules(NeedsGrid& grid, const clsGridNeed& record, const CallHighlightInput& in)
{
    using namespace CountyHunters;
    Session& s = m_session;
    const QString book = record.Book;
    // Without a log date the look-ups are made as of 1 January 1900, so ownerHolds5Stars finds
    // only awards dated by then.
    const QDate date = in.logDate.value_or(QDate(1900, 1, 1));
    const NeedRules::Station first = NeedRules::stationOf(s, in.key1);
    const NeedRules::Station second = NeedRules::stationOf(s, in.key2);
    const clsCountyHunter& own = CountyHunterDirectory::of(s).own();
    // The owner is the one whose needs the grid shows: the user, or the team mate on the other
    // grid.
    const qint64 owner = grid.isUsers() ? own.CallID() : own.TeamMateID();
    const int countyRow = record.CountyRow;
    const int lineRow = record.CountyLineRow;
    // The cell holds the state, a space and the county, so dropping three characters fits
    // two-letter states: "TX Travis" gives "Travis".
    const auto countyOf = [&](int row) { return row > 0 ? grid.text(row, NeedsGrid::ColCounty).mid(3) : QString(); };
    const auto countyIdOf = [&](int row) { return grid.text(row, NeedsGrid::ColCountyId).toLongLong(); };
    const auto paintBoth = [&] { HighlightNeedRows(grid, countyRow, lineRow); };
    // Each row tested alone with its own county.
    const auto eachRow = [&](const std::function<bool(int row)>& fits) {
        for (int row : {countyRow, lineRow}) {
            if (row > 0 && fits(row))
                HighlightNeedRows(grid, row, 0);
        }
    };
    // Only the two log entry forms named here can set this, and only with both counties known. It
    // keeps the two Diamond books below from being painted.
    const bool sameCounty = (in.formName == QLatin1String("frmLogEntryFixed") || in.formName == QLatin1String("frmLogEntryMobile"))
                            && in.myCountyId > 0 && in.hisCountyId > 0 && in.myCountyId == in.hisCountyId;

    if (holds(book, "BINGO") && !holds(book, "BINGO - Cinco") && !holds(book, "BINGO - Natural")) {
        eachRow([&](int row) {
            return CheckForBINGO(s, first.callId, in.log1, date, countyOf(row))
                   || (!in.log2.isEmpty() && CheckForBINGO(s, second.callId, in.log2, date, countyOf(row)));
        });
    }
    if (holds(book, "BINGO - Cinco")) {
        eachRow([&](int row) {
            // The credits of both stations are added, so one credit from either is enough.
            return SpotNeedCheck::AvailableCredits(s, date, first.callId, countyIdOf(row))
                       + SpotNeedCheck::AvailableCredits(s, date, second.callId, countyIdOf(row))
                   > 0;
        });
    }
    if (holds(book, "BINGO - Natural")) {
        eachRow([&](int row) {
            return CallSuffixHasCountyInitial(in.log1, countyOf(row)) || (!in.log2.isEmpty() && CallSuffixHasCountyInitial(in.log2, countyOf(row)));
        });
    }
    // Both grids select every 5 Star row (its text always goes on with what it lacks).
    if (holds(book, "5 Star ")) {
        // One county decides for both rows here: the county row's when there is one, otherwise the
        // county line's.
        const int row = countyRow > 0 ? countyRow : lineRow;
        if (row > 0) {
            m_availableStars = SpotNeedCheck::AvailableStars(s, date, first.callId, countyIdOf(row))
                               + SpotNeedCheck::AvailableStars(s, date, second.callId, countyIdOf(row));
            if (m_availableStars > 0)
                paintBoth();
        }
    }
    // The name is tested first because ownerHolds5Stars queries a log and may switch the current
    // call. The switch is over by the time the rows are tested.
    if (holds(book, "Star XX") && ownerHolds5Stars(grid, owner, date)) {
        eachRow([&](int row) {
            m_availableStars = SpotNeedCheck::AvailableStarsStarXX(s, date, first.callId, countyIdOf(row))
                               + SpotNeedCheck::AvailableStarsStarXX(s, date, second.callId, countyIdOf(row));
            return m_availableStars > 0;
        });
    }
    // The master books build on each other: Gold asks that a station has BINGO, Platinum that it
    // has Master Gold. The Diamond books ask the preceding award of the grid's owner as well as of
    // a station.
    if (holds(book, "Master Gold") && (HasBINGO(s, first.callId, date) || HasBINGO(s, second.callId, date)))
        paintBoth();
    if (holds(book, "Master Platinum") && (HasMasterGold(s, first.callId, date) || HasMasterGold(s, second.callId, date)))
        paintBoth();
    if (holds(book, "Mobile Diamond") && HasMasterPlatinum(s, owner, date) && !sameCounty
        && (HasMasterPlatinum(s, first.callId, date) || HasMasterPlatinum(s, second.callId, date)))
        paintBoth();
    if (holds(book, "Double Diamond") && HasMobileDiamond(s, owner, date) && !sameCounty
        && (HasMobileDiamond(s, first.callId, date) || HasMobileDiamond(s, second.callId, date)))
        paintBoth();
    // USA - No Star takes mobile and portable stations from its first day, as the book does.
    if (holds(book, "No Star") && date >= BookDates::FirstNoStarDay && BookFilterRules::IsMobileOrPortable(in.hisOperation)) {
        // This rule looks for a count of zero, so the second station is asked only when its key is
        // given; an absent one could otherwise pass as a station without stars.
        if (HasStars(s, first.callId, date) == 0 || (!in.key2.isEmpty() && HasStars(s, second.callId, date) == 0))
            paintBoth();
    }
    if (holds(book, "USA-PA - A")) {
        const QString l1 = firstLetter(in.log1);
        const QString l2 = firstLetter(in.log2);
        // True for a call that begins with something other than A, K, N or W. A call beginning
        // with V therefore fits the A book, while one beginning with K fits only if it has an X
        // somewhere.
        const auto other = [](const QString& l) { return !l.isEmpty() && !QStringLiteral("AKNW").contains(l); };
        if (l1 == QLatin1String("A") || l2 == QLatin1String("A") || other(l1) || other(l2) || holds(in.log1, "X") || holds(in.log2, "X"))
            paintBoth();
    }
    if (holds(book, "USA-PA - K") || holds(book, "USA-PA - N") || holds(book, "USA-PA - W"))
        usaPaPrefixRule(grid, record, in);
    // An unset bigRig counts as no.
    if (holds(book, "Big Rig") && in.bigRig.value_or(false)) {
        if (first.isBigRig || (!in.log2.isEmpty() && second.isBigRig))
            paintBoth();
    }
    // YL and YL/OM wait for a mobile on both grids.
    const bool mobile = same(in.hisOperation, QStringLiteral("M"));
    // The whole name is compared here, since a search for "YL" would also find the "YL/OM" book.
    if (same(NeedRules::bookNameOf(book), QStringLiteral("YL")) && mobile && (first.isYl || (!in.log2.isEmpty() && second.isYl)))
        paintBoth();
    // Exactly one of the two stations must be a YL. The second key is required because a missing
    // station could pass for the one that is not.
    if (same(NeedRules::bookNameOf(book), QStringLiteral("YL/OM")) && mobile && !in.key2.isEmpty() && first.isYl != second.isYl)
        paintBoth();
    for (const char* combo : {"1x2", "1x3", "2x1", "2x2", "2x3"}) {
        // The joined name is a temporary that lives until the whole condition is evaluated, so the
        // pointer stays valid during the call to holds.
        if (holds(book, (QByteArray("Call Combo - ") + combo).constData())
            && (same(first.comboType, QLatin1String(combo)) || same(second.comboType, QLatin1String(combo))))
            paintBoth();
    }
}

void NeedsGridHighlight::usaPaPrefixRule(NeedsGrid& grid, const clsGridNeed& record, const CallHighlightInput& in)
{
    const QString book = NeedRules::bookNameOf(record.Book);
    const QString l1 = firstLetter(in.log1);
    const QString l2 = firstLetter(in.log2);
    // Gives the call whose QSO credits the row's county in the A book, or an empty text when that
    // book has no row for the county.
    const auto creditedCall = [&](int row) {
        RecordSet rs;
        OpenLogRecordset(m_session, rs,
                         QStringLiteral("SELECT q.[Call] FROM [Book - USA-PA - A] AS a LEFT JOIN [QSO - Master] AS q "
                                        "ON a.[QSO ID] = q.[QSO ID] WHERE a.[County ID] = ?"),
                         {grid.text(row, NeedsGrid::ColCountyId).toLongLong()});
        if (rs.eof())
            return QString();
        rs.moveFirst();
        return rs.text(QStringLiteral("Call"));
    };
    // Compares the whole book name with the one made from a call's first letter: a call beginning
    // with K fits only "USA-PA - K".
    const auto letterFits = [&] {
        return same(book, QStringLiteral("USA-PA - ") + l1) || (!l2.isEmpty() && same(book, QStringLiteral("USA-PA - ") + l2));
    };
    QString credited;
    bool fits = false;
    for (int row : {record.CountyRow, record.CountyLineRow}) {
        if (row <= 0)
            continue;
        // Read before the letter is tested, because a call that already has the A credit ends the
        // rule for both rows, whatever its letter.
        credited = creditedCall(row);
        // The very call that credits the county in the A book gains nothing here.
        if (same(credited, in.log1) || (!in.log2.isEmpty() && same(credited, in.log2)))
            return;
        // The letter test does not depend on the row, so when it holds the loop ends at the first
        // row present, and credited keeps that row's call.
        if (letterFits()) {
            fits = true;
            break;
        }
    }
    if (!fits)
        return;
    // Each call is held against its own letter and the credited call together, so the letter of
    // one cannot be combined with the credit test of the other. One fitting call paints both rows.
    if ((!same(credited, in.log1) && same(book, QStringLiteral("USA-PA - ") + l1))
        || (!l2.isEmpty() && !same(credited, in.log2) && same(book, QStringLiteral("USA-PA - ") + l2)))
        HighlightNeedRows(grid, record.CountyRow, record.CountyLineRow);
}
