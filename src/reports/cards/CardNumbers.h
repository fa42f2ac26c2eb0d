// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;

// Card numbers: MRC cards are numbered 1 to 100000, QSL cards from 100001.
namespace CardNumbers {
constexpr qint64 LastMRC = 100000;
constexpr qint64 FirstQSL = 100001;

// "MRC" for a number up to 100000, else "QSL".
QString KindOf(qint64 number);
} // namespace CardNumbers

// The next card number of the kind ("MRC" or "QSL", without regard to case): one above the
// largest number of that kind in [MRC - Data] and [MRC - Status] together, so a card that is only
// a status row keeps its number; 1 or 100001 when there is none. Throws std::runtime_error with
// the user's message when no MRC number is left, and std::invalid_argument for another kind.
qint64 GetNextMRCNumber(Session& session, const QString& kind);
