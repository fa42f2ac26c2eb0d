// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/screens/LogQsoEditFrame.h"

#include "core/FieldValidation.h"
#include "core/clsCheckValue.h"
#include "core/screens/ScreenLookups.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "directory/clsCountyHunter.h"
#include "logging/FixedEntryRules.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "qso/colSubModes.h"
#include "platform/Prompt.h"
#include "widgets/CaptionFirstCheckBox.h"
#include "widgets/ComboAutoComplete.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <exception>

namespace {

// Gives the texts that edit compares with its snapshot; load ticks the boxes on exactly "Yes", so
// the spelling must match there.
QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Matches the whole text without regard to case, so "ma" selects a listed "MA". Text that is not
// listed only goes into the edit field, and the current index stays as it was.
void choose(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text, Qt::MatchFixedString);
    if (i >= 0)
        combo->setCurrentIndex(i);
    else
        combo->setEditText(text);
}

} // namespace

// Creates the fields, lays them out and then connects them; the value lists stay empty until the
// first load. The findChildren calls near the end reach only widgets that exist by then, so a new
// field has to be created above them. Several handlers test m_loading, which load holds true while
// it fills the fields, so that filled-in values do not pass for the user's changes.
LogQsoEditFrame::LogQsoEditFrame(Session& session, QWidget* parent)
    : QGroupBox(QStringLiteral("Edit QSO"), parent), m_session(session)
{
    setObjectName(QStringLiteral("fraQSO"));
    auto* grid = new QGridLayout(this);
    // The number goes into the object name. fillSubModes finds the Sub Mode caption by the name
    // lblQSO_0, so index 0 has to stay with that caption.
    const auto label = [this](int index, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QStringLiteral("lblQSO_%1").arg(index));
        return l;
    };
    m_txtDate = lineEdit(QStringLiteral("txtDate"));
    m_txtCall = lineEdit(QStringLiteral("txtCall"));
    m_txtCallID = new QLabel(this);
    m_txtCallID->setObjectName(QStringLiteral("txtCallID"));
    m_txtTime = lineEdit(QStringLiteral("txtTime"));
    m_txtHisRST = lineEdit(QStringLiteral("txtHisRST"));
    m_txtMyRST = lineEdit(QStringLiteral("txtMyRST"));
    m_txtFrequency = lineEdit(QStringLiteral("txtFrequency"));
    m_cmbHisState = combo(QStringLiteral("cmbHisState"), true);
    m_cmbHisCounty = combo(QStringLiteral("cmbHisCounty"), true);
    m_cmbMyState = combo(QStringLiteral("cmbMyState"), true);
    m_cmbMyCounty = combo(QStringLiteral("cmbMyCounty"), true);
    m_cmbBand = combo(QStringLiteral("cmbBand"), true);
    m_cmbMode = combo(QStringLiteral("cmbMode"), true);
    m_cmbSubMode = combo(QStringLiteral("cmbSubMode"), true);
    m_cmbOperationHis = combo(QStringLiteral("cmbOperationHis"), true);
    m_cmbOperationMine = combo(QStringLiteral("cmbOperationMine"), true);
    m_ckbQRP = new CaptionFirstCheckBox(QStringLiteral("QRP:"), this);
    m_ckbQRP->setObjectName(QStringLiteral("ckbQRP"));
    m_ckbBigRig = new CaptionFirstCheckBox(QStringLiteral("Big Rig:"), this);
    m_ckbBigRig->setObjectName(QStringLiteral("ckbBigRig"));

    // Three columns of label and field: the contact, the counties, the band and mode.
    const QList<QList<QPair<QWidget*, QWidget*>>> columns = {
        {{label(1, QStringLiteral("Date:")), m_txtDate}, {label(7, QStringLiteral("Time:")), m_txtTime},
         {label(2, QStringLiteral("Call:")), m_txtCall}, {label(8, QStringLiteral("His RST:")), m_txtHisRST},
         {label(9, QStringLiteral("My RST:")), m_txtMyRST}},
        {{label(3, QStringLiteral("His State:")), m_cmbHisState}, {label(4, QStringLiteral("His County:")), m_cmbHisCounty},
         {label(5, QStringLiteral("My State:")), m_cmbMyState}, {label(6, QStringLiteral("My County:")), m_cmbMyCounty},
         {label(13, QStringLiteral("Oper. His:")), m_cmbOperationHis}},
        {{label(10, QStringLiteral("Band:")), m_cmbBand}, {label(11, QStringLiteral("Frequency:")), m_txtFrequency},
         {label(12, QStringLiteral("Mode:")), m_cmbMode}, {label(0, QStringLiteral("Sub Mode:")), m_cmbSubMode},
         {label(14, QStringLiteral("Oper. Mine:")), m_cmbOperationMine}},
    };
    // Pair c takes grid columns 2c and 2c + 1: the band column, c = 2, has its labels in 4 and its
    // fields in 5. m_rows keeps the pairs so that load can hide a label together with its field.
    for (int c = 0; c < columns.size(); ++c) {
        for (int i = 0; i < columns[c].size(); ++i) {
            grid->addWidget(columns[c][i].first, i, 2 * c, Qt::AlignRight);
            grid->addWidget(columns[c][i].second, i, 2 * c + 1);
            m_rows << columns[c][i];
        }
    }
    // The columns have five rows, 0 to 4, so the row of boxes lands on 5, the QSO ID on 6 and the
    // notice on 7, each across all six grid columns.
    const int below = int(columns.first().size());
    auto* lblCallID = new QLabel(QStringLiteral("Call ID"), this);
    lblCallID->setObjectName(QStringLiteral("lblCallID"));
    // Laid out apart from the three columns, but listed here so that load shows or hides the
    // caption with the ID.
    m_rows << qMakePair<QWidget*, QWidget*>(lblCallID, m_txtCallID);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(lblCallID);
    boxes->addWidget(m_txtCallID);
    boxes->addStretch(1);
    boxes->addWidget(m_ckbQRP);
    boxes->addWidget(m_ckbBigRig);
    grid->addLayout(boxes, below, 0, 1, 6);

    m_fraQSOID = new QWidget(this);
    m_fraQSOID->setObjectName(QStringLiteral("fraQSOID"));
    auto* ids = new QHBoxLayout(m_fraQSOID);
    ids->setContentsMargins(0, 0, 0, 0);
    auto* lblQSOID = new QLabel(QStringLiteral("QSO ID"), m_fraQSOID);
    lblQSOID->setObjectName(QStringLiteral("lblQSOID"));
    m_txtQSOID = new QLabel(m_fraQSOID);
    m_txtQSOID->setObjectName(QStringLiteral("txtQSOID"));
    auto* lblPrevious = new QLabel(QStringLiteral("Previous"), m_fraQSOID);
    lblPrevious->setObjectName(QStringLiteral("lblPrevious"));
    // Stepping only: the value is the middle of its range and goes back there after each step.
    m_updQSOId = new QSpinBox(m_fraQSOID);
    m_updQSOId->setObjectName(QStringLiteral("updQSOId"));
    m_updQSOId->setRange(0, 2);
    m_updQSOId->setValue(1);
    m_updQSOId->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    m_updQSOId->setFixedWidth(m_updQSOId->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 24);
    m_updQSOId->setReadOnly(false);
    auto* lblNext = new QLabel(QStringLiteral("Next"), m_fraQSOID);
    lblNext->setObjectName(QStringLiteral("lblNext"));
    ids->addWidget(lblQSOID);
    ids->addWidget(m_txtQSOID);
    ids->addStretch(1);
    ids->addWidget(lblPrevious);
    ids->addWidget(m_updQSOId);
    ids->addWidget(lblNext);
    m_lblMultiEdit = new QLabel(
        QStringLiteral("You can only change the data items in Multiple QSO Records where that data item in each record is the same."), this);
    m_lblMultiEdit->setObjectName(QStringLiteral("lblMultiEdit"));
    m_lblMultiEdit->setWordWrap(true);
    grid->addWidget(m_fraQSOID, below + 1, 0, 1, 6);
    grid->addWidget(m_lblMultiEdit, below + 2, 0, 1, 6);

    // From its resting value 1 the up arrow gives 2 and emits -1, and the down arrow gives 0 and
    // emits 1.
    connect(m_updQSOId, &QSpinBox::valueChanged, this, [this](int value) {
        if (value == 1)
            return;
        // Keeps the return to 1 from calling this handler again while it is still running.
        const QSignalBlocker block(m_updQSOId);
        m_updQSOId->setValue(1);
        // The up arrow goes to the row above.
        emit stepRequested(value > 1 ? -1 : 1);
    });

    // Field behaviours.
    connect(m_txtCall, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end, so its place is put back for typing in the
            // middle of a call. It emits textChanged but not textEdited, so this handler is not
            // entered again.
            const int at = m_txtCall->cursorPosition();
            m_txtCall->setText(upper);
            m_txtCall->setCursorPosition(at);
        }
        lookUpCall(upper);
    });
    // Only typing sets this off, as textEdited stays silent for setText. My RST can then be
    // changed by itself until His RST is typed in again.
    connect(m_txtHisRST, &QLineEdit::textEdited, this, [this](const QString& text) { m_txtMyRST->setText(text); });
    connect(m_ckbBigRig, &QCheckBox::toggled, this, [this](bool on) { setBigRigTicked(on); });
    // A changed mode blanks the sub mode, while merely leaving the mode field (see eventFilter)
    // refills the list and keeps the text.
    connect(m_cmbMode, &QComboBox::currentTextChanged, this, [this] {
        if (!m_loading)
            fillSubModes({});
    });
    // A state chosen or typed refills its county list once the state field is left.
    connect(m_cmbHisState, &QComboBox::currentTextChanged, this, [this] {
        if (!m_loading)
            m_hisStateChanged = true;
    });
    connect(m_cmbMyState, &QComboBox::currentTextChanged, this, [this] {
        if (!m_loading)
            m_myStateChanged = true;
    });
    // A band typed or chosen in the band field brings its favourite frequency; a chosen one
    // drops the frequency of the old band first.
    connect(m_cmbBand, &QComboBox::currentIndexChanged, this, [this] {
        // m_settingBand is true while txtFrequency_Validate picks the band from a typed frequency;
        // without that test the band's favourite could replace what was typed.
        if (!m_loading && !m_settingBand && m_cmbBand->hasFocus())
            SetDefaultFrequency(m_session, m_cmbBand, m_cmbMode, m_txtFrequency);
    });
    connect(m_cmbBand, &QComboBox::activated, this, [this] {
        // Only the user's own pick in the list is activated.
        if (m_loading || m_settingBand)
            return;
        m_txtFrequency->clear();
        SetDefaultFrequency(m_session, m_cmbBand, m_cmbMode, m_txtFrequency);
    });
    // editingFinished comes on Enter and on loss of focus. The results of the four checks are not
    // used here, so the methods themselves tell the user what is wrong.
    connect(m_txtFrequency, &QLineEdit::editingFinished, this, [this] { txtFrequency_Validate(); });
    connect(m_txtDate, &QLineEdit::editingFinished, this, [this] { txtDate_Validate(); });
    connect(m_txtTime, &QLineEdit::editingFinished, this, [this] { txtTime_Validate(); });
    connect(m_txtCall, &QLineEdit::editingFinished, this, [this] { txtCall_Validate(); });

    // Every combo completes typed text from its list and refuses a key that matches nothing.
    auto* typeAhead = new ComboAutoComplete(m_session, this);
    for (QComboBox* c : findChildren<QComboBox*>())
        typeAhead->attach(c);
    // The county and sub mode refills on leaving a field and the big rig notice all depend on this
    // list: a widget that is not in it never reaches those branches of eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{m_cmbHisState, m_cmbHisCounty, m_cmbMyState, m_cmbMode, m_ckbBigRig})
        w->installEventFilter(this);

    // The search goes into child widgets too, so it also finds the edit fields inside the combos.
    // One change in a combo can therefore emit fieldChanged more than once, and a receiver has to
    // bear that.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_loading)
                emit fieldChanged();
        });
    }
    for (QComboBox* c : findChildren<QComboBox*>()) {
        connect(c, &QComboBox::currentTextChanged, this, [this] {
            if (!m_loading)
                emit fieldChanged();
        });
    }
    for (QCheckBox* b : {m_ckbQRP, m_ckbBigRig}) {
        connect(b, &QCheckBox::toggled, this, [this] {
            if (!m_loading)
                emit fieldChanged();
        });
    }
}

QLineEdit* LogQsoEditFrame::lineEdit(const QString& name)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000W")));
    return e;
}

// NoInsert keeps typed text from becoming a list item on Enter, so the lists hold only what the
// fill methods put there.
QComboBox* LogQsoEditFrame::combo(const QString& name, bool editable)
{
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(10);
    return c;
}

// Replaces the list with the counties of the state, each with its ID as item data, which edit
// reads back later. The county to select is matched by ID, not by name. The combo's signals are
// blocked, so its handlers do not take the refill for a choice by the user.
void LogQsoEditFrame::fillCounties(QComboBox* counties, const QString& state, qint64 countyId)
{
    const QSignalBlocker block(counties);
    counties->clear();
    for (const CountyListItem& c : PickLists::Counties(m_session, state, 0)) {
        counties->addItem(c.county, c.countyId);
        if (c.countyId == countyId)
            counties->setCurrentIndex(counties->count() - 1);
    }
    // Qt makes the first item added to an empty combo current. Without this line a refill after a
    // change of state would look as if that first county had been chosen.
    if (countyId == 0)
        counties->setCurrentIndex(-1);
}

// Finds the ID of the mode by the name in the mode field, ignoring case, and fills in the sub
// modes for it; the ID stays -1 when no listed mode has that name.
void LogQsoEditFrame::fillSubModes(const QString& subMode)
{
    qint64 modeId = -1;
    for (const ModeListItem& m : ModeLists::of(m_session).modes.colModes().listItems()) {
        if (QString::compare(m.name, m_cmbMode->currentText(), Qt::CaseInsensitive) == 0)
            modeId = m.modeId;
    }
    const QStringList subModes = PickLists::SubModes(ModeLists::of(m_session).subModes.colSubModes().listItems(), modeId);
    const QSignalBlocker block(m_cmbSubMode);
    m_cmbSubMode->clear();
    m_cmbSubMode->addItems(subModes);
    // Has to follow addItems, which makes the first sub mode current: an empty subMode then still
    // leaves the field blank.
    m_cmbSubMode->setEditText(subMode);
    // Field and caption disappear only when the mode has no sub modes and there is no text either,
    // so a stored sub mode stays visible under a mode that lists none.
    const bool shown = !subModes.isEmpty() || !subMode.isEmpty();
    m_cmbSubMode->setVisible(shown);
    if (QWidget* caption = findChild<QWidget*>(QStringLiteral("lblQSO_0")))
        caption->setVisible(shown);
}

// Does the work that waits until a field is left, and guards the big rig box. Only the mouse
// branch stops its event; the others let the widget handle it as usual.
bool LogQsoEditFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A big rig set to inactive is out of the tab order; a click only brings its notice.
    if (watched == m_ckbBigRig && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && !bigRigInTabOrder()) {
        ckbBigRig_Entered();
        // Returning true swallows the press, so the box neither toggles nor takes the focus.
        return true;
    }
    if (event->type() == QEvent::FocusIn && watched == m_ckbBigRig && !bigRigInTabOrder()) {
        ckbBigRig_Entered();
        return false;
    }
    // Opening a drop-down list takes the focus away with PopupFocusReason. The user has not left
    // the field then, so nothing is refilled yet.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Leaving the county field does the refill as well when a change of state is still
        // pending. An unchanged state skips it, which keeps the chosen county.
        if (watched == m_cmbHisState || (watched == m_cmbHisCounty && m_hisStateChanged)) {
            if (m_hisStateChanged)
                fillCounties(m_cmbHisCounty, m_cmbHisState->currentText(), 0);
            m_hisStateChanged = false;
        } else if (watched == m_cmbMyState) {
            if (m_myStateChanged)
                fillCounties(m_cmbMyCounty, m_cmbMyState->currentText(), 0);
            m_myStateChanged = false;
        } else if (watched == m_cmbMode) {
            // The current text is passed back in, so leaving the mode field does not lose the sub
            // mode.
            fillSubModes(m_cmbSubMode->currentText());
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

// Reads back the policy that lookUpCall set: Qt::StrongFocus (11) contains the Qt::TabFocus bit
// (1), Qt::ClickFocus (2) does not.
bool LogQsoEditFrame::bigRigInTabOrder() const
{
    return m_ckbBigRig->focusPolicy() & Qt::TabFocus;
}

void LogQsoEditFrame::ckbBigRig_Entered()
{
    m_session.prompt().tell(m_session.appTitle(), FixedEntryRules::InactiveBigRigNotice(m_txtCall->text().trimmed()),
                            Prompt::Icon::Exclamation);
    // Waits for the event loop, because the press or focus event that led here is still being
    // handled and could move the focus again. With the field as context, the timer does nothing
    // once the field is gone.
    QTimer::singleShot(0, m_txtMyRST, [this] { m_txtMyRST->setFocus(); });
}

// Runs on each typed change of the call and from load. An ID of -1 means that no station was found
// and blanks the label. Only a station with an inactive big rig takes the box out of the Tab
// order; an unknown call or a station without a big rig leaves it in.
void LogQsoEditFrame::lookUpCall(const QString& call)
{
    clsCountyHunter station;
    const qint64 id = CountyHunters::GetCallInfo(m_session, station, call);
    m_txtCallID->setText(id == -1 ? QString() : QString::number(id));
    const bool bigRig = id != -1 && station.IsBigRig();
    // The box stays reachable by Tab only while the station's big rig is active.
    m_ckbBigRig->setFocusPolicy(bigRig && !station.BigRigActive() ? Qt::ClickFocus : Qt::StrongFocus);
    // While loading, the shown flags decide whether the box is visible, so only a typed call can
    // reveal it here.
    if (bigRig && !m_loading)
        m_ckbBigRig->show();
}

// Checks the frequency by itself, then against the mode and band, and only then picks the band
// from it, so a refused frequency leaves the band alone. False means that the focus is back in the
// field. True also covers the cases where nothing is checked: during a load, or when the frequency
// is not shown.
bool LogQsoEditFrame::txtFrequency_Validate()
{
    if (m_loading || !m_shown.frequencyAndBand)
        return true;
    QString frequency = m_txtFrequency->text();
    if (!clsCheckValue(m_session).Frequency(frequency, true)) {
        m_txtFrequency->setFocus();
        return false;
    }
    m_txtFrequency->setText(frequency);
    if (!ValidateFrequencyForBand(frequency, m_cmbMode->currentText(), m_cmbBand->currentIndex(), true)) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Invalid Frequency: ") + m_txtFrequency->text(),
                                Prompt::Icon::Exclamation);
        m_txtFrequency->setFocus();
        m_txtFrequency->selectAll();
        return false;
    }
    // Holds the flag up to the end of the method and restores it on any way out, an exception
    // included, so the band handlers leave the checked frequency alone.
    const QScopedValueRollback<bool> setting(m_settingBand, true);
    SetBandFromFrequency(frequency, m_cmbBand);
    return true;
}

// A tick sets the operation to M and locks the field; taking the tick away unlocks it but leaves M
// chosen.
void LogQsoEditFrame::setBigRigTicked(bool ticked)
{
    if (ticked)
        choose(m_cmbOperationHis, QStringLiteral("M"));
    m_cmbOperationHis->setEnabled(!ticked);
}

// Fills the frame from one set of values, then shows only the fields that shown allows. The order
// matters: lists before choices, the mode before its sub modes, and the operation before the big
// rig tick, which may replace it with M. m_loading stays true until the end, so the handlers that
// test it neither refill nor report anything.
void LogQsoEditFrame::load(const LogEditFields::Values& v, qint64 hisCountyId, qint64 myCountyId, const LogEditFields::Shown& shown,
                           bool oneQso, qint64 qsoId)
{
    m_loading = true;
    m_shown = shown;
    // The lists are filled on the first load and kept for later ones; the state list stands for
    // all of them in this test.
    if (m_cmbHisState->count() == 0) {
        const QStringList states = PickLists::States(m_session, false, false, false);
        m_cmbHisState->addItems(states);
        m_cmbMyState->addItems(states);
        m_cmbBand->addItems(PickLists::Bands(m_session, false));
        for (const PickItem& m : PickLists::Modes(ModeLists::of(m_session).modes.colModes().listItems(), QStringLiteral("frmViewEditPrintLog"), false))
            m_cmbMode->addItem(m.text, m.data);
        m_cmbOperationHis->addItems(PickLists::Operations(QStringLiteral("cmbOperationHis")));
        m_cmbOperationMine->addItems(PickLists::Operations(QStringLiteral("cmbOperationMine")));
    }
    setFieldsEnabled(true);
    m_txtDate->setText(v.date);
    m_txtCall->setText(v.call);
    m_txtCallID->setText(v.callId);
    m_txtTime->setText(v.time);
    m_txtHisRST->setText(v.rstHis);
    m_txtMyRST->setText(v.rstMine);
    m_txtFrequency->setText(v.frequency);
    choose(m_cmbHisState, v.stateHis);
    fillCounties(m_cmbHisCounty, v.stateHis, hisCountyId);
    choose(m_cmbMyState, v.stateMine);
    fillCounties(m_cmbMyCounty, v.stateMine, myCountyId);
    choose(m_cmbBand, v.band);
    choose(m_cmbMode, v.mode);
    fillSubModes(v.subMode);
    choose(m_cmbOperationHis, v.operationHis);
    choose(m_cmbOperationMine, v.operationMine);
    m_ckbQRP->setChecked(v.qrp == QLatin1String("Yes"));
    m_ckbBigRig->setChecked(v.bigRig == QLatin1String("Yes"));
    // Called directly because setChecked emits toggled only when the tick changes. With two big
    // rig QSOs loaded in a row, the second would otherwise keep the operation chosen above and an
    // unlocked field.
    setBigRigTicked(m_ckbBigRig->isChecked());
    // Comes after the Call ID was set from v, so what stays in the label is the ID found for the
    // call, or a blank when none is found.
    lookUpCall(v.call);
    m_hisStateChanged = false;
    m_myStateChanged = false;
    m_txtQSOID->setText(QString::number(qsoId));
    m_fraQSOID->setVisible(oneQso);
    m_lblMultiEdit->setVisible(!oneQso);

    // Looks the field up among the stored pairs, so its caption follows it. The sub mode is not
    // passed through here, as fillSubModes decides whether it is visible.
    const auto showRow = [this](QWidget* field, bool on) {
        for (const auto& row : std::as_const(m_rows)) {
            if (row.second == field) {
                row.first->setVisible(on);
                row.second->setVisible(on);
            }
        }
    };
    showRow(m_txtDate, shown.date);
    showRow(m_txtCall, shown.call);
    showRow(m_txtCallID, shown.callId);
    showRow(m_txtTime, shown.time);
    showRow(m_txtHisRST, shown.rstHis);
    showRow(m_txtMyRST, shown.rstMine);
    // Frequency and band share one flag, as do state and county on either side; edit tests them
    // under the same flags.
    showRow(m_txtFrequency, shown.frequencyAndBand);
    showRow(m_cmbBand, shown.frequencyAndBand);
    showRow(m_cmbHisState, shown.hisCounty);
    showRow(m_cmbHisCounty, shown.hisCounty);
    showRow(m_cmbMyState, shown.myCounty);
    showRow(m_cmbMyCounty, shown.myCounty);
    showRow(m_cmbMode, shown.mode);
    showRow(m_cmbOperationHis, shown.operationHis);
    showRow(m_cmbOperationMine, shown.operationMine);
    m_ckbQRP->setVisible(shown.qrp);
    m_ckbBigRig->setVisible(shown.bigRig);
    m_loading = false;
}

// Typed fields are trimmed, while combo texts are taken as they stand. edit compares this set with
// its snapshot text by text, so the snapshot has to be in the same form.
LogEditFields::Values LogQsoEditFrame::values() const
{
    LogEditFields::Values v;
    v.date = m_txtDate->text().trimmed();
    v.call = m_txtCall->text().trimmed();
    v.callId = m_txtCallID->text();
    v.stateHis = m_cmbHisState->currentText();
    v.countyHis = m_cmbHisCounty->currentText();
    v.stateMine = m_cmbMyState->currentText();
    v.countyMine = m_cmbMyCounty->currentText();
    v.time = m_txtTime->text().trimmed();
    v.rstHis = m_txtHisRST->text().trimmed();
    v.rstMine = m_txtMyRST->text().trimmed();
    v.band = m_cmbBand->currentText();
    v.frequency = m_txtFrequency->text().trimmed();
    v.mode = m_cmbMode->currentText();
    v.subMode = m_cmbSubMode->currentText();
    v.operationHis = m_cmbOperationHis->currentText();
    v.operationMine = m_cmbOperationMine->currentText();
    v.qrp = yesNo(m_ckbQRP->isChecked());
    // isHidden tells whether the box itself was hidden, whatever its parents do, so the answer
    // also holds before the frame is on screen. N/A needs both conditions: a box that lookUpCall
    // revealed gives Yes or No although its flag is off.
    v.bigRig = m_ckbBigRig->isHidden() && !m_shown.bigRig ? QStringLiteral("N/A") : yesNo(m_ckbBigRig->isChecked());
    return v;
}

// Reads the fields afresh and sets only those members of the result whose text differs from the
// snapshot. Case alone is no change: "cw" against "CW" leaves the mode unset.
LogQsoEdit LogQsoEditFrame::edit(const LogEditFields::Values& snapshot) const
{
    const LogEditFields::Values v = values();
    // A field is written only when the user changed it: the rest keep each QSO's stored value.
    const auto changed = [](const QString& now, const QString& before) { return QString::compare(now, before, Qt::CaseInsensitive) != 0; };
    LogQsoEdit e;
    if (m_shown.call && changed(v.call, snapshot.call))
        e.call = v.call;
    if (m_shown.date && changed(v.date, snapshot.date))
        e.date = LogEditFields::ParseDate(v.date, m_session.commonValues().shortDateFormat);
    // State and county count as one value, since only the county's ID is written. It comes from
    // the item data that fillCounties stored; with no current item it is 0.
    if (m_shown.hisCounty && (changed(v.stateHis, snapshot.stateHis) || changed(v.countyHis, snapshot.countyHis)))
        e.countyIdHis = m_cmbHisCounty->currentData().toLongLong();
    if (m_shown.myCounty && (changed(v.stateMine, snapshot.stateMine) || changed(v.countyMine, snapshot.countyMine)))
        e.countyIdMine = m_cmbMyCounty->currentData().toLongLong();
    if (m_shown.time && changed(v.time, snapshot.time))
        e.time = v.time;
    if (m_shown.rstHis && changed(v.rstHis, snapshot.rstHis))
        e.rstHis = v.rstHis;
    if (m_shown.rstMine && changed(v.rstMine, snapshot.rstMine))
        e.rstMine = v.rstMine;
    if (m_shown.frequencyAndBand && changed(v.frequency, snapshot.frequency))
        e.frequency = v.frequency;
    if (m_shown.frequencyAndBand && changed(v.band, snapshot.band))
        e.band = v.band;
    if (m_shown.mode && changed(v.mode, snapshot.mode))
        e.mode = v.mode;
    if (changed(v.subMode, snapshot.subMode))
        e.subMode = v.subMode;
    if (m_shown.operationHis && changed(v.operationHis, snapshot.operationHis))
        e.operationHis = v.operationHis;
    if (m_shown.operationMine && changed(v.operationMine, snapshot.operationMine))
        e.operationMine = v.operationMine;
    // The tick is compared as Yes or No but handed on as a bool.
    if (m_shown.qrp && changed(v.qrp, snapshot.qrp))
        e.qrp = m_ckbQRP->isChecked();
    if (m_shown.bigRig && !m_ckbBigRig->isHidden() && changed(v.bigRig, snapshot.bigRig))
        e.bigRig = m_ckbBigRig->isChecked();
    return e;
}

// Switches all widgets inside the frame, captions and the step box included. Enabling them all
// would also unlock the operation field beside a ticked big rig box, so that lock is set again
// afterwards.
void LogQsoEditFrame::setFieldsEnabled(bool on)
{
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(on);
    if (on)
        m_cmbOperationHis->setEnabled(!m_ckbBigRig->isChecked());
}

// An empty date passes unchecked. The field is rewritten only when the date is valid, so the
// message quotes the text as the user typed it.
bool LogQsoEditFrame::txtDate_Validate()
{
    QString text = m_txtDate->text().trimmed();
    if (text.isEmpty())
        return true;
    if (ValidateDate(m_session, text)) {
        m_txtDate->setText(text);
        return true;
    }
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Invalid Date: '") + m_txtDate->text() + QLatin1Char('\''),
                            Prompt::Icon::Exclamation);
    m_txtDate->setFocus();
    m_txtDate->selectAll();
    return false;
}

// Unlike the date, an empty time is not let through here but goes to ValidateTime like any other
// text.
bool LogQsoEditFrame::txtTime_Validate()
{
    QString text = m_txtTime->text().trimmed();
    if (ValidateTime(text)) {
        m_txtTime->setText(text);
        return true;
    }
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Invalid Time: ") + m_txtTime->text(), Prompt::Icon::Exclamation);
    m_txtTime->setFocus();
    return false;
}

// Offers to add a call that the directory lacks. Yes adds it, No asks for the edit to be cancelled
// through cancelRequested and still returns true, and any other answer goes back to the field with
// its text selected and returns false.
bool LogQsoEditFrame::txtCall_Validate()
{
    if (m_loading || !m_shown.call)
        return true;
    const QString call = m_txtCall->text().trimmed();
    if (call.isEmpty() || CountyHunters::IsCallInDirectory(m_session, call))
        return true;
    const Prompt::Answer answer = m_session.prompt().ask(
        m_session.appTitle(),
        QStringLiteral("Call: '") + call + QStringLiteral("' is a new call - not in your database\nDo you want to add to call: ") + call,
        Prompt::Buttons::YesNoCancel, Prompt::Icon::Exclamation, Prompt::Yes);
    if (answer == Prompt::No) {
        emit cancelRequested();
        return true;
    }
    if (answer != Prompt::Yes) {
        m_txtCall->setFocus();
        m_txtCall->selectAll();
        return false;
    }
    // This is a reference to the directory's own working station, so whatever it held is
    // overwritten. It is emptied first so that nothing of an earlier station gets into the new
    // record.
    clsCountyHunter& working = CountyHunterDirectory::of(m_session).working();
    working = clsCountyHunter();
    working.setCurrentCall(call);
    // The label takes the new ID only after AddNew has returned. When it throws, the user gets the
    // exception's text, the label keeps its old content and the result is false.
    try {
        qint64 callId = 0;
        CountyHunters::AddNew(m_session, working, callId, false, false);
        m_txtCallID->setText(QString::number(callId));
    } catch (const std::exception& e) {
        m_session.prompt().tell(m_session.appTitle(), QString::fromUtf8(e.what()), Prompt::Icon::Exclamation);
        return false;
    }
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Call: ") + call + QStringLiteral(" has been added"));
    return true;
}
