// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class Session;

// What the schema upgrade asks of the county hunter directory, which lives above this layer.
struct SchemaUpgradeServices
{
    // Whether the station of the Call ID held the award (its [Award ID]) on the date.
    std::function<bool(qint64 callId, int awardId, const QDate& date)> holdsAward;
    // The Call ID of a call as the directory resolves it; -1 when the call is unknown.
    std::function<qint64(const QString& call)> callIdOf;
    // Lets the event loop run between steps (the sign-in screen repaints); may be empty.
    std::function<void()> yieldToEvents;
    // The data fixes that read every QSO run only when the log is due its full check (a new
    // version of the program, or the log was not closed cleanly since).
    bool dataFixesDue = true;
};

// Brings the current call's log and the shared database attached to it up to the program's
// schema: a fixed list of steps, each of which makes a table, field, index or row only when it
// is missing, changes a column only when its declared shape is wrong, or runs a data fix that
// matches nothing once done, so it runs at every sign-in and a second run changes nothing. Each
// step is one transaction. A few steps depend on the current call, on the awards its Call ID
// holds, and on the revision of the program that last ran for the call.
//
// A failing step ends the upgrade with the steps before it done and throws to the caller,
// except the steps whose failures are harmless (old constraints, the unnamed book, the dropped
// award books, the master's extra fields), which go on, and the award names, which report their
// own failure and go on. When the log has no shared database attached (the link failed and the
// user chose to go on) nothing is upgraded: the log catches up at its next sign-in.
void UpgradeDatabases(Session& session, const SchemaUpgradeServices& services);

// The maintainer's DXCC tables in the log and the shared database.
void CreateDXCCTables(Session& session);
// The net-control tables of the two net-control calls' logs.
void CreateNetControlTables(Session& session);

namespace SchemaUpgrade {
// The calls with tables of their own, compared without regard to case.
constexpr const char* MaintainerCall = "BRENVIK";
const QStringList& netControlCalls();
// The text of the box that step "award names" shows when the master cannot be read.
QString awardNamesFailureText();
// That step: the shared award names become the master's, with ownNames (Award ID, Award Name)
// kept whether the master has them or not. A master that is missing, cannot be read, holds a
// name that does not fit or more names than it can rightly hold is told once, and the names
// there were stay.
void CopyAwardNames(Session& session, const QList<QVariantList>& ownNames = {});
} // namespace SchemaUpgrade
