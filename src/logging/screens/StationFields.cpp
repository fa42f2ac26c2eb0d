// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/screens/StationFields.h"
#include "core/PickLists.h"
#include "logging/screens/EntryScreenFields.h"

#include <QComboBox>

using namespace EntryScreenFields;

// Builds one station's four combos and refills them from the pick lists, each county list from the
// choice above it: state, then county, then county line. The two county fills raise the screen's
// shared filling flag and leave it false, so a caller that needs it raised must set it again
// afterwards.
StationFields::StationFields(Session& session, bool& filling, const QString& prefix, bool operationTyped)
    : m_state(combo(qPrintable(prefix + QLatin1String("State")))),
      m_county(combo(qPrintable(prefix + QLatin1String("County")))),
      m_countyLine(combo(qPrintable(prefix + QLatin1String("CountyLine")))),
      m_operation(combo(qPrintable(prefix + QLatin1String("Operation")), operationTyped)), m_session(session), m_filling(filling)
{
}

void StationFields::fillCounties(int nameLength, const QString& selectCounty)
{
    m_filling = true;
    m_county->clear();
    int selected = -1;
    for (const CountyListItem& c : PickLists::Counties(m_session, m_state->currentText(), nameLength)) {
        // Compares the full county name, not the shown text, which nameLength may shorten. The
        // first match wins, and count() is its index because the item is added just after.
        if (!selectCounty.isEmpty() && selected < 0 && c.county.compare(selectCounty, Qt::CaseInsensitive) == 0)
            selected = m_county->count();
        m_county->addItem(c.text, c.countyId);
    }
    m_county->setCurrentIndex(selected);
    m_filling = false;
}

void StationFields::fillCountyLines(int nameLength)
{
    m_filling = true;
    m_countyLine->clear();
    if (chosen(m_county))
        for (const CountyListItem& c : PickLists::CountyLines(m_session, m_county->currentData().toLongLong(), nameLength))
            m_countyLine->addItem(c.text, c.countyId);
    // Adding to an empty combo selects its first entry, which this undoes.
    m_countyLine->setCurrentIndex(-1);
    m_filling = false;
}

void StationFields::fillOperations(const QString& select)
{
    m_operation->addItems(PickLists::Operations(m_operation->objectName()));
    selectText(m_operation, select);
}
