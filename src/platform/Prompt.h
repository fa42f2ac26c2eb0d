// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Every question and notice of the program goes through this interface, so tests answer them.
// Answers carry the classic message-box values (Yes 6, No 7) that callers keep as "last answer".
class Prompt
{
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    virtual ~Prompt() = default;

    // A box with buttons; defaultAnswer is the button that Enter presses.
    virtual Answer ask(const QString& title, const QString& text, Buttons buttons, Icon icon, Answer defaultAnswer) = 0;
    // A box with OK only.
    virtual void tell(const QString& title, const QString& text, Icon icon = Icon::None) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& title, const QString& label, const QString& defaultText = {}) = 0;
    // A file chooser; empty when cancelled. filter in Qt's "Description (*.a *.b)" form.
    virtual QString chooseFile(const QString& title, const QString& folder, const QString& filter, bool mustExist = true) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;
};
