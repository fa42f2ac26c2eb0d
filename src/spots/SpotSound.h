// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;
class SoundPlayer;
class SpotOptionMenus;

// The spots' alert sounds: "New" for a needed new spot, "Cannot Parse" for a place that could
// not be read. The files live in the data folder; a missing file is told once per session.
namespace SpotSound {

inline const QString New = QStringLiteral("New");
inline const QString CannotParse = QStringLiteral("Cannot Parse");
inline const QString NewFileName = QStringLiteral("Vurida - Spots.wav");
inline const QString CannotParseFileName = QStringLiteral("Cannot Parse.wav");

// The text of the missing-file warning for the data folder.
QString MissingFilesText(const QString& dataFolder);

// Plays the kind's file and waits for its end. Unless ignoreFilter, a mode of "SSB", "CW" or
// "Digital" whose entry in the Spots > Modes menu is unchecked plays nothing; any other mode
// text passes. A kind without a file, or a file that is missing, warns once instead.
void PlaySpotSound(Session& session, SoundPlayer& player, const SpotOptionMenus& menus, const QString& kind,
                   const QString& mode, bool ignoreFilter);

} // namespace SpotSound
