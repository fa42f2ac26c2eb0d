// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;

// The value checker of the entry and edit screens: a frequency against the amateur bands and
// the operation letter. It remembers (in the session, so every checker of a session shares
// it) the last frequency it refused with a message, so the same wrong value is reported once.
class clsCheckValue
{
public:
    explicit clsCheckValue(Session& session);

    // Normalises the text in place (commas and extra points out, ".0" added) and tells whether
    // it lies in an amateur band, read in MHz or, above 1000, in kHz. With blnMessage a refused
    // value shows "Invalid Frequency: " and the text, unless it has the digits of the last one
    // refused. A text that is no number is refused without a message.
    bool Frequency(QString& strFrequency, bool blnMessage);

    // True for "P", "M", "F" and "U"; anything else shows "Invalid Operation : " and the text.
    bool Operation(const QString& strOperation);

private:
    Session& m_session;
};
