#include "runs/NetControlLogging.h"
#include "core/Session.h"
#include "directory/CallDisplay.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"

NetControlLogging::NetControlLogging(Session& session)
    : m_session(session)
{
}

NetControlLogging::Result NetControlLogging::LogRunningMobile(const Contact& contact)
{
    Result result;
    FixedEntryPosting::Entry entry;
    entry.date = contact.date;
    entry.time = contact.time;
    if (contact.realTime) {
        const QDateTime at = contact.clickedAt.isValid() ? contact.clickedAt.toUTC() : m_session.clock().nowUtc().toUTC();
        entry.date = at.date();
        entry.time = at.time().toString(QStringLiteral("HH:mm:ss"));
    }
    result.date = entry.date;
    result.time = entry.time;

    // The calls as of the contact's date decide the logged calls and their directory keys.
    TextCallDisplay lookUp;
    CountyHunters::GetCallData(m_session, lookUp, contact.calls,
                               entry.date.isValid() ? std::optional<QDate>(entry.date) : std::nullopt);
    entry.firstLogCall = lookUp.str1stLogCall;
    entry.firstKeyCall = lookUp.str1stKeyCall;
    entry.secondLogCall = lookUp.str2ndLogCall;
    entry.secondKeyCall = lookUp.str2ndKeyCall;
    entry.names = lookUp.lblNames();

    const colCountyHunters& directory = CountyHunterDirectory::of(m_session).directory();
    const auto unknown = [&](const QString& key) { return key.trimmed().isEmpty() || !directory.find(key.trimmed()); };
    QStringList newCalls;
    if (!entry.firstLogCall.trimmed().isEmpty() && unknown(entry.firstKeyCall))
        newCalls << entry.firstLogCall.trimmed();
    if (!entry.secondLogCall.trimmed().isEmpty() && unknown(entry.secondKeyCall))
        newCalls << entry.secondLogCall.trimmed();
    for (const QString& call : std::as_const(newCalls)) {
        const QString question = QStringLiteral("Call: ") + call + QStringLiteral(" is a new call!") + QLatin1Char('\n')
                                 + QStringLiteral("Do you want to continue??");
        if (m_session.prompt().ask(QLatin1String(ScreenTitle), question, Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Yes)
            != Prompt::Yes) {
            result.outcome = Outcome::Declined;
            return result;
        }
    }

    entry.hisCounty = contact.hisCounty;
    entry.hisCountyLine = contact.hisCountyLine;
    entry.myCounty = contact.myCounty;
    entry.frequency = contact.frequency;
    entry.mode = contact.mode;
    entry.band = contact.band;
    entry.rstHis = contact.rstHis;
    entry.rstMine = contact.rstMine;
    entry.operationHis = contact.operationHis;
    entry.operationMine = contact.operationMine;
    entry.bigRig = contact.bigRig;
    entry.forMe = true;
    entry.forTeamMate = false;

    FixedEntryPosting::RunOptions options;
    options.recordProblems = false;
    options.keptText = [](int) { return QStringLiteral("Nothing of this contact was stored."); };
    const FixedEntryPosting::Result stored = FixedEntryPosting(m_session, nullptr).PostEntries({entry}, options);
    result.stored = stored.storedMine;
    result.outcome = stored.outcome == FixedEntryPosting::Outcome::Posted ? Outcome::Posted : Outcome::Failed;
    return result;
}
