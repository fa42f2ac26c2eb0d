// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "BenchSupport.h"
#include "support/DataGenerator.h"

#include <QString>
#include <memory>

// The generated installation of the benchmarks (a busy user's 200,000-QSO log and a directory of
// 30,000 stations) in a scratch folder of its own, with a quiet session on it. The folder goes
// when the object does.
struct GeneratedInstallation
{
    explicit GeneratedInstallation(const QString& name);
    // The same with other generator options (a larger log).
    GeneratedInstallation(const QString& name, const DataGeneratorOptions& generated);
    ~GeneratedInstallation();
    GeneratedInstallation(const GeneratedInstallation&) = delete;
    GeneratedInstallation& operator=(const GeneratedInstallation&) = delete;

    Session& session() { return quiet->session; }

    // What sign-in leaves for the log's user (station Call ID 1 of the directory): his call
    // current, his own record, and the directory loaded into memory.
    void signIn();
    // Every book of the catalogue in the log and in [Book List], empty; the session's book
    // lists and filters read again.
    void addEveryBook();
    // The card screen's log: the "USA - CA" book holding the first QSO of each county, and a card
    // for every tenth QSO (ten QSOs a card, sent, every third card returned). The user is
    // station Call ID 1.
    void addCardsEveryTenthQso();

    QString folder;
    DataGeneratorOptions options;
    GeneratedData data;
    std::unique_ptr<BenchSupport::QuietSession> quiet;
};
