// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "AwardBooksFixture.h"
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/BookTables.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "platform/RecordSet.h"

#include <QList>
#include <QPair>

// A session signed in as K1ABC (Alice) with the books a test names in its log and book list,
// QSOs stored (and posted) one by one, and a rebuild on the session.
class RebuildTest : public AwardBooksTest
{
protected:
    using Entries = QList<QPair<qint64, qint64>>;

public:
    struct Qso
    {
        const char* call = "W2DEF";
        qint64 callId = Ids::BobCallId;
        qint64 his = Ids::VaFairfax;
        qint64 mine = Ids::IaOBrien;
        QDate date = QDate(2024, 3, 1);
        const char* time = "12:00";
        const char* band = "40";
        const char* mode = "CW";
        const char* operationHis = "F";
        const char* operationMine = "F";
        bool qrp = false;
    };

protected:
    void SetUp() override
    {
        AwardBooksTest::SetUp();
        directory().own().setCurrentCall(QStringLiteral("K1ABC"));
    }

    // The books in the log and in [Book List], the book lists and filters read again.
    void useBooks(const QStringList& names)
    {
        for (const QString& name : names) {
            const BookCatalogue::Book* b = BookCatalogue::find(name);
            ASSERT_NE(b, nullptr) << name.toStdString();
            CreateBookTableOfShape(log(), b->table, b->shape);
            AddBookListRow(log(), b->name, 1);
        }
        books().setUserBooks(nullptr);
        books().filter().LoadFilters(session());
    }

    clsBook& engine() { return clsBook::of(session()); }
    clsQSO& current() { return LoggingState::of(session()).currentQSO(); }

public:
    // A QSO stored as the entry screens store it (the current QSO of the session) in the log of
    // the current call; its QSO ID.
    static qint64 storeQso(Session& session, const Qso& s)
    {
        clsQSO& q = LoggingState::of(session).currentQSO();
        q.setLogCall(QLatin1String(s.call));
        q.setCallID(s.callId);
        q.setCountyIDHis(s.his);
        q.setCountyIDMine(s.mine);
        q.setLogDate(s.date);
        q.setLogTime(QLatin1String(s.time));
        q.setFrequency(QStringLiteral("7.040"));
        q.setMode(QLatin1String(s.mode));
        q.setSubMode(QString());
        q.setBand(QLatin1String(s.band));
        q.setRSTHis(QStringLiteral("599"));
        q.setRSTMine(QStringLiteral("599"));
        q.setOperationHis(QLatin1String(s.operationHis));
        q.setOperationMine(QLatin1String(s.operationMine));
        q.setQRP(s.qrp ? QStringLiteral("Yes") : QStringLiteral("No"));
        q.setBigRig(QStringLiteral("No"));
        q.AddNew(session);
        return q.QSOID();
    }

protected:
    // Stores the QSO as the current QSO; its QSO ID.
    qint64 store(const Qso& s) { return storeQso(session(), s); }
    // Stores the QSO and posts it to the books as the entry screens do.
    qint64 post(const Qso& s)
    {
        const qint64 id = store(s);
        engine().PostAll(current(), false);
        return id;
    }

    Entries entries(const QString& book)
    {
        const BookCatalogue::Book* b = BookCatalogue::find(book);
        const QString key = b && b->kind == BookCatalogue::Kind::CallKeyed ? QStringLiteral("Call ID") : QStringLiteral("County ID");
        RecordSet rs = log().query(QStringLiteral("SELECT [%1], [QSO ID] FROM [%2] ORDER BY [%1], [QSO ID]").arg(key, b ? b->table : book));
        Entries got;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            got << qMakePair(rs.number(key), rs.number(QStringLiteral("QSO ID")));
        return got;
    }
    void fill(const QString& book, const Entries& rows)
    {
        const QString table = BookCatalogue::find(book)->table;
        log().exec(QStringLiteral("DELETE FROM [%1]").arg(table));
        for (const auto& r : rows)
            log().exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) VALUES (?, ?)").arg(table), {r.first, r.second});
    }

    BookRebuild rebuild{session()};
};
