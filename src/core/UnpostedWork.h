// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QJsonObject>
#include <QString>
#include <functional>

class Prompt;
class UnpostedStore;

// A screen that can hold contacts or an entry not yet posted. Before it closes, and before the
// program ends, the user is asked to post them, discard them or stay; when the program ends
// with no one to ask (a signal at logout) they are kept for the screen's next start instead.
class UnpostedWork
{
public:
    virtual ~UnpostedWork() = default;

    // What is not yet posted, as the question names it ("3 contacts in the grid", "the entry
    // for W2DEF"); empty when nothing is.
    virtual QString unpostedSummary() const = 0;
    // The screen's caption, the title of its questions.
    virtual QString unpostedTitle() const = 0;
    // Posts them as the screen's own button does, without asking first; true when nothing is
    // left unposted.
    virtual bool postUnposted() = 0;
    virtual void discardUnposted() = 0;
    // Saves them for the screen's next start and empties the screen; empty when done, else why
    // not (the screen then still holds them).
    virtual QString keepUnposted() = 0;

    // The program ends with no one to answer: from now on closing the screen asks nothing.
    void endWithoutQuestions() { m_unasked = true; }
    bool endingWithoutQuestions() const { return m_unasked; }

private:
    bool m_unasked = false;
};

namespace UnpostedQuestions {

// "Post them, discard them, or stay?": true when the screen may close (posted or discarded),
// false when the user stays or the posting did not go through.
bool SettleBeforeClosing(Prompt& prompt, UnpostedWork& work);

// At the screen's next start, what was kept: put it back on the screen, discard it, or keep it
// for a later start.
enum class KeptAnswer { Restore, Discard, Later };
KeptAnswer AskAboutKept(Prompt& prompt, const QString& title, const QString& summary);

// At a screen's start, what the store keeps for it: a file that cannot be read, or holds
// nothing the screen takes (summaryOf gives no summary), is named and left as it is; anything
// else is offered, restore puts it back, and the file goes once it is restored or discarded.
void OfferKept(Prompt& prompt, const UnpostedStore& store, const QString& title,
               const std::function<QString(const QJsonObject& kept)>& summaryOf, const std::function<void()>& restore);

} // namespace UnpostedQuestions
