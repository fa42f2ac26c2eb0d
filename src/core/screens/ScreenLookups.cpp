// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/screens/ScreenLookups.h"
#include "core/CommonValues.h"
#include "core/FieldValidation.h"
#include "core/PickLists.h"
#include "core/ScopedEventSuppression.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ListFillerHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace {

// Puts looked-up values into a screen's controls: a band for a frequency, a favourite frequency
// for a band and mode, and the counties for a city. The look-ups return plain values, and the
// functions here write them to the widgets, setting existing combos to a text through
// setComboText. Queued events run last, once the controls hold their new values.
QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// Sets a combo to a text: the entry equal to it, else the entry equal to it without blanks
// ("70CM" finds "70 CM"), else the typed text of an editable combo. A list-only combo without
// such an entry keeps its selection.
void setComboText(QComboBox* combo, const QString& text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // Runs only after the whole list has failed the exact comparison, so an exact entry wins even
    // when a blank-free match stands before it.
    for (int i = 0; i < combo->count(); ++i) {
        if (withoutBlanks(combo->itemText(i)).compare(withoutBlanks(text), Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace

void SetBandFromFrequency(QString& frequency, QComboBox* band)
{
    const QString found = BandFromFrequency(frequency);
    if (!found.isEmpty())
        setComboText(band, found);
    ListFillerHelpers::LetPendingEventsRun();
}

void SetDefaultFrequency(Session& session, QComboBox* band, QComboBox* mode, QLineEdit* frequency)
{
    const DefaultFrequency choice = DefaultFrequencyFor(session.userSettings(), band->currentText(), mode->currentText());
    if (choice.known) {
        frequency->setText(choice.frequency);
        if (!choice.mode.isEmpty())
            setComboText(mode, choice.mode);
    }
    // Done even when no favourite is known, so the text already in the box is selected then.
    frequency->selectAll();
    ListFillerHelpers::LetPendingEventsRun();
}

void LoadIndependentCityCounties(Session& session, QWidget* screen, qint64 cityId)
{
    auto* county = screen->findChild<QComboBox*>(QStringLiteral("cmbHisCounty"));
    auto* state = screen->findChild<QComboBox*>(QStringLiteral("cmbHisState"));
    if (!county)
        return;
    const QList<CountyListItem> items = PickLists::IndependentCityCounties(session, cityId);
    // Lives until the function returns, so suppression also covers the queued events run at the
    // end.
    ScopedEventSuppression suppressed(session);
    county->clear();
    for (const CountyListItem& item : items)
        county->addItem(item.text, QVariant(qlonglong(item.countyId)));
    // Leaves before the flag is raised, so independentCityList keeps its former value for a city
    // without counties.
    if (items.isEmpty())
        return;
    county->setCurrentIndex(0);
    if (state)
        setComboText(state, items.first().state);
    session.commonValues().independentCityList = true;
    ListFillerHelpers::LetPendingEventsRun();
}
