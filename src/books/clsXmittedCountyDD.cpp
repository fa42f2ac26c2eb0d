// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/clsXmittedCountyDD.h"

// Keeps running counts for one county at a time and latches each condition once it is met, until
// the county changes. For each contact the county must be set before the band, because a new
// county clears the counts. The holder test uses the station and date set last, so those must be
// set before it is asked.
bool clsXmittedCountyDD::IsMobileDiamondHolder()
{
    const bool holds = m_holds && m_holds(m_callId, m_logDate);
    if (holds)
        m_holder = true;
    return holds;
}

void clsXmittedCountyDD::setBand(const QString& band)
{
    ++m_int6Contacts;
    if (band == m_previousBand) {
        ++m_int3Contacts;
        // Bands 40, 40, 20, 40 give runs of 1, 2, 1, 1 and leave the flag unset; a third 40 in a
        // row sets it, and later band changes do not clear it.
        if (m_int3Contacts > 2) {
            m_int3Contacts = 3;
            m_threeOnBand = true;
        }
    } else {
        // A change of band starts a new run.
        m_int3Contacts = 1;
    }
    if (m_int6Contacts > 5)
        m_sixContacts = true;
    m_previousBand = band;
}

void clsXmittedCountyDD::setCountyID(qint64 countyId)
{
    if (countyId != m_previousCounty)
        ResetCountyCounters();
    m_countyId = countyId;
    m_previousCounty = countyId;
}

void clsXmittedCountyDD::ResetCountyCounters()
{
    m_previousCounty = 0;
    m_previousBand.clear();
    m_threeOnBand = false;
    m_sixContacts = false;
    m_holder = false;
    m_int3Contacts = 0;
    m_int6Contacts = 0;
}
