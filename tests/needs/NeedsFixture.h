// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/clsBook.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/NeedBank.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

// Signed in as K1ABC on the small data set (nine counties below 4000, plus County ID 0), with
// the session's needs engine set up for him; the tests write book rows and QSOs by hand.
class NeedsTest : public ::testing::Test
{
protected:
    using Ids = FixtureBuilder::Ids;
    static constexpr const char* Me = "K1ABC";
    static constexpr const char* Mate = "W2DEF";

    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installSmall();
        fixtures.signIn(QLatin1String(Me));
        session().setUserCall(QLatin1String(Me));
        session().setCurrentCallId(Ids::AliceCallId);
        own().setCurrentCall(QLatin1String(Me));
        own().setCallID(Ids::AliceCallId);
        clsBook::Open(session());
        engine().setMyCall(QLatin1String(Me));
        // Every book table the catalogue knows, empty (the template log lacks some).
        for (const BookCatalogue::Book& book : BookCatalogue::all())
            CreateBookTableOfShape(log(), book.table, book.shape);
    }

    // W2DEF becomes the team mate, with a log of his own.
    void giveTeamMate()
    {
        FixtureBuilder(t).createLog(QLatin1String(Mate));
        for (const BookCatalogue::Book& book : BookCatalogue::all())
            CreateBookTableOfShape(mateLog(), book.table, book.shape);
        own().setTeamMateCall(QLatin1String(Mate));
        own().setTeamMateID(Ids::BobCallId);
        session().setTeamMateCall(QLatin1String(Mate));
        engine().setCallTM(QLatin1String(Mate));
    }

    static QList<qint64> allCounties()
    {
        return {Ids::AkFirst, Ids::FlMiamiDade, Ids::IaOBrien, Ids::IaOsceola, Ids::MdMontgomery, Ids::MdPrinceGeorges,
                Ids::SdOglalaLakota, Ids::VaArlington, Ids::VaFairfax};
    }

    // Credits the counties in a single-entry book (the book's catalogue table) of the log.
    void credit(const QString& book, const QList<qint64>& counties, SqliteDatabase* in = nullptr)
    {
        const QString table = SchemaNames::QuoteTableName(BookCatalogue::TableOf(book));
        for (qint64 county : counties)
            (in ? *in : log()).exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) VALUES (?, ?)").arg(table), {county, 1000 + county});
    }
    // Writes the county's row of a slot book: slot n holds ids[n - 1] (0 leaves it empty).
    void fillSlots(const QString& book, qint64 county, const QList<qint64>& ids)
    {
        const BookCatalogue::Book* b = BookCatalogue::find(book);
        ASSERT_NE(b, nullptr) << book.toStdString();
        const QString table = SchemaNames::QuoteTableName(b->table);
        log().exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table), {county});
        log().exec(QStringLiteral("INSERT INTO %1 ([County ID]) VALUES (?)").arg(table), {county});
        for (int n = 1; n <= ids.size(); ++n) {
            if (ids[n - 1] != 0)
                log().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE [County ID] = ?").arg(table, SchemaNames::QuoteColumnName(b->slotColumn(n))),
                           {ids[n - 1], county});
        }
    }
    // A bare QSO row with the worked call and mode, for the texts that name them.
    void addQso(qint64 id, const QString& call, const QString& mode = QStringLiteral("CW"))
    {
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Mode], [Band], [County ID]) VALUES (?, ?, ?, '20', ?)"),
                   {id, call, mode, Ids::IaOBrien});
    }
    // Leaves exactly these books tracked, with these sort codes.
    void trackOnly(const QList<QPair<QString, int>>& books, SqliteDatabase* in = nullptr)
    {
        SqliteDatabase& db = in ? *in : log();
        db.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
        for (const auto& [name, code] : books) {
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ?"), {name}).toInt() == 0)
                db.exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, ?)"), {name, code});
            else
                db.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1, [Sort Code] = ? WHERE [Book Name] = ?"), {code, name});
        }
    }

    // The County IDs a book's collection needs (the placeholder left out), in loading order.
    static QList<qint64> needed(const colBookNeeds& needs)
    {
        QList<qint64> ids;
        for (const auto& need : needs) {
            if (need.CountyID > 0)
                ids << need.CountyID;
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    colBookNeeds& mine(const QString& book) { return *NeedsState::of(session()).userBank().needsOf(book); }
    colBookNeeds& mates(const QString& book) { return *NeedsState::of(session()).teamMateBank().needsOf(book); }
    QStringList myNeededBooks() { return NeedsState::of(session()).userBank().neededBooks().names(); }
    QStringList matesNeededBooks() { return NeedsState::of(session()).teamMateBank().neededBooks().names(); }

    Session& session() { return t.session(); }
    SqliteDatabase& log() { return session().logDb(); }
    SqliteDatabase& common() { return session().commonDb(); }
    SqliteDatabase& mateLog() { return session().logDb(QLatin1String(Mate)); }
    clsCountyHunter& own() { return CountyHunterDirectory::of(session()).own(); }
    AwardBookState& books() { return AwardBookState::of(session()); }
    NeedsEngine& engine() { return NeedsState::of(session()).engine(); }

    TestSession t;
};
