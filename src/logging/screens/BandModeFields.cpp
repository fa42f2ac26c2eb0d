// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/screens/BandModeFields.h"
#include "core/FieldValidation.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "logging/screens/EntryScreenFields.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "qso/colSubModes.h"

#include <QComboBox>
#include <QLineEdit>

using namespace EntryScreenFields;

BandModeFields::BandModeFields(Session& session, bool& filling)
    : m_session(session), m_filling(filling), m_band(combo("cmbBand")), m_mode(combo("cmbMode")),
      m_subModes(combo("cmbSubModes", false)), m_frequency(named(new QLineEdit, "txtFrequency"))
{
}

void BandModeFields::fillModeList(const QString& formName, const QString& select)
{
    // Clearing and filling the box changes its current item, so the flag goes up first and drops
    // only after the selection. It is set to false outright, not restored: a caller already
    // filling under the same flag must raise it again.
    m_filling = true;
    m_mode->clear();
    for (const PickItem& m : PickLists::Modes(ModeLists::of(m_session).modes.colModes().listItems(), formName, false))
        m_mode->addItem(m.text, m.data);
    selectText(m_mode, select);
    m_filling = false;
}

void BandModeFields::fillSubModeList()
{
    m_subModes->clear();
    // Each mode item carries its mode ID as data, and that ID picks the sub-modes.
    if (chosen(m_mode))
        m_subModes->addItems(PickLists::SubModes(ModeLists::of(m_session).subModes.colSubModes().listItems(),
                                                 m_mode->currentData().toLongLong()));
}

void BandModeFields::selectBandOf(const QString& frequency)
{
    // The look-up gets a copy, so the caller's text stays as it was.
    QString forBand = frequency;
    const QString band = BandFromFrequency(forBand);
    if (band.isEmpty())
        return;
    // The list spells the shortest band with a space.
    m_filling = true;
    selectText(m_band, band == QLatin1String("70CM") ? QStringLiteral("70 CM") : band);
    m_filling = false;
}

void BandModeFields::putFavouriteFrequency(const std::function<void(const QString& mode)>& changeMode)
{
    // Read before changeMode runs, so the favourite belongs to the band and mode chosen at the
    // call.
    const DefaultFrequency favourite = DefaultFrequencyFor(m_session.userSettings(), m_band->currentText(), m_mode->currentText());
    if (!favourite.known || favourite.frequency.trimmed().isEmpty())
        return;
    if (!favourite.mode.isEmpty() && favourite.mode.compare(m_mode->currentText(), Qt::CaseInsensitive) != 0)
        changeMode(favourite.mode);
    // Set last, so the favourite frequency stands whatever changeMode did to the box.
    m_frequency->setText(favourite.frequency);
}
