// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;

// Puts the downloaded master ("CountyHuntersMaster.x") in place of "CountyHuntersMaster.mdb"
// without asking. With announce set and the master found missing, says what it is doing; tells
// the user when neither file exists. Throws when the copy itself fails.
void CopyMasterXToMdb(Session& session, bool announce);

// The file in folder whose name equals fileName without regard to case; empty when none.
QString FindFileNoCase(const QString& folder, const QString& fileName);
