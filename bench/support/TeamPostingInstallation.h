// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "BenchSupport.h"
#include "support/DataGenerator.h"

#include <QString>
#include <memory>

// A busy user's generated log (200,000 QSOs, 30,000 stations, every book listed and half filled)
// signed in with a team mate whose log is as big, ready for an entry screen's Post To Log:
// stations 3 and 4 of the directory are the two calls worked.
struct TeamPostingInstallation
{
    explicit TeamPostingInstallation(const QString& scratchName);
    // Signs out and removes the scratch folder.
    ~TeamPostingInstallation();

    Session& session() { return quiet->session; }

    QString folder;
    DataGeneratorOptions options;
    GeneratedData data;
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    QString mateCall;
    QString firstCall;
    QString secondCall;
};
