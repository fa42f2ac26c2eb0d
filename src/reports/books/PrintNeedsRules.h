// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class Session;

// What the Print Needs screen lists and decides, without its widgets.
namespace PrintNeedsRules {

inline const QString XmittedCounties = QStringLiteral("Xmitted Counties");
inline const QString XmittedRas = QStringLiteral("Xmitted Counties - RAS");
inline constexpr int MaxSelections = 10;
inline const QString TooManyMessage = QStringLiteral("You are limited to 10 selections!");

// After a book's name in the list: the needs report does not know the book, which cannot be picked.
inline const QString UnknownMark = QStringLiteral(">");

// The tracked books by name (not "Special"; a book the needs report does not know marked with
// UnknownMark), then "Xmitted Counties" whether tracked or not, and in Test Mode
// "Xmitted Counties - RAS" after it.
QStringList BookList(Session& session);
// A book marked as one the needs report does not know.
bool Unpickable(const QString& listed);
// "ALL", then every state ID of [States] by ID ("DX" and "XX" too).
QStringList StateList(Session& session);
// Books whose needs have no column of their own in the multi-book report, and books not kept
// county by county.
bool RefusedInMultiselect(const QString& book);
// The book's table holds its credits county by county ([County ID]): what the multi-book report
// reads. Not so for the transmitted-county books of QSOs, the award-holder books and RAS.
bool KeptByCounty(const QString& book);
QString MultiselectMessage(const QString& book);
// A book whose needs are award holders: no state or filter options.
bool HidesOptions(const QString& book);

} // namespace PrintNeedsRules
