// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/NullProgressReporter.h"

#include <QString>

// Cancels once the import reaches the given phase (0: never).
class CancelAtPhase : public NullProgressReporter
{
public:
    explicit CancelAtPhase(int phase) : m_phase(phase) {}
    void setTaskCaption(const QString& text) override
    {
        NullProgressReporter::setTaskCaption(text);
        if (text == QStringLiteral("Phase %1 of 10:").arg(m_phase))
            requestCancel();
    }

private:
    int m_phase;
};
