// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

// Answers prompts from a queue of expected steps: the expect methods add to its back, and each
// prompt shown is first recorded in m_shown, then matched by take() against the front. Wrong,
// surplus and never shown prompts become GoogleTest failures without stopping the test. The
// destructor checks for leftover steps unless verify() has already run.
ScriptedPrompt::~ScriptedPrompt()
{
    if (!m_verified)
        verify();
}

ScriptedPrompt& ScriptedPrompt::expectAsk(const QString& fragment, Answer answer)
{
    m_script.push_back({QStringLiteral("ask"), fragment, answer, std::nullopt});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::expectTell(const QString& fragment)
{
    m_script.push_back({QStringLiteral("tell"), fragment, Ok, std::nullopt});
    return *this;
}

// A reply of nullopt is handed to the caller of inputText() as it stands, so a test can tell no
// reply from an empty text.
ScriptedPrompt& ScriptedPrompt::expectInput(const QString& fragment, std::optional<QString> reply)
{
    m_script.push_back({QStringLiteral("input"), fragment, Ok, std::move(reply)});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::expectFile(const QString& fragment, const QString& path)
{
    m_script.push_back({QStringLiteral("file"), fragment, Ok, path});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::expectFolder(const QString& fragment, const QString& path)
{
    m_script.push_back({QStringLiteral("folder"), fragment, Ok, path});
    return *this;
}

void ScriptedPrompt::verify()
{
    // Set before the check so that the destructor does not run it again.
    m_verified = true;
    for (const Step& step : m_script)
        ADD_FAILURE() << "Expected " << step.kind.toStdString() << " prompt containing '" << step.fragment.toStdString()
                      << "' was never shown";
    m_script.clear();
}

// Matches one prompt against the front step only, so the order of the script counts. The fragment
// may stand anywhere in the text, and case matters.
ScriptedPrompt::Step ScriptedPrompt::take(const QString& kind, const QString& text)
{
    if (m_script.empty()) {
        if (!(kind == QLatin1String("tell") && m_anyTell))
            ADD_FAILURE() << "Unexpected " << kind.toStdString() << " prompt: " << text.toStdString();
        // With no step left the caller still needs an answer: Cancel for an ask, Ok for the rest,
        // and no reply, which the file and folder choosers turn into an empty path.
        return {kind, {}, kind == QLatin1String("ask") ? Cancel : Ok, std::nullopt};
    }
    Step step = m_script.front();
    if (step.kind != kind || !text.contains(step.fragment)) {
        // The waiting step stays in the queue: with m_anyTell set and an ask for "Save" next, a
        // tell of "Done" passes and the ask is still expected.
        if (kind == QLatin1String("tell") && m_anyTell)
            return {kind, {}, Ok, std::nullopt};
        ADD_FAILURE() << "Expected " << step.kind.toStdString() << " prompt containing '" << step.fragment.toStdString()
                      << "', got " << kind.toStdString() << ": " << text.toStdString();
    }
    // A step that did not match is used up too and its answer returned, so the next prompt is held
    // against the step after it.
    m_script.pop_front();
    return step;
}

Prompt::Answer ScriptedPrompt::ask(const QString& title, const QString& text, Buttons buttons, Icon icon, Answer defaultAnswer)
{
    m_shown.append({QStringLiteral("ask"), title, text, buttons, icon, defaultAnswer});
    const Answer answer = take(QStringLiteral("ask"), text).answer;
    // The real box is shown for its effect on the program only; its answer is dropped and the
    // scripted one returned. The step is taken beforehand, so a prompt raised while the box is
    // open meets the next step.
    if (m_real)
        m_real->ask(title, text, buttons, icon, defaultAnswer);
    return answer;
}

void ScriptedPrompt::tell(const QString& title, const QString& text, Icon icon)
{
    m_shown.append({QStringLiteral("tell"), title, text, Buttons::Ok, icon, Ok});
    take(QStringLiteral("tell"), text);
    if (m_real)
        m_real->tell(title, text, icon);
}

std::optional<QString> ScriptedPrompt::inputText(const QString& title, const QString& label, const QString& defaultText)
{
    m_shown.append({QStringLiteral("input"), title, label, Buttons::OkCancel, Icon::None, Ok});
    Q_UNUSED(defaultText);
    return take(QStringLiteral("input"), label).reply;
}

QString ScriptedPrompt::chooseFile(const QString& title, const QString& folder, const QString& filter, bool mustExist)
{
    Q_UNUSED(folder);
    Q_UNUSED(mustExist);
    m_shown.append({QStringLiteral("file"), title, filter, Buttons::OkCancel, Icon::None, Ok});
    // Title and filter are matched as one text, so a fragment may come from either: "Open" and
    // "*.db" give "Open *.db".
    return take(QStringLiteral("file"), title + QLatin1Char(' ') + filter).reply.value_or(QString());
}

QString ScriptedPrompt::chooseFolder(const QString& title, const QString& folder)
{
    Q_UNUSED(folder);
    m_shown.append({QStringLiteral("folder"), title, {}, Buttons::OkCancel, Icon::None, Ok});
    return take(QStringLiteral("folder"), title).reply.value_or(QString());
}
