// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "qso/LoggingState.h"
#include "qso/ModeLists.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/SqliteDatabase.h"
#include "support/SmallLogTest.h"
#include "BookSnapshot.h"

#include <QDate>

// K1ABC's log with QSOs stored through the record; the fake clock stands at 15 June 2024.
class RunsFixture : public SmallLogTest
{
protected:
    void SetUp() override
    {
        SmallLogTest::SetUp();
        clsBook::Open(session());
        ModeLists::of(session()).modes.LoadModes(session());
    }

    // Every book of the catalogue listed, tracked and empty, with the session's book lists, the
    // books' filters and their windows loaded from them.
    void listEveryBookEmpty()
    {
        BookSnapshot::ListEveryBookEmpty(db());
        BookLists::LoadSessionBookLists(session());
        AwardBookState::of(session()).filter().LoadFilters(session());
        LoadNthTimeWindows(session());
    }

    struct Qso
    {
        QString call = QStringLiteral("W2DEF");
        qint64 callId = Ids::BobCallId;
        qint64 county = Ids::VaFairfax;
        QDate date = QDate(2024, 6, 15);
        QString time = QStringLiteral("1200");
        QString band = QStringLiteral("20");
        QString mode = QStringLiteral("SSB");
        QString rstHis = QStringLiteral("59");
        QString rstMine = QStringLiteral("59");
        qint64 myCounty = Ids::IaOBrien;
    };

    qint64 add(const Qso& q)
    {
        clsQSO qso;
        qso.setLogCall(q.call);
        qso.setCallID(q.callId);
        qso.setCountyIDHis(q.county);
        qso.setCountyIDMine(q.myCounty);
        qso.setLogDate(q.date);
        qso.setLogTime(q.time);
        qso.setFrequency(QStringLiteral("14.336"));
        qso.setMode(q.mode);
        qso.setSubMode(QString());
        qso.setBand(q.band);
        qso.setRSTHis(q.rstHis);
        qso.setRSTMine(q.rstMine);
        qso.setOperationHis(QStringLiteral("M"));
        qso.setOperationMine(QStringLiteral("F"));
        qso.setQRP(QStringLiteral("No"));
        qso.setBigRig(QStringLiteral("No"));
        qso.AddNew(session());
        return qso.QSOID();
    }

    // A QSO whose his RST the log holds as Null (an import can leave it so; the store refuses it).
    qint64 addWithoutHisRst(Qso q)
    {
        const qint64 id = add(q);
        db().exec(QStringLiteral("UPDATE [QSO - Master] SET [RST - His] = NULL WHERE [QSO ID] = ?"), {id});
        return id;
    }

    colQSO& list() { return LoggingState::of(session()).qsoList(); }

    // The whole log into the session's list, newest first.
    colQSO& fullLog()
    {
        clsQSO loader;
        loader.GetFullLog(session());
        return list();
    }
};
