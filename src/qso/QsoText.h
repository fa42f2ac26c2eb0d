// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// The one rule by which the books compare a QSO's texts (band, mode, operation, call, book and
// award names): blanks off both ends, ASCII letters in either case and every other character only
// as itself, exactly as the books' queries compare with trim() and COLLATE NOCASE. Posting, every
// repost and every rebuild ask it, so a stored text counts alike however a book is made.
namespace QsoText {

// The two texts are one text under the rule.
bool same(QStringView a, QStringView b);
// The same against a Latin-1 text, compared where it is: the books ask it for every QSO.
bool same(QStringView a, QLatin1StringView b);

// The key a text is grouped under: blanks off both ends, ASCII letters in upper case.
QString key(const QString& text);

// The same key worked out by a query of the column (SQLite's upper() folds ASCII letters only);
// a missing text is empty.
QString keySql(const QString& column);

// The text holds `part` (given in capitals) with ASCII letters in either case.
bool holds(const QString& text, QLatin1StringView part);

// A mode as the book lists show it: one holding "PSK" is "PSK", one holding "MFSK" is "MFSK".
QString shownMode(const QString& mode);

} // namespace QsoText
