// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class ProgressReporter;
class Session;

// The maintainer's rebuild of "CountyHuntersMaster.mdb" from the club's own source database
// "County Hunters.MDB" in the data folder, table by table. Each table is one transaction on the
// master, emptied and refilled from the source; a table that cannot be copied (missing on
// either side, a column the master lacks, a row it refuses) is left as it was and named at the
// end, and the rebuild goes on. Cancel rolls back the table at hand and stops.
class MasterRebuild
{
public:
    // A table left as it was, and why.
    struct Skipped
    {
        QString table;
        QString reason;
    };

    struct Result
    {
        // False when the source or the master could not be used: nothing was written.
        bool started = false;
        QStringList rebuilt;
        QList<Skipped> skipped;
        // The table whose rebuild was cancelled (rolled back); empty when the run went through.
        QString canceledAt;
        // The message shown at the end.
        QString message;
    };

    // listLine adds one line to the list that follows the run on the screen.
    MasterRebuild(Session& session, ProgressReporter& progress, std::function<void(const QString&)> listLine = {});

    // The tables rebuilt, in order, each under the same name in both databases.
    static QStringList Tables();
    // The source columns a table takes, in order; empty for every column the source has.
    static QStringList SourceColumns(const QString& table);

    // Rebuilds every table of Tables() and tells the user the outcome in one message.
    Result RebuildMasterTables();

private:
    enum class TableOutcome { Rebuilt, Skipped, Canceled };
    class Connections;

    TableOutcome RebuildMasterTable(Connections& db, const QString& masterName, const QString& sourceName, Result& result);
    QString endMessage(const Result& result) const;
    void line(const QString& text);

    Session& m_session;
    ProgressReporter& m_progress;
    std::function<void(const QString&)> m_listLine;
};
