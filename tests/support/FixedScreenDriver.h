#pragma once
#include "logging/screens/frmLogEntryFixed.h"
#include "support/EntryScreenDriver.h"

// The fixed-station screen's driver.
using FixedScreenDriver = EntryScreenDriver<frmLogEntryFixed>;
