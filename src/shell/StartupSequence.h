// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct StartupContext;

// Sign-in after a call is chosen, as an ordered list of named steps: lock the data folder,
// check the log and the shared database, link the shared tables, load the directory, bring the
// databases up to date, read settings, lists, books and needs, then open the main menu. A step
// returns false when the program is to end (the folder in use by another copy, a damaged file,
// a failed link or a date-stamp question answered No); the sequence then stops and reports it.
// When the user goes on without the shared database, the steps that need its tables are
// skipped. Each step's running time is kept.
class StartupSequence
{
public:
    using StepFunction = std::function<bool(StartupContext&)>;
    struct Step
    {
        QString name;
        StepFunction run;
    };
    struct Timing
    {
        QString name;
        qint64 elapsedNs = 0;
    };
    enum class Outcome { Completed, EndProgram };

    // The pause that keeps the loading lines readable before the main menu opens.
    static constexpr int PauseMilliseconds = 3000;
    // The heap room in huge pages a sign-in starts with: what the directory, the needs of every
    // tracked book and the database pages read for them fill of a large log.
    static constexpr std::size_t HeapRoom = std::size_t(48) << 20;

    StartupSequence();

    QStringList stepNames() const;
    // Puts another function in place of a named step; false when no step has that name.
    bool replaceStep(const QString& name, StepFunction run);

    Outcome run(StartupContext& ctx);

    // The steps of the last run in order, with their running times.
    const QList<Timing>& timings() const { return m_timings; }

private:
    QList<Step> m_steps;
    QList<Timing> m_timings;
};
