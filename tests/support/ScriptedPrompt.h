// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Prompt.h"
#include "support/QtPrinters.h"

#include <QList>
#include <QString>
#include <deque>

// A prompt that answers from a script and fails the test on a prompt it was not told to expect.
// Each expectation matches a prompt whose text contains the given fragment.
class ScriptedPrompt : public Prompt
{
public:
    struct Shown {
        QString kind; // "ask", "tell", "input", "file", "folder"
        QString title;
        QString text;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        Answer defaultAnswer = Ok;
    };

    ~ScriptedPrompt() override;

    ScriptedPrompt& expectAsk(const QString& fragment, Answer answer);
    ScriptedPrompt& expectTell(const QString& fragment);
    ScriptedPrompt& expectInput(const QString& fragment, std::optional<QString> reply);
    ScriptedPrompt& expectFile(const QString& fragment, const QString& path);
    ScriptedPrompt& expectFolder(const QString& fragment, const QString& path);
    // Answers every further prompt of a kind without an expectation (tell: OK; ask: answer).
    void allowAnyTell(bool allow = true) { m_anyTell = allow; }

    // Every ask and tell is also shown by this prompt (a real box), after being answered from
    // the script: for tests of what a modal box does to the focus. Null: nothing is shown.
    void showAlsoWith(Prompt* real) { m_real = real; }

    const QList<Shown>& shown() const { return m_shown; }
    bool allSatisfied() const { return m_script.empty(); }
    // Fails the test when expectations are left over (also done on destruction).
    void verify();

    Answer ask(const QString& title, const QString& text, Buttons buttons, Icon icon, Answer defaultAnswer) override;
    void tell(const QString& title, const QString& text, Icon icon = Icon::None) override;
    std::optional<QString> inputText(const QString& title, const QString& label, const QString& defaultText = {}) override;
    QString chooseFile(const QString& title, const QString& folder, const QString& filter, bool mustExist = true) override;
    QString chooseFolder(const QString& title, const QString& folder) override;

private:
    struct Step {
        QString kind;
        QString fragment;
        Answer answer = Ok;
        std::optional<QString> reply;
    };
    Step take(const QString& kind, const QString& text);

    std::deque<Step> m_script;
    QList<Shown> m_shown;
    bool m_anyTell = false;
    Prompt* m_real = nullptr;
    bool m_verified = false;
};
