// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// A web server's address as the user keeps it in the settings, made ready to put a page after:
// trimmed, "http://" put before one that names no scheme, no trailing "/"; empty stays empty.
QString TidyWebAddress(const QString& address);
