// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "LoggingFixture.h"
#include "platform/ProgressReporter.h"
#include "qso/LoggingState.h"
#include "qso/QsoBookPosting.h"
#include "qso/clsQSO.h"

#include <QList>
#include <gtest/gtest.h>
#include <stdexcept>

// A book engine that writes down what the store asks of it, and can be told to fail.
class RecordingBooks : public QsoBookPosting
{
public:
    struct Post {
        qint64 qsoId;
        QString county;
    };
    void DeleteEntry(qint64 qsoId, qint64, ProgressReporter*) override
    {
        deleted << qsoId;
        if (failDelete)
            throw std::runtime_error("book engine failed");
    }
    // A delete whose rows the books make again: noted as a delete, the QSO as it stood kept; the
    // books yield to the progress panel while they repost, as the engine does.
    void RepostDeleted(const ChangedQso& qso, ProgressReporter* progress) override
    {
        removed << qso;
        DeleteEntry(qso.qsoId, qso.before.his, progress);
        if (progress)
            progress->yieldIfDue();
    }
    void PostAll(const clsQSO& qso) override { posted << Post{qso.QSOID(), qso.County()}; }

    QList<qint64> deleted;
    QList<ChangedQso> removed;
    QList<Post> posted;
    bool failDelete = false;
};

// QSOs stored through the record on the signed-in log, whose books a test's own stand-in
// replaces where it looks at them.
class QsoFixture : public LoggingFixture
{
protected:
    void SetUp() override
    {
        LoggingFixture::SetUp();
        state().setBookPosting(&m_signedInBooks);
    }
    LoggingState& state() { return LoggingState::of(session()); }
    RecordingBooks m_signedInBooks;

    // A complete record worked on 20 m SSB from my home county.
    static void fill(clsQSO& qso, const QString& call, qint64 callId, qint64 countyId, const QDate& date, const QString& time = QStringLiteral("1200"))
    {
        qso.setLogCall(call);
        qso.setCallID(callId);
        qso.setCountyIDHis(countyId);
        qso.setCountyIDMine(Ids::IaOBrien);
        qso.setLogDate(date);
        qso.setLogTime(time);
        qso.setFrequency(QStringLiteral("14.336"));
        qso.setMode(QStringLiteral("SSB"));
        qso.setSubMode(QString());
        qso.setBand(QStringLiteral("20"));
        qso.setRSTHis(QStringLiteral("59"));
        qso.setRSTMine(QStringLiteral("59"));
        qso.setOperationHis(QStringLiteral("M"));
        qso.setOperationMine(QStringLiteral("F"));
        qso.setQRP(QStringLiteral("No"));
        qso.setBigRig(QStringLiteral("No"));
    }

    // W2DEF (a big rig) in SD Oglala Lakota on 1 March 2024, made QRP and as a big rig.
    static void fillFlagged(clsQSO& qso, const QString& time = QStringLiteral("1200"))
    {
        fill(qso, QStringLiteral("W2DEF"), Ids::BobCallId, Ids::SdOglalaLakota, QDate(2024, 3, 1), time);
        qso.setQRP(QStringLiteral("Yes"));
        qso.setBigRig(QStringLiteral("Yes"));
    }

    qint64 add(const QString& call, qint64 callId, qint64 countyId, const QDate& date, const QString& time = QStringLiteral("1200"))
    {
        clsQSO qso;
        fill(qso, call, callId, countyId, date, time);
        qso.AddNew(session());
        return qso.QSOID();
    }

    qint64 rows(const QString& table, qint64 qsoId)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [QSO ID] = ?").arg(table), {qsoId}).toLongLong();
    }
};
