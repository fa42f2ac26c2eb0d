// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStringList>

class Session;

// The call each QSO of every log of the data folder names: the log's [QSO - Master] joined to the
// shared [County Hunters] by Call ID, as committed. One "<log file> QSO <id>: <call>" line a QSO,
// "(none)" where no station has its Call ID, in the order of the logs and QSO IDs.
QStringList CallsNamedByEveryLog(Session& session);
