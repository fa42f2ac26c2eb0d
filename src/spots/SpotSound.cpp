// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotSound.h"

#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/SoundPlayer.h"
#include "spots/SpotOptionMenus.h"
#include "spots/SpotsState.h"

#include <QDir>
#include <QFileInfo>

namespace SpotSound {

// Plays the wave file that belongs to an alert kind, or explains once which files are absent. A
// call passes the mode filter first, then the file lookup in the data folder, and only then the
// warning, whose shown flag lives in the session's SpotsState and is shared by both kinds.
QString MissingFilesText(const QString& dataFolder)
{
    return QStringList{QStringLiteral("To play sound alerts, the files"),
                       QString(),
                       QStringLiteral("'") + NewFileName + QStringLiteral("'"),
                       QStringLiteral("and"),
                       QStringLiteral("'") + CannotParseFileName + QStringLiteral("'"),
                       QString(),
                       QStringLiteral("must be in your database folder:"),
                       QString(),
                       QDir::toNativeSeparators(dataFolder)}
        .join(QStringLiteral("\r\n"));
}

void PlaySpotSound(Session& session, SoundPlayer& player, const SpotOptionMenus& menus, const QString& kind,
                   const QString& mode, bool ignoreFilter)
{
    if (!ignoreFilter) {
        // Entries 1 to 3 of the modes menu: SSB, CW, Digital.
        for (int i = 1; i < SpotOptionMenus::ModeItemCount; ++i) {
            // The return comes before the file lookup, so a filtered mode also raises no
            // missing-file warning. With CW unchecked, "cw" stops here, while "FT8" matches no
            // caption and goes on.
            const SpotOptionMenus::Item& entry = menus.modes()[i];
            if (mode.compare(entry.caption, Qt::CaseInsensitive) == 0 && !entry.checked)
                return;
        }
    }
    QString fileName;
    if (kind == New)
        fileName = NewFileName;
    else if (kind == CannotParse)
        fileName = CannotParseFileName;
    const QString path = QDir(session.dataFolder()).filePath(fileName);
    // For an unknown kind the name is empty and the path is only the folder, hence the test on the
    // name.
    if (!fileName.isEmpty() && QFileInfo(path).isFile()) {
        player.play(path);
        return;
    }
    SpotsState& state = SpotsState::of(session);
    if (state.soundWarningShown())
        return;
    // Set before the message, so an alert raised while it is open would find the flag already set.
    state.setSoundWarningShown();
    session.prompt().tell(session.appTitle(), MissingFilesText(session.dataFolder()), Prompt::Icon::Exclamation);
}

} // namespace SpotSound
