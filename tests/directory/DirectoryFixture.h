// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Session.h"
#include "directory/CallDisplay.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

// A signed-in session on the small data set: K1ABC's log with the shared database attached.
// Rows the tests need beyond the set are written into the shared database directly.
class DirectoryTest : public ::testing::Test
{
protected:
    // Runs first for derived fixtures too: the data set has to be installed before the sign-in,
    // and until then common() and state() have nothing for a test to work on.
    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installSmall();
        fixtures.signIn(QStringLiteral("K1ABC"));
        session().setUserCall(QStringLiteral("K1ABC"));
    }

    Session& session() { return t.session(); }
    SqliteDatabase& common() { return session().commonDb(); }
    CountyHunterDirectory& state() { return CountyHunterDirectory::of(session()); }
    colCountyHunters& directory() { return state().directory(); }

    // State and county are fixed, so these stations can't be told apart by place. The builder call
    // takes no last name, so a second statement fills it in. With an empty lastName the column
    // stays as the builder left it.
    void addStation(int callId, const QString& call, const QString& firstName, const QString& lastName = {})
    {
        FixtureBuilder::addCountyHunter(common(), callId, call, firstName, QStringLiteral("IA"), QStringLiteral("Osceola"));
        if (!lastName.isEmpty())
            common().exec(QStringLiteral("UPDATE [County Hunters] SET [Last Name] = ? WHERE [Call ID] = ?"), {lastName, callId});
    }
    // Date and text are the same for each award, so a test can vary only the station and the
    // award.
    void addAward(int callId, int awardId)
    {
        FixtureBuilder::addAward(common(), callId, awardId, QDate(2015, 1, 1), QStringLiteral("X"));
    }
    void exec(const QString& sql, const QVariantList& params = {}) { common().exec(sql, params); }

    TestSession t;
};

// The call entry, labels and check box of an entry screen, as plain values.
class FakeCallDisplay : public CallDisplay
{
public:
    Kind displayKind() const override { return kind; }
    QString txtCalls() const override { return calls; }
    // Keeps the selection along with the text and counts the call, so a test can tell a rewrite
    // with the same text from no write at all.
    void setTxtCalls(const QString& text, int selectionStart, int selectionLength) override
    {
        calls = text;
        selStart = selectionStart;
        selLength = selectionLength;
        ++callsWritten;
    }
    // The selection is dropped here. Only setTxtCalls records one.
    void setTxtPostCalls(const QString& text, int, int) override { postCalls = text; }
    QString lblNames() const override { return names; }
    void setLblNames(const QString& text) override { names = text; }
    QString lblInfo() const override { return info; }
    void setLblInfo(const QString& text) override { info = text; }
    void setCkbBigRigVisible(bool visible) override { bigRigVisible = visible; }

    Kind kind = Kind::Entry;
    QString calls;
    QString postCalls;
    // A start value that is not empty lets a test tell a label that was never set from one that
    // was cleared.
    QString names = QStringLiteral("untouched");
    QString info = QStringLiteral("untouched");
    // Starts visible so that hiding the box shows up as a change.
    bool bigRigVisible = true;
    // No real selection starts at -1, so this value means setTxtCalls has not run.
    int selStart = -1;
    int selLength = -1;
    int callsWritten = 0;
};
