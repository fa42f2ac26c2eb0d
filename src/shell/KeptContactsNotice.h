// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// At sign-in, what the entry screens keep in the data folder from a program that ended with
// no one to ask: for each log, which screen holds what, and where to open it. A kept run is
// offered only when its screen is next opened under its call; without this notice a user who
// works elsewhere would never hear of it.
namespace KeptContactsNotice {

// The notice's text; empty when nothing is kept in the folder.
QString text(const QString& folder);

} // namespace KeptContactsNotice
