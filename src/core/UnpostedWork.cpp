// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/UnpostedWork.h"
#include "core/UnpostedStore.h"
#include "platform/Prompt.h"

namespace UnpostedQuestions {

// Runs the questions about unposted work at the two ends of a screen's life. On closing, the
// answer decides whether the screen posts, discards or stays, and the result tells the caller
// whether closing may go on. At the next start OfferKept reads the store, has the screen summarise
// the contents and asks through AskAboutKept. The kept file is released only after Restore or
// Discard.
bool SettleBeforeClosing(Prompt& prompt, UnpostedWork& work)
{
    const QString summary = work.unpostedSummary();
    if (summary.isEmpty() || work.endingWithoutQuestions())
        return true;
    const QString text = QStringLiteral("Not yet posted to the log: %1.\r\n\r\n"
                                        "Yes - post them now\r\n"
                                        "No - discard them\r\n"
                                        "Cancel - stay on this screen")
                             .arg(summary);
    // Enter stays: nothing is lost by a key pressed in haste.
    switch (prompt.ask(work.unpostedTitle(), text, Prompt::Buttons::YesNoCancel, Prompt::Icon::Question, Prompt::Cancel)) {
    case Prompt::Yes:
        // The posting's own result decides: if something is left unposted, the screen stays open
        // with it.
        return work.postUnposted();
    case Prompt::No:
        work.discardUnposted();
        return true;
    default:
        return false;
    }
}

KeptAnswer AskAboutKept(Prompt& prompt, const QString& title, const QString& summary)
{
    const QString text = QStringLiteral("Kept when the program last ended, not yet posted: %1.\r\n\r\n"
                                        "Yes - put them back on this screen\r\n"
                                        "No - discard them\r\n"
                                        "Cancel - keep them for later")
                             .arg(summary);
    // Enter restores here, and an answer other than Yes or No counts as Later, so the file stays.
    switch (prompt.ask(title, text, Prompt::Buttons::YesNoCancel, Prompt::Icon::Question, Prompt::Yes)) {
    case Prompt::Yes:
        return KeptAnswer::Restore;
    case Prompt::No:
        return KeptAnswer::Discard;
    default:
        return KeptAnswer::Later;
    }
}

void OfferKept(Prompt& prompt, const UnpostedStore& store, const QString& title,
               const std::function<QString(const QJsonObject& kept)>& summaryOf, const std::function<void()>& restore)
{
    const UnpostedStore::Kept kept = store.kept();
    // Tested before the contents, since an unreadable file also leaves them empty and would
    // otherwise pass as nothing kept.
    if (!kept.error.isEmpty()) {
        prompt.tell(title, kept.error, Prompt::Icon::Exclamation);
        return;
    }
    if (!kept.contents)
        return;
    const QString summary = summaryOf(*kept.contents);
    if (summary.isEmpty()) {
        prompt.tell(title, QStringLiteral("The file '%1' holds nothing this screen can take back and was left as it is.").arg(store.path()),
                    Prompt::Icon::Exclamation);
        return;
    }
    switch (AskAboutKept(prompt, title, summary)) {
    case KeptAnswer::Restore:
        restore();
        break;
    case KeptAnswer::Discard:
        // Nothing to undo on the screen; discarding is just the release below.
        break;
    case KeptAnswer::Later:
        return;
    }
    // Comes after restore() has returned, so the file still exists while the screen takes its
    // contents back.
    const QString error = store.release();
    if (!error.isEmpty())
        prompt.tell(title, error, Prompt::Icon::Exclamation);
}

} // namespace UnpostedQuestions
