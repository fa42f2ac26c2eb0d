// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MasterFiles.h"
#include "core/Session.h"
#include "platform/DurableFile.h"
#include "platform/Prompt.h"
#include "platform/SqliteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Puts a downloaded master in the place of the one in use. CopyMasterXToMdb looks for the download
// in the session's data folder through FindFileNoCase, which tries the exact name first, then
// compares the folder's files without regard to case, and returns an empty text when none matches.
// A download that is found is copied over the master, and a failed copy throws. Without a
// download, the user gets advice only if there is no master either.
QString FindFileNoCase(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (dir.exists(fileName))
        return dir.filePath(fileName);
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

void CopyMasterXToMdb(Session& session, bool announce)
{
    if (announce && session.masterMissing()) {
        session.prompt().tell(session.appTitle(),
                              QStringLiteral("'CountyHuntersMaster.mdb' \r\nwas not found \r\nAttempting to copy \r\n"
                                             "'CountyHuntersMaster.X'\r\nTo \r\n'CountyHuntersMaster.mdb'"));
    }
    const QString download = FindFileNoCase(session.dataFolder(), QLatin1String(Session::MasterDownloadFileName));
    if (!download.isEmpty()) {
        const QString master = session.masterPath();
        // Closed first, so that no connection of the session still holds the old file while it is
        // replaced.
        session.closeDatabase(master);
        // The old master stays until the new one, whole and on the disk, takes its place.
        const QString problem = DurableFile::copyOver(download, master, master + QStringLiteral(".copying"),
                                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!problem.isEmpty())
            throw SqliteError(14, problem);
        return;
    }
    // With a master present, a missing download is no error and nothing is said. This message does
    // not depend on announce.
    if (session.masterMissing()) {
        session.prompt().tell(session.appTitle(),
                              QStringLiteral("Both \r\n'CountyHuntersMaster.X' \r\nand\r\n'CountyHuntersMaster.mdb' \r\n"
                                             "do not exist\r\nSuggest that you: \r\n1 - Select 'Tools'\r\n2 - Do a backup\r\n"
                                             "3 - Do a download of 'Master'\r\n\r\n4 - Stop and restart Vurida"));
    }
}
