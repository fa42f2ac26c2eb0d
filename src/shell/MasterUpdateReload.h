// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Session;

// What a finished Update From Master (completed or stopped part-way) reloads so that the new
// shared rows show without a restart: the directory with its previous calls and the user's own
// record, the mode and sub-mode lists, and the award books that the awards call for. Give it to
// UpdateFromMaster::setReloadHook; it runs once per run.
void ReloadAfterMasterUpdate(Session& session);
