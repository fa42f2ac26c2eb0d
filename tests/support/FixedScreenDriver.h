// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "logging/screens/frmLogEntryFixed.h"
#include "support/EntryScreenDriver.h"

// The fixed-station screen's driver.
using FixedScreenDriver = EntryScreenDriver<frmLogEntryFixed>;
