// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// The one check of a call sign where it enters the program (an added station, a new user's
// call): a call fits the directory's call field and holds only letters, digits and "/", with
// "*" allowed as its last character (the earlier holder of a reassigned call).
namespace CallSignCheck {

// The width of the directory's call field.
int maxLength();

// Why the call cannot be taken, or nullopt when it can. Blanks around the call do not count.
std::optional<QString> problem(const QString& call);

// A long text shortened for a message, so one bad value never floods a box.
QString shown(const QString& text);

} // namespace CallSignCheck
