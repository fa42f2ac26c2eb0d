// SPDX-License-Identifier: GPL-3.0-or-later
#include "KilledFolderChecks.h"
#include "CrashOperations.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SettingsStore.h"
#include "platform/SqliteDatabase.h"
#include "shell/StartupContext.h"
#include "shell/StartupHooks.h"
#include "shell/StartupSequence.h"
#include "shell/StartupSteps.h"
#include "support/FakeClock.h"

#include <QDir>
#include <exception>

namespace KilledFolderChecks {

namespace {

// Answers every question with its default and keeps every box shown: a clean sign-in shows
// none, whatever its icon (the error reporter's boxes have none, or the information icon).
class RecordingPrompt : public Prompt
{
public:
    QStringList complaints;

    Answer ask(const QString& title, const QString& text, Buttons, Icon, Answer defaultAnswer) override
    {
        complaints << title + QStringLiteral(": ") + text;
        return defaultAnswer;
    }
    void tell(const QString& title, const QString& text, Icon) override { complaints << title + QStringLiteral(": ") + text; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString chooseFile(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

const QString kQsos = QStringLiteral("[QSO - Master]");

qint64 count(SqliteDatabase& db, const QString& sql) { return db.scalar(sql).toLongLong(); }

// Rows of the table whose column names a QSO the log does not hold.
qint64 orphans(SqliteDatabase& db, const QString& table, const QString& column)
{
    return count(db, QStringLiteral("SELECT COUNT(*) FROM main.%1 WHERE %2 > 0 AND %2 NOT IN (SELECT [QSO ID] FROM main.%3)")
                         .arg(SqliteDatabase::quoteIdentifier(table), SqliteDatabase::quoteIdentifier(column), kQsos));
}

} // namespace

QStringList integrityProblems(const QString& folder)
{
    QStringList problems;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
        try {
            SqliteDatabase db(dir.filePath(file));
            const QString verdict = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
            if (verdict != QLatin1String("ok"))
                problems << file + QStringLiteral(": ") + verdict;
        } catch (const std::exception& e) {
            problems << file + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return problems;
}

QMap<QString, qint64> disagreements(const QString& folder)
{
    QMap<QString, qint64> found;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("County Hunter - *.mdb")}, QDir::Files, QDir::Name)) {
        SqliteDatabase db(dir.filePath(file));
        db.attach(dir.filePath(QLatin1String(Session::CommonFileName)), QLatin1String(Session::CommonSchema));
        const auto add = [&](const QString& what, qint64 rows) { found[file + QStringLiteral(": ") + what] += rows; };
        if (!db.tableExists(QStringLiteral("QSO - Master"))) {
            // A log, or a backup of one, that holds no QSO table.
            add(QStringLiteral("no QSO table"), 1);
            continue;
        }

        add(QStringLiteral("QSO IDs given twice"), count(db, QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT [QSO ID]) FROM %1").arg(kQsos)));
        add(QStringLiteral("QSOs of stations missing from the directory"),
            count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [Call ID] > 0 AND [Call ID] NOT IN (SELECT [Call ID] FROM common.[County Hunters])").arg(kQsos)));
        for (const char* flag : {"QSO - Big Rig", "QSO - QRP", "QSO - Contest"})
            add(QStringLiteral("flags of missing QSOs"), orphans(db, QLatin1String(flag), QStringLiteral("QSO ID")));
        add(QStringLiteral("problems of missing QSOs"), orphans(db, QStringLiteral("QSO - Problems"), QStringLiteral("QSO ID")));
        if (db.tableExists(QStringLiteral("MRC - Data")))
            add(QStringLiteral("cards of missing QSOs"), orphans(db, QStringLiteral("MRC - Data"), QStringLiteral("QSO ID")));
        for (const QString& table : db.tableNames()) {
            if (!table.startsWith(QLatin1String("Book - ")))
                continue;
            for (const QString& column : db.columnNames(table)) {
                if (column.contains(QLatin1String("QSO ID"), Qt::CaseInsensitive))
                    add(QStringLiteral("book credits of missing QSOs"), orphans(db, table, column));
            }
        }
    }
    return found;
}

Recovery recoverAsSignInDoes(const QString& folder)
{
    try {
        // The settings file the operations' child used, so the books see the same filters.
        SettingsStore settings(QDir(folder).filePath(QStringLiteral("settings.ini")));
        RecordingPrompt prompt;
        FakeClock clock;
        Session session(settings, prompt, clock);
        session.setDataFolder(folder);
        CrashOperations::signIn(session);
        const TeamPostingRecovery::Figures figures = StartupSteps::RecoverTeamPostings(session);
        session.closeAll();
        return {prompt.complaints.join(QStringLiteral(" | ")), figures.kept + figures.undone + figures.marksCleared};
    } catch (const std::exception& e) {
        return {QStringLiteral("the recovery threw: ") + QString::fromUtf8(e.what()), 0};
    }
}

QString signInProblem(const QString& folder, const QString& call)
{
    try {
        SettingsStore settings(QDir(folder).filePath(QStringLiteral("sign-in.ini")));
        RecordingPrompt prompt;
        FakeClock clock;
        Session session(settings, prompt, clock);
        session.setDataFolder(folder);
        StartupHooks hooks;
        bool menuOpened = false;
        hooks.pause = [](int) {};
        hooks.openMainMenu = [&menuOpened] { menuOpened = true; };
        StartupContext ctx(session, hooks);
        ctx.call = call;
        StartupSequence sequence;
        const bool completed = sequence.run(ctx) == StartupSequence::Outcome::Completed;
        if (!prompt.complaints.isEmpty())
            return prompt.complaints.join(QStringLiteral(" | "));
        if (!completed || !menuOpened)
            return QStringLiteral("the sign-in did not reach the main menu");
        return {};
    } catch (const std::exception& e) {
        return QStringLiteral("the sign-in threw: ") + QString::fromUtf8(e.what());
    }
}

} // namespace KilledFolderChecks
