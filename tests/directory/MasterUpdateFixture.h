// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Session.h"
#include "directory/UpdateFromMaster.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>
#include <memory>

// Cancels the run as soon as the panel shows the named table.
class CancelAtTable : public NullProgressReporter
{
public:
    explicit CancelAtTable(QString table) : m_table(std::move(table)) {}
    void setTask(const QString& text) override
    {
        NullProgressReporter::setTask(text);
        if (text.startsWith(m_table + QStringLiteral(" - ")))
            requestCancel();
    }

private:
    QString m_table;
};

// K1ABC signed in on the small set with the team mate W2DEF's log beside his. The master and
// the shared database start with the same stations; tests write the rows they need into either.
class MasterUpdateTest : public ::testing::Test
{
protected:
    static constexpr const char* Mate = "W2DEF";

    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installSmall();
        fixtures.createLog(QLatin1String(Mate));
        fixtures.signIn(QStringLiteral("K1ABC"));
        session().setUserCall(QStringLiteral("K1ABC"));
        session().setTeamMateCall(QLatin1String(Mate));
        master().exec(QStringLiteral("UPDATE [Versions - ZELOR Vurida] SET [Version] = '2010-01-01' WHERE [Item] = 'ZELOR Vurida - Master'"));
    }

    Session& session() { return t.session(); }
    SqliteDatabase& common() { return session().commonDb(); }
    // The session only reads the master; the tests write its rows through a connection of their own.
    SqliteDatabase& master()
    {
        if (!m_masterWriter)
            m_masterWriter = std::make_unique<SqliteDatabase>(session().masterPath());
        return *m_masterWriter;
    }
    SqliteDatabase& userLog() { return session().logDb(QStringLiteral("K1ABC")); }
    SqliteDatabase& mateLog() { return session().logDb(QLatin1String(Mate)); }

    static void station(SqliteDatabase& db, qint64 callId, const QString& call, const QVariant& lastUpdate = QStringLiteral("2009-01-01"))
    {
        db.exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name], [Date of Last Update]) VALUES (?, ?, ?, ?)"),
                {callId, call, call.toLower(), lastUpdate});
    }
    // The same station in the master and the shared database.
    void both(qint64 callId, const QString& call)
    {
        station(master(), callId, call);
        station(common(), callId, call);
    }
    void qsos(SqliteDatabase& log, const QString& call, qint64 callId, int count)
    {
        for (int i = 0; i < count; ++i)
            log.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [Date]) VALUES (?, ?, ?, 595, '2015-06-01')"),
                     {++m_qsoId, call, callId});
    }
    static qint64 count(SqliteDatabase& db, const QString& sql, const QVariantList& params = {})
    {
        return db.scalar(sql, params).toLongLong();
    }
    static qint64 qsosOf(SqliteDatabase& log, qint64 callId)
    {
        return count(log, QStringLiteral("SELECT COUNT(*) FROM main.[QSO - Master] WHERE [Call ID] = ?"), {callId});
    }

    // A run over the named list entries, all selected; the end message is accepted.
    UpdateFromMaster::Result update(const QStringList& names, ProgressReporter* reporter = nullptr)
    {
        m_entries.clear();
        for (const QString& name : names)
            m_entries.append({name, true});
        t.prompt().allowAnyTell();
        UpdateFromMaster run(session(), reporter ? *reporter : m_progress);
        return run.run(m_entries);
    }

    TestSession t;
    NullProgressReporter m_progress;
    QList<MasterTableEntry> m_entries;
    std::unique_ptr<SqliteDatabase> m_masterWriter;
    qint64 m_qsoId = 0;
};
