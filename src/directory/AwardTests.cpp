// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/AwardTests.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "directory/CallDisplay.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

namespace CountyHunters {

namespace {

// Answers award questions about a station from two sources: the rows of [Worked all Counties] up
// to and including a given day, and the letters of its call. The star counts and the Has... tests
// are thin calls on shared queries that differ only in the award IDs they pass. BINGO joins both
// sources: the call and the county name are each reduced to a letter set and compared, and a
// station holding a star passes whatever its letters. The last function compares award holders
// with book rows and stores the outcome in the session's shared flags, for the user and for the
// team mate.
QString isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

// Award dates are ISO text, read as every stored day is (day_of: a time part may follow); a date
// that is no day matches nothing.
bool holdsAwardBy(Session& session, qint64 callId, int awardId, const QDate& date)
{
    // Posting asks this per QSO and book: one value, read without a record set.
    return !session.logDb()
                .scalar(
                    // The station's few awards, not every holder of the award: "+" keeps the
                    // award's index out of the search.
                    QStringLiteral("SELECT [Award ID] FROM [Worked all Counties] "
                                   "WHERE +[Award ID] = ? AND [Call ID] = ? AND day_of([Award Date]) <= day_of(?) LIMIT 1"),
                    {awardId, callId, isoDate(date)})
                .isNull();
}

// Star levels are awards of their own, so counting the distinct ones held gives the level; a row
// recorded twice does not raise it.
int countStarAwards(Session& session, qint64 callId, const QDate& date, int highestExclusive)
{
    // Both ends of the ID range are exclusive: with 2000 as the limit, awards 1001 to 1999 count.
    return int(session.logDb()
                   .scalar(QStringLiteral("SELECT COUNT(DISTINCT [Award ID]) AS [Stars] FROM [Worked all Counties] "
                                          "WHERE [Call ID] = ? AND [Award ID] > 1000 AND [Award ID] < ? AND day_of([Award Date]) <= day_of(?)"),
                           {callId, highestExclusive, isoDate(date)})
                   .toLongLong());
}

// The two letters beside a letter in the alphabet, wrapping from Z to A and passing over X.
QString alphabetNeighbours(QChar letter)
{
    // These four cases are the ones where plain letter arithmetic would leave the alphabet or land
    // on X. The rest take the letters on either side, so C gives B and D. The caller must pass a
    // letter from A to Z, and X never gets here because a tested X ends BingoLettersOf earlier.
    switch (letter.toUpper().unicode()) {
    case 'A':
        return QStringLiteral("ZB");
    case 'Z':
        return QStringLiteral("YA");
    case 'Y':
        return QStringLiteral("WZ");
    case 'W':
        return QStringLiteral("VY");
    default:
        break;
    }
    const char16_t c = letter.toUpper().unicode();
    return QString(QChar(char16_t(c - 1))) + QChar(char16_t(c + 1));
}

// Only the 26 plain letters pass. letterBit relies on this test, since a digit, slash or accented
// letter would give a shift outside the 26 bits.
bool isLetter(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    return u >= 'A' && u <= 'Z';
}

// The book name goes into the SQL as it is, so it must come with its brackets. A row is counted
// once even when both IDs are the same station.
long countBookRows(Session& session, const QString& book, qint64 callId1, qint64 callId2)
{
    RecordSet rs;
    return OpenLogRecordset(session, rs,
                            QStringLiteral("SELECT [Call ID] FROM ") + book + QStringLiteral(" WHERE [Call ID] = ? OR [Call ID] = ?"),
                            {callId1, callId2});
}

} // namespace

int HasStars(Session& session, qint64 callId, const QDate& date)
{
    return countStarAwards(session, callId, date, 2000);
}

// Differs from HasStars only in leaving out award 1999: a station with 1001, 1002 and 1999 has 3
// stars there and 2 here.
int AvailableStars(Session& session, qint64 callId, const QDate& date)
{
    return countStarAwards(session, callId, date, 1999);
}

// Counts how many of the five QSO slots in the county's 5 Star row were filled by this station,
// from 0 to 5. The slots hold QSO IDs, so each is joined to the log to find its Call ID.
int CheckForStars(Session& session, qint64 callId, qint64 countyId)
{
    RecordSet rs;
    // The joins are LEFT joins so that a row with empty slots is still returned; an inner join
    // would drop a county until all five were filled.
    const long rows = OpenLogRecordset(session, rs,
                                       QStringLiteral("SELECT q1.[Call ID] AS [Call ID - 1], q2.[Call ID] AS [Call ID - 2], "
                                                      "q3.[Call ID] AS [Call ID - 3], q4.[Call ID] AS [Call ID - 4], "
                                                      "q5.[Call ID] AS [Call ID - 5] "
                                                      "FROM [Book - 5 Star] AS b "
                                                      "LEFT JOIN [QSO - Master] AS q1 ON b.[QSO ID - 1] = q1.[QSO ID] "
                                                      "LEFT JOIN [QSO - Master] AS q2 ON b.[QSO ID - 2] = q2.[QSO ID] "
                                                      "LEFT JOIN [QSO - Master] AS q3 ON b.[QSO ID - 3] = q3.[QSO ID] "
                                                      "LEFT JOIN [QSO - Master] AS q4 ON b.[QSO ID - 4] = q4.[QSO ID] "
                                                      "LEFT JOIN [QSO - Master] AS q5 ON b.[QSO ID - 5] = q5.[QSO ID] "
                                                      "WHERE b.[County ID] = ?"),
                                       {countyId});
    if (rows <= 0)
        return 0;
    int stars = 0;
    for (int slot = 1; slot <= 5; ++slot) {
        const QString field = QStringLiteral("Call ID - %1").arg(slot);
        // An empty slot comes back as null and must not be compared as a number.
        if (!rs.isNull(field) && rs.number(field) == callId)
            ++stars;
    }
    return stars;
}

namespace {

// The bit of a letter A to Z in a letter set.
quint32 letterBit(QChar c)
{
    return quint32(1) << (c.toUpper().unicode() - 'A');
}

} // namespace

// Splits the call at its first digit and returns the letters that count for BINGO. A
// three-character suffix is tested alone: K1ABC gives A, B and C. With any other length the prefix
// joins in: W1AB gives W, A and B. A call without a digit is tested whole.
BingoLetters BingoLettersOf(const QString& loggedCall)
{
    const QString call = loggedCall.trimmed();
    qsizetype digit = -1;
    for (qsizetype i = 0; i < call.size(); ++i) {
        if (call.at(i).isDigit()) {
            digit = i;
            break;
        }
    }
    const QString prefix = digit < 0 ? call : call.left(digit);
    const QString suffix = digit < 0 ? QString() : call.mid(digit + 1);

    // A call with an X in the letters that are tested counts in every county.
    BingoLetters result;
    QString letters;
    if (suffix.size() == 3) {
        // An X in the prefix does not count here: XE1ABC is tested on A, B and C like any other
        // call.
        if (suffix.contains(QLatin1Char('X'), Qt::CaseInsensitive)) {
            result.everyCounty = true;
            return result;
        }
        letters = suffix;
    } else {
        if (call.contains(QLatin1Char('X'), Qt::CaseInsensitive)) {
            result.everyCounty = true;
            return result;
        }
        letters = prefix + suffix;
    }

    // A doubled letter also stands for its neighbours in the alphabet, once per later repeat.
    QString widened = letters;
    // For N4AAB the tested letters are A, A and B; the pair of As adds Z and B, so the set becomes
    // A, B and Z. The loops read the original letters, not the widened text, so added neighbours
    // cannot form new pairs.
    for (qsizetype j = 0; j + 1 < letters.size(); ++j) {
        if (!isLetter(letters.at(j)))
            continue;
        for (qsizetype k = j + 1; k < letters.size(); ++k) {
            if (letters.at(k).toUpper() == letters.at(j).toUpper())
                widened += alphabetNeighbours(letters.at(j));
        }
    }
    for (QChar c : widened) {
        if (isLetter(c))
            result.letters |= letterBit(c);
    }
    return result;
}

// A letter counts when it opens the name or follows a blank: "St. Mary's" gives S and M, while
// "O'Brien" gives only O. An empty name gives 0.
quint32 CountyInitialsOf(const QString& county)
{
    quint32 initials = 0;
    const QString name = county.trimmed();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if ((i == 0 || name.at(i - 1) == QLatin1Char(' ')) && isLetter(name.at(i)))
            initials |= letterBit(name.at(i));
    }
    return initials;
}

bool BingoLettersFit(const QString& loggedCall, const QString& county)
{
    return BingoLettersOf(loggedCall).fits(CountyInitialsOf(county));
}

bool CheckForBINGO(Session& session, qint64 callId, const QString& loggedCall, const QDate& qsoDate, const QString& county)
{
    // A station with a star counts in every county.
    if (HasStars(session, callId, qsoDate) > 0)
        return true;
    return BingoLettersFit(loggedCall, county);
}

// Gives the same answer as CheckForBINGO, but tries the letters first, so the award table is read
// only when they do not fit.
bool IsBingoCall(Session& session, qint64 callId, const QString& loggedCall, const QDate& qsoDate, const QString& county)
{
    return BingoLettersFit(loggedCall, county) || HasStars(session, callId, qsoDate) > 0;
}

// Simpler than the BINGO test: the prefix is ignored, X has no special meaning and doubled letters
// are not widened. W4MAB fits "Madison" by its M; a call without a digit never fits.
bool CallSuffixHasCountyInitial(const QString& call, const QString& county)
{
    const QString c = call.trimmed();
    qsizetype digit = -1;
    for (qsizetype i = 0; i < c.size() && digit < 0; ++i) {
        if (c.at(i).isDigit())
            digit = i;
    }
    if (digit < 0)
        return false;
    const QString suffix = c.mid(digit + 1);
    for (const QString& word : county.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (suffix.contains(word.at(0), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int CheckForBINGOCredits(Session& session, qint64 callId, const QDate& date)
{
    RecordSet rs;
    OpenLogRecordset(session, rs,
                     // "+" keeps the Award ID index out: the station's few awards are found by its Call ID.
                     QStringLiteral("SELECT MAX(+[Award ID]) AS [Last Award ID] FROM [Worked all Counties] "
                                    "WHERE day_of([Award Date]) <= day_of(?) AND [Call ID] = ? AND +[Award ID] >= ? AND +[Award ID] <= ?"),
                     {isoDate(date), callId, AwardIds::Bingo, AwardIds::LastBingo});
    // MAX returns one row even when no award matches, with null in it, so checking for an empty
    // result alone is not enough.
    if (rs.eof() || rs.isNull(QStringLiteral("Last Award ID")))
        return 0;
    return BingoCreditsOf(rs.number(QStringLiteral("Last Award ID")));
}

int BingoCreditsOf(qint64 highestBingoAwardId)
{
    // The credits are the ID less 70, held between 0 and 5: 73 gives 3 and 80 gives 5.
    return highestBingoAwardId == 0 ? 0 : int(qBound<qlonglong>(0LL, highestBingoAwardId - 70, 5LL));
}

bool HasBINGO(Session& session, qint64 callId, const QDate& date)
{
    return holdsAwardBy(session, callId, AwardIds::Bingo, date);
}

bool HasMasterGold(Session& session, qint64 callId, const QDate& date)
{
    return holdsAwardBy(session, callId, AwardIds::MasterGold, date);
}

bool HasMasterPlatinum(Session& session, qint64 callId, const QDate& date)
{
    return holdsAwardBy(session, callId, AwardIds::MasterPlatinum, date);
}

bool HasMobileDiamond(Session& session, qint64 callId, const QDate& date)
{
    return holdsAwardBy(session, callId, AwardIds::MobileDiamond, date);
}

// Looks for the one 5 Star award, not for five star levels as HasStars would count them.
bool Has5Stars(Session& session, qint64 callId, const QDate& date)
{
    return holdsAwardBy(session, callId, AwardIds::FiveStar, date);
}

// Takes no date: a BINGO award recorded for any day is enough.
bool OKForMasterGold(Session& session, qint64 callId)
{
    RecordSet rs;
    return OpenLogRecordset(session, rs,
                            QStringLiteral("SELECT [Award ID] FROM [Worked all Counties] WHERE +[Award ID] = ? AND [Call ID] = ? LIMIT 1"),
                            {AwardIds::Bingo, callId})
           > 0;
}

bool CheckForUSAPA(const QString& prefix, const QString& call)
{
    // Asked for every QSO posted to a USA-PA book: the texts are read where they are.
    const QStringView c = QStringView(call).trimmed();
    const QStringView p = QStringView(prefix).trimmed();
    if (c.isEmpty() || p.isEmpty())
        return false;
    const QChar first = c.at(0).toUpper();
    if (first == p.at(0).toUpper())
        return true;
    // Prefix "A" also serves as the catch-all: it takes calls with an X anywhere and calls that do
    // not start with K, N or W. So VE3AB and K1AX fit it, while K1ABC does not.
    if (p.compare(QLatin1String("A"), Qt::CaseInsensitive) != 0)
        return false;
    return c.contains(QLatin1Char('X'), Qt::CaseInsensitive) || (first != QLatin1Char('K') && first != QLatin1Char('N') && first != QLatin1Char('W'));
}

void ShowPolarisOrGemini(Session& session, const CallDisplay& form, int awardId, const QDate& qsoDate)
{
    CountyHunterDirectory& state = CountyHunterDirectory::of(session);
    ProgramFlags& flags = state.flags();
    const bool polaris = awardId == AwardIds::Polaris;
    // References, so the assignments below write straight into the session's shared flags. Any
    // award ID other than Polaris is handled as Gemini.
    bool& needed = polaris ? flags.PolarisNeeded : flags.GeminiNeeded;
    bool& neededTeamMate = polaris ? flags.PolarisNeededTeamMate : flags.GeminiNeededTeamMate;
    const bool open = polaris ? flags.PolarisOpen : flags.GeminiOpen;
    const bool openTeamMate = polaris ? flags.PolarisOpenTeamMate : flags.GeminiOpenTeamMate;
    const QString book = polaris ? QStringLiteral("[Book - (Wkd 1 Star) - Polaris]") : QStringLiteral("[Book - (Wkd 2 Stars) - Gemini]");

    needed = false;

    const qint64 callId1 = state.directory().Item(form.str1stKeyCall).CallID();
    const qint64 callId2 = state.directory().Item(form.str2ndKeyCall).CallID();

    RecordSet rs;
    const long holders = OpenLogRecordset(session, rs,
                                          QStringLiteral("SELECT [To Call] FROM [Worked all Counties] "
                                                         "WHERE ([Call ID] = ? OR [Call ID] = ?) AND +[Award ID] = ? "
                                                         "AND day_of([Award Date]) <= day_of(?)"),
                                          {callId1, callId2, awardId, isoDate(qsoDate)});
    rs.close();
    if (holders <= 0) {
        needed = false;
        neededTeamMate = false;
        return;
    }

    // Needed means that fewer rows of the book name the two key calls than there are awards held
    // by them: with both holding the award and one credited, 1 is less than 2. The open flag then
    // decides whether that is reported.
    if (countBookRows(session, book, callId1, callId2) < holders)
        needed = open;

    const clsCountyHunter& own = state.own();
    if (own.TeamMateID() != 0 && !own.TeamMateCall().isEmpty()) {
        neededTeamMate = false;
        long credited = 0;
        {
            // The team mate's book is in his own log; the switch is undone however the count ends.
            ScopedCallSwitch teamMate(session, own.TeamMateCall(), own.TeamMateID());
            // Must run while the switch is in force, or the user's own book would be counted
            // again. The number of holders is reused from above.
            credited = countBookRows(session, book, callId1, callId2);
        }
        if (credited < holders)
            neededTeamMate = openTeamMate;
    }
}

} // namespace CountyHunters
