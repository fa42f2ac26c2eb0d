// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>

// The fixed days on which the books' rules turn, each written here once. Posting, every repost,
// every rebuild, the needs and the reports take them from here, so no two of them can disagree.
namespace BookDates {

// Self credit for my own county counts only in QSOs after this day.
inline const QDate LastDayWithoutSelfCredit(2017, 2, 15);
// USA - SSB counts QSOs after this day.
inline const QDate LastDayBeforeSsb(2015, 2, 5);
// USA - No Star counts QSOs from this day on, the day itself included.
inline const QDate FirstNoStarDay(2010, 1, 1);
// Star XX counts QSOs from this day on.
inline const QDate FirstStarXXDay(2011, 7, 9);
// BINGO - Cinco and Double Diamond count QSOs from this day on.
inline const QDate FirstCincoDay(2015, 9, 15);
inline const QDate FirstDoubleDiamondDay = FirstCincoDay;
// Mobile Diamond counts QSOs from this day on.
inline const QDate FirstMobileDiamondDay(2010, 9, 15);
// Master Gold counts QSOs from this day on.
inline const QDate FirstMasterGoldDay(1994, 6, 1);
// Master Platinum counts QSOs from this day on; its award window opens the day before.
inline const QDate FirstMasterPlatinumDay(2003, 2, 13);
inline const QDate MasterPlatinumWindowStart = FirstMasterPlatinumDay.addDays(-1);
// The start of a window that has no first day of its own.
inline const QDate FirstDay(1900, 1, 1);

// A day as the log stores it, for a bound value or a comparison with a stored day's text.
inline QString Text(const QDate& day)
{
    return day.toString(Qt::ISODate);
}

} // namespace BookDates
