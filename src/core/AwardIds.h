// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Award IDs of [Worked all Counties] that the program asks about by number: the award tests,
// the schema upgrade's award books and the sign-in.
namespace AwardIds {
constexpr int FiveStar = 42;
constexpr int MasterGold = 50;
constexpr int MasterPlatinum = 53;
constexpr int MobileDiamond = 54;
// The USA - CW series runs from 61 to 68; 69 is BINGO - Cinco, which belongs to no series of
// numbered books.
constexpr int FirstUsaCw = 61;
constexpr int LastUsaCw = 68;
constexpr int BingoCinco = 69;
constexpr int Bingo = 71;
constexpr int LastBingo = 79;
constexpr int Polaris = 1001;
constexpr int Gemini = 1002;
} // namespace AwardIds
