// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/screens/clsPopulateCombo.h"
#include "core/CommonValues.h"
#include "core/ScopedEventSuppression.h"
#include "core/Session.h"
#include "core/screens/ListFillerHelpers.h"

#include <QComboBox>

using ListFillerHelpers::LetPendingEventsRun;
using ListFillerHelpers::SelectEntry;

namespace {

// Fills combos with lists from PickLists and then selects the entry that fits the caller's value.
// Most fillers do both inside a block that holds a ScopedEventSuppression, and let queued events
// run only after the block has closed, so those events meet a finished list with this suppression
// over. The session supplies the data, the suppression and, for counties, the shared commonValues.
// Where SelectEntry finds no match, nothing is selected unless the filler falls back to the first
// entry.
const QString NoEntry = QStringLiteral("XXXXXX");

void fill(QComboBox* combo, const QStringList& entries)
{
    combo->clear();
    combo->addItems(entries);
}

void fill(QComboBox* combo, const QList<PickItem>& items)
{
    combo->clear();
    for (const PickItem& item : items)
        combo->addItem(item.text, item.data);
}

// Carries the county ID as item data. Entries go in list order into an emptied combo, so a combo
// position is also a position in items, which County depends on.
void fill(QComboBox* combo, const QList<CountyListItem>& items)
{
    combo->clear();
    for (const CountyListItem& item : items)
        combo->addItem(item.text, QVariant(qlonglong(item.countyId)));
}

bool isAll(const QString& text)
{
    return text.trimmed().compare(QStringLiteral("All"), Qt::CaseInsensitive) == 0;
}

} // namespace

clsPopulateCombo::clsPopulateCombo(Session& session)
    : m_session(session)
{
}

void clsPopulateCombo::SelectedBooks(QComboBox* Combo, const QList<BookListItem>& selectedBooks)
{
    fill(Combo, PickLists::SelectedBooks(selectedBooks));
}

void clsPopulateCombo::AllBooks(QComboBox* Combo, bool NthTimeOnly, const QList<BookListItem>& books,
                                const QString& currentUsaCaTable)
{
    const QStringList names = PickLists::AllBooks(books, NthTimeOnly);
    fill(Combo, names);
    // An empty list gives -1; otherwise the first book stays selected when no name matches the
    // current table.
    int selected = names.isEmpty() ? -1 : 0;
    for (int i = 0; i < names.size(); ++i) {
        // The table name carries a prefix that the list entries lack: an entry "General" matches
        // the table "Book - General", whatever the case.
        if ((QStringLiteral("Book - ") + names.at(i)).compare(currentUsaCaTable, Qt::CaseInsensitive) == 0) {
            selected = i;
            break;
        }
    }
    Combo->setCurrentIndex(selected);
    Combo->setVisible(true);
    LetPendingEventsRun();
}

void clsPopulateCombo::Countries(QComboBox* Combo, const QString&)
{
    fill(Combo, PickLists::Countries(m_session));
    // Picks the second entry when there is one. A single entry gives 1 - 1 = 0 and an empty list 0
    // - 1 = -1, which selects nothing. The string argument isn't used.
    Combo->setCurrentIndex(Combo->count() > 1 ? 1 : Combo->count() - 1);
}

void clsPopulateCombo::Band(QComboBox* Combo, const QString& Band)
{
    {
        ScopedEventSuppression suppressed(m_session);
        // One test decides both what PickLists is asked for and how the selection is made, so the
        // list and the selected entry stay in step.
        const bool all = isAll(Band);
        fill(Combo, PickLists::Bands(m_session, all));
        if (all)
            Combo->setCurrentIndex(0);
        else
            SelectEntry(Combo, Band.trimmed());
    }
    LetPendingEventsRun();
}

void clsPopulateCombo::LoadModesSub(QWidget*, QComboBox* Combo, qint64 ModeID, const QString& SubMode,
                                    const QList<SubModeListItem>& subModes)
{
    ScopedEventSuppression suppressed(m_session);
    fill(Combo, PickLists::SubModes(subModes, ModeID));
    // A mode without submodes hides the combo and ends here; the visible state is set again below
    // when a later mode has some.
    if (Combo->count() == 0) {
        Combo->setVisible(false);
        return;
    }
    // An unknown submode falls back to the first entry, so a visible combo has a selection.
    if (SelectEntry(Combo, SubMode) < 0)
        Combo->setCurrentIndex(0);
    Combo->setVisible(true);
}

void clsPopulateCombo::LoadModes(QWidget* frmForm, QComboBox* Combo, const QString& Mode, const QList<ModeListItem>& modes)
{
    {
        ScopedEventSuppression suppressed(m_session);
        const bool all = isAll(Mode);
        // The form name affects which modes PickLists returns. A null frmForm is allowed: the name
        // then comes from the combo's nearest "frm" ancestor, or is empty.
        const QString formName = frmForm ? frmForm->objectName() : ListFillerHelpers::FormNameOf(Combo);
        fill(Combo, PickLists::Modes(modes, formName, all));
        if (all)
            Combo->setCurrentIndex(0);
        else
            SelectEntry(Combo, Mode);
    }
    LetPendingEventsRun();
}

void clsPopulateCombo::State(QComboBox* Combo, const QString& State, bool Mobile, bool blnAll, bool NonDX)
{
    {
        ScopedEventSuppression suppressed(m_session);
        fill(Combo, PickLists::States(m_session, Mobile, blnAll, NonDX));
        // With blnAll set the first entry is selected and the State argument is ignored.
        if (blnAll)
            Combo->setCurrentIndex(0);
        else
            SelectEntry(Combo, State);
    }
    LetPendingEventsRun();
}

void clsPopulateCombo::StatesOnly(QComboBox* Combo, const QString& State)
{
    {
        ScopedEventSuppression suppressed(m_session);
        fill(Combo, PickLists::StatesOnly(m_session));
        SelectEntry(Combo, State);
    }
    LetPendingEventsRun();
}

void clsPopulateCombo::City(QComboBox* Combo, const QString& State, const QString& City)
{
    {
        ScopedEventSuppression suppressed(m_session);
        fill(Combo, PickLists::Cities(m_session, State));
        SelectEntry(Combo, City);
    }
    LetPendingEventsRun();
}

void clsPopulateCombo::County(QComboBox* Combo, const QString& State, QString& County)
{
    {
        ScopedEventSuppression suppressed(m_session);
        // County is a reference, so the caller's empty string is replaced by the placeholder as
        // well.
        if (County.isEmpty())
            County = NoEntry;
        // The spots screen selects by the plain name, and the user's own county is always shown plain.
        const bool plain = ListFillerHelpers::FormNameOf(Combo).compare(QLatin1String(PickLists::SpotsForm), Qt::CaseInsensitive) == 0
            || Combo->objectName().compare(QStringLiteral("cmbMyCounty"), Qt::CaseInsensitive) == 0;
        const QList<CountyListItem> items =
            PickLists::Counties(m_session, State, plain ? 0 : m_session.commonValues().countyNameLength);
        fill(Combo, items);
        // The position found in the combo indexes items directly, which holds only while fill adds
        // one entry per item in the same order. Without a match hisCounty keeps its former value.
        const int selected = SelectEntry(Combo, County);
        if (selected >= 0)
            m_session.commonValues().hisCounty = items.at(selected).county;
        // For "DX" or "XX" the first entry overrides the selection made above, and the count check
        // leaves an empty combo alone.
        const QString state = State.trimmed();
        if ((state.compare(QStringLiteral("DX"), Qt::CaseInsensitive) == 0 || state.compare(QStringLiteral("XX"), Qt::CaseInsensitive) == 0)
            && Combo->count() > 0)
            Combo->setCurrentIndex(0);
    }
    LetPendingEventsRun();
}

void clsPopulateCombo::CountyLine(QComboBox* Combo, qint64 CountyID, QString& CountyLine)
{
    {
        ScopedEventSuppression suppressed(m_session);
        if (CountyLine.isEmpty())
            CountyLine = NoEntry;
        const QList<CountyListItem> items = PickLists::CountyLines(m_session, CountyID, m_session.commonValues().countyNameLength);
        // Checked before the combo is cleared, so a county without lines keeps the old entries and
        // selection. An empty CountyLine has already been replaced in the caller's string by then.
        if (items.isEmpty())
            return;
        Combo->clear();
        // Queued events run here while the combo is empty and suppression is still in force,
        // unlike the call after the block.
        LetPendingEventsRun();
        for (const CountyListItem& item : items)
            Combo->addItem(item.text, QVariant(qlonglong(item.countyId)));
        SelectEntry(Combo, CountyLine);
    }
    LetPendingEventsRun();
}

void clsPopulateCombo::Operation(QComboBox* Combo, const QString& Operation)
{
    {
        ScopedEventSuppression suppressed(m_session);
        // The combo's object name decides which operations are listed, so renaming the widget can
        // change its entries.
        fill(Combo, PickLists::Operations(Combo->objectName()));
        SelectEntry(Combo, Operation);
    }
    LetPendingEventsRun();
}
