// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

class Session;

// The minute of the last sign-in, kept in the log ([Date Stamp]) and, per Call ID, in the shared
// database ([Date Stamp - Common]). A log or shared database restored or copied without the
// other no longer matches, which the check tells the user before anything is posted.

// Compares the stamps of the current call's log and of the user's Call ID in the shared
// database. Makes a missing stamp table with the row of now (the shared one with a row for the
// user and, when given, for the team mate). A log stamped for the first time while the shared
// stamps already exist is not compared on that run (last answer Yes). A Call ID below 1 (a call
// the directory does not hold yet) gets no shared row, so such a log is never compared. Different stamps ask
// whether to go on (without asking while the link failed); false when the user answers No, and
// both stamps stay as they were. Otherwise both stamps become now and the answer is true.
bool CheckDateStamps(Session& session, qint64 userCallId, std::optional<qint64> teamMateCallId = {});

// "d Days h hours m minutes" between the two moments, in either order.
QString DateStampDifference(const QDateTime& a, const QDateTime& b);

// The question shown for differing stamps.
QString DateStampQuestion(const QString& call, const QString& logStamp, const QString& commonStamp, const QString& difference);
