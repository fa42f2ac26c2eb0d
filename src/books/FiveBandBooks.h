// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Session;

// What posting and rebuilding the 5 Band and 5 Mode books share: which slot a band or a mode
// takes.
namespace FiveBandBooks {

// The current call's five preference bands, trimmed: the team mate's while posting for him.
QStringList PreferenceBands(Session& session);

// Slot 1 to 5 of the first preference band equal to the band (ignoring case and blanks); 0 when
// none. With fold75, a 75 m band counts as 80 m.
int PreferenceSlot(const QStringList& bands, const QString& band, bool fold75 = false);

// The slot a QSO in the mode takes among the county's five mode slots (the modes of their QSOs,
// nullopt when empty): the first empty slot when no slot before it holds a mode text that
// contains the mode; 0 when none. "PSK" meets a "PSK31" slot, "PSK31" does not meet "PSK".
int FreeModeSlot(const QList<std::optional<QString>>& cells, const QString& mode);

} // namespace FiveBandBooks
