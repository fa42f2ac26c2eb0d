// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Prompt.h"

// A prompt for runs nobody watches (benchmarks, the crash runs' child): every question gets its
// default button, every input or file chooser is cancelled, every notice goes unseen.
class SilentPrompt : public Prompt
{
public:
    Answer ask(const QString&, const QString&, Buttons, Icon, Answer defaultAnswer) override { return defaultAnswer; }
    void tell(const QString&, const QString&, Icon) override {}
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString chooseFile(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};
