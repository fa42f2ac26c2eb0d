// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/frmViewEditSettings.h"
#include "core/ScopedEventSuppression.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "core/screens/ScreenLookups.h"
#include "core/screens/clsPopulateCombo.h"
#include "core/screens/clsPopulateListBox.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/NeedsLoadStatus.h"
#include "platform/Prompt.h"
#include "platform/screens/WaitCursor.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "widgets/LoadToolTips.h"
#include "widgets/ScreenHeader.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/UCThinking.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// The two screen names that cmdButtons_Click can put in m_returnTo: button 0 picks this one,
// button 1 the next. closeEvent then hands the name to the showScreen service.
const QString MainMenu = QStringLiteral("frmMainMenu");
const QString ViewEditMenu = QStringLiteral("frmViewEditMenu");

// The needs list of the screen, which names each book as its needs load.
class StatusList : public NeedsLoadStatus
{
public:
    // The list is borrowed: the screen's widget tree owns it, so a StatusList must not outlive the
    // screen. saveTrackedBooks makes one on the stack for the length of a single save.
    explicit StatusList(QListWidget* list)
        : m_list(list)
    {
    }
    void clear() override { m_list->clear(); }
    void addLine(const QString& line) override
    {
        m_list->addItem(line);
        // Clearing the current row keeps the newest line from looking picked, and the scroll below
        // keeps it in view while the books load one after another.
        m_list->setCurrentRow(-1);
        m_list->scrollToBottom();
    }

private:
    QListWidget* m_list;
};

// Sets one option from code. Qt refuses to uncheck the checked button of an auto-exclusive set, so
// the flag goes off for the change and then back to its former value, which keeps the user's own
// clicks exclusive. setChecked does not raise clicked, so the click handlers of this screen do not
// run; a caller that needs their effect must call them itself.
void setRadio(QRadioButton* option, bool checked)
{
    // An option cleared in code leaves its frame without a choice.
    const bool exclusive = option->autoExclusive();
    option->setAutoExclusive(false);
    option->setChecked(checked);
    option->setAutoExclusive(exclusive);
}

// Gives a widget a text and a background colour through its own copy of the palette. Without
// autoFillBackground a plain child widget would not paint the Window colour, and the background
// would not show.
void paintSample(QWidget* w, const QColor& text, const QColor& back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, back);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    // The style paints option buttons from the style sheet's background, not the palette.
    if (qobject_cast<QRadioButton*>(w))
        w->setStyleSheet(QStringLiteral("QRadioButton { background-color: %1; color: %2; }").arg(back.name(), text.name()));
}

} // namespace

// Builds the widgets but loads no values. Form_Load has to follow, and before Form_Activate,
// because activation paints from m_colorItems, which Form_Load fills. After that the button
// numbers drive the screen: 10 to 13 open a group, 20 to 24 act on the open group, and 0 and 1
// leave. A visible Save button is the mark for unsaved changes, and m_loading tells values put in
// by code from edits by the user.
frmViewEditSettings::frmViewEditSettings(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_rules(session)
    , m_colours(new ColorApplier(session.userSettings(), this))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("View/edit Settings"));
    // A caller may supply its own colour picker; otherwise the Qt dialog is used. The service is
    // therefore set from here on, and chooseColor() calls it without a check, while the other
    // services stay optional and are tested before each call.
    if (!m_services.chooseColor) {
        m_services.chooseColor = [](const QColor& initial, QWidget* parent) -> std::optional<QColor> {
            const QColor chosen = QColorDialog::getColor(initial, parent, QStringLiteral("Color"));
            // QColorDialog returns an invalid colour when the user cancels. That becomes an empty
            // optional, which chooseColor() takes as "change nothing".
            if (!chosen.isValid())
                return std::nullopt;
            return chosen;
        };
    }
    buildScreen();
}

frmViewEditSettings::~frmViewEditSettings() = default;

// Makes a button whose number is both its object name and the argument of cmdButtons_Click.
// Form_Activate finds button 1 by that name, so the pattern must stay. The event filter lets
// eventFilter mark the button as the default one when it gets the focus. The caller still has to
// place the button in a layout.
QPushButton* frmViewEditSettings::makeButton(QWidget* parent, int index, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("cmdButtons_%1").arg(index));
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    return b;
}

// Lays out the header, the selection area and the bottom row. The four groups, the loading list
// and the progress control share the selection area and all start hidden; openGroup and the save
// methods decide which of them is seen.
void frmViewEditSettings::buildScreen()
{
    QFrame* fraHeader = MakeScreenHeader(this, QStringLiteral("View/Edit Settings"), m_session.currentCall()).frame;

    auto* fraDisplay = new QFrame(this);
    fraDisplay->setObjectName(QStringLiteral("fraDisplay"));

    m_fraSelection = new QGroupBox(QStringLiteral("Preferences"), fraDisplay);
    m_fraSelection->setObjectName(QStringLiteral("fraSelection"));
    auto* selection = new QVBoxLayout(m_fraSelection);
    selection->addStretch(1);
    // The build methods use m_fraSelection as parent, so it has to exist before this loop. The
    // braces fix the order: the calls run from left to right and the groups are stacked in that
    // order.
    for (QGroupBox* group : {buildColorScheme(), buildTrackedBooks(), buildBandsAndModes(), buildMisc()}) {
        selection->addWidget(group, 0, Qt::AlignHCenter);
        group->hide();
    }
    m_lblLoadingNeedStatus = new QListWidget(m_fraSelection);
    m_lblLoadingNeedStatus->setObjectName(QStringLiteral("lblLoadingNeedStatus"));
    m_lblLoadingNeedStatus->setMinimumSize(320, 200);
    m_lblLoadingNeedStatus->hide();
    selection->addWidget(m_lblLoadingNeedStatus, 0, Qt::AlignHCenter);
    m_ucRecalculateBooks = new UCThinking(m_fraSelection);
    m_ucRecalculateBooks->setObjectName(QStringLiteral("ucRecalculateBooks"));
    m_ucRecalculateBooks->hide();
    selection->addWidget(m_ucRecalculateBooks, 0, Qt::AlignHCenter);
    selection->addStretch(1);

    m_fraFunction = new QGroupBox(QStringLiteral("Preferred"), fraDisplay);
    m_fraFunction->setObjectName(QStringLiteral("fraFunction"));
    auto* function = new QGridLayout(m_fraFunction);
    function->addWidget(makeButton(m_fraFunction, 10, QStringLiteral("Color Scheme")), 0, 0);
    // The doubled ampersand shows as a single one; a lone "&" would be taken as a keyboard
    // shortcut marker.
    function->addWidget(makeButton(m_fraFunction, 11, QStringLiteral("Bands && Modes")), 0, 1);
    function->addWidget(makeButton(m_fraFunction, 12, QStringLiteral("Tracked Books")), 1, 0);
    function->addWidget(makeButton(m_fraFunction, 13, QStringLiteral("Settings Misc")), 1, 1);

    m_fraMiddle = new QGroupBox(fraDisplay);
    m_fraMiddle->setObjectName(QStringLiteral("fraMiddle"));
    auto* middle = new QHBoxLayout(m_fraMiddle);
    // Button 20 + i is stored as m_middle[i], so button 20 is m_middle[0] and Save, button 24, is
    // m_middle[4]. saveShown, showSave and setMiddleRow rely on that offset.
    for (int index = 20; index <= 24; ++index) {
        QPushButton* b = makeButton(m_fraMiddle, index, QString());
        m_middle << b;
        middle->addWidget(b);
    }

    m_fraReturn = new QGroupBox(QStringLiteral("Go To"), fraDisplay);
    m_fraReturn->setObjectName(QStringLiteral("fraReturn"));
    auto* ret = new QVBoxLayout(m_fraReturn);
    ret->addWidget(makeButton(m_fraReturn, 0, QStringLiteral("Main Menu")));
    ret->addWidget(makeButton(m_fraReturn, 1, QStringLiteral("View/Edit Menu")));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_fraFunction, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraMiddle, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraReturn, 0, Qt::AlignBottom);

    auto* display = new QVBoxLayout(fraDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    display->addWidget(m_fraSelection, 1);
    display->addLayout(bottom);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(fraDisplay, 1);
}

QGroupBox* frmViewEditSettings::buildColorScheme()
{
    m_fraColorScheme = new QGroupBox(QStringLiteral("Select Item"), m_fraSelection);
    m_fraColorScheme->setObjectName(QStringLiteral("fraColorScheme"));
    auto* items = new QVBoxLayout(m_fraColorScheme);
    const char* captions[] = {"Screen Color",
                              "Label Color",
                              "Option Box Background Color",
                              "Option Box Text Color",
                              "Input Box Locked Background Color",
                              "Input Box Background Color",
                              "Input Box Text Color",
                              "Default (Press 'Enter' Botton Color)"};
    // The position in captions is also the item's index in m_colorItems and the value
    // optControlItem_Click stores. Moving a caption means moving the matching entries in
    // paintColorPreview as well.
    for (int i = 0; i < 8; ++i) {
        auto* option = new QRadioButton(QLatin1String(captions[i]), m_fraColorScheme);
        option->setObjectName(QStringLiteral("optControlItem_%1").arg(i));
        option->setMinimumWidth(320);
        connect(option, &QRadioButton::clicked, this, [this, i] { optControlItem_Click(i); });
        m_optControlItem << option;
        items->addWidget(option);
    }
    return m_fraColorScheme;
}

QGroupBox* frmViewEditSettings::buildTrackedBooks()
{
    m_fraTrackedBooks = new QGroupBox(QStringLiteral("Select Which Books You Want To Track"), m_fraSelection);
    m_fraTrackedBooks->setObjectName(QStringLiteral("fraTrackedBooks"));
    auto* layout = new QVBoxLayout(m_fraTrackedBooks);
    m_lstTrackedBooks = new QListWidget(m_fraTrackedBooks);
    m_lstTrackedBooks->setObjectName(QStringLiteral("lstTrackedBooks"));
    // With MultiSelection each click toggles one book and leaves the others alone, so the
    // selection itself is the set of tracked books that saveTrackedBooks reads.
    m_lstTrackedBooks->setSelectionMode(QAbstractItemView::MultiSelection);
    m_lstTrackedBooks->setMinimumSize(360, 260);
    // itemClicked comes from the user's clicks and not from selections made in code, so filling
    // the list does not bring up Save. selectAllTracked has to show it itself.
    connect(m_lstTrackedBooks, &QListWidget::itemClicked, this, [this] { showSave(true); });
    layout->addWidget(m_lstTrackedBooks);
    return m_fraTrackedBooks;
}

QGroupBox* frmViewEditSettings::buildBandsAndModes()
{
    m_fraBandsAndModes = new QGroupBox(QStringLiteral("Favorite Bands And Modes"), m_fraSelection);
    m_fraBandsAndModes->setObjectName(QStringLiteral("fraBandsAndModes"));

    // Log-entry defaults.
    auto* fraLogEntryDefaults = new QGroupBox(QStringLiteral("Log Entry Default Settings"), m_fraBandsAndModes);
    fraLogEntryDefaults->setObjectName(QStringLiteral("fraLogEntryDefaults"));
    auto* defaults = new QGridLayout(fraLogEntryDefaults);
    m_cmbDefaultBand = new QComboBox(fraLogEntryDefaults);
    m_cmbDefaultBand->setObjectName(QStringLiteral("cmbDefaultBand"));
    m_txtDefaultFrequency = new QLineEdit(fraLogEntryDefaults);
    m_txtDefaultFrequency->setObjectName(QStringLiteral("txtDefaultFrequency"));
    m_txtDefaultFrequency->setMinimumWidth(90);
    m_cmbDefaultMode = new QComboBox(fraLogEntryDefaults);
    m_cmbDefaultMode->setObjectName(QStringLiteral("cmbDefaultMode"));
    int column = 0;
    // The casts give the three tuples one common type, which the braced list needs. Label and
    // field share a column, so the counter moves on only after the field has been placed.
    for (const auto& [caption, name, field] : {std::tuple{"Band:", "lblDefaultBand", static_cast<QWidget*>(m_cmbDefaultBand)},
                                               std::tuple{"Frequency:", "lblDefaultFrequency", static_cast<QWidget*>(m_txtDefaultFrequency)},
                                               std::tuple{"Mode:", "lblDefaultMode", static_cast<QWidget*>(m_cmbDefaultMode)}}) {
        auto* label = new QLabel(QLatin1String(caption), fraLogEntryDefaults);
        label->setObjectName(QLatin1String(name));
        label->setBuddy(field);
        defaults->addWidget(label, 0, column);
        defaults->addWidget(field, 1, column++);
    }
    // textChanged fires for setText too, so m_loading has to be on while stored values are put in;
    // otherwise loading would count as an edit and bring up Save.
    connect(m_txtDefaultFrequency, &QLineEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        m_defaultsChanged = true;
        showSave(m_defaultsChanged || m_recalculation);
    });
    connect(m_cmbDefaultMode, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading && !m_session.eventsSuppressed())
            showSave(true);
    });
    // The filter acts when the focus leaves: leaving the frequency sets the band from it, and
    // leaving the mode sets the frequency from band and mode.
    m_txtDefaultFrequency->installEventFilter(this);
    m_cmbDefaultMode->installEventFilter(this);

    // The 5 Band award's bands.
    auto* fra5Band = new QGroupBox(QStringLiteral("Select 5 Band Award Bands"), m_fraBandsAndModes);
    fra5Band->setObjectName(QStringLiteral("fra5Band"));
    auto* frames = new QHBoxLayout(fra5Band);
    frames->setContentsMargins(4, 4, 4, 4);
    frames->setSpacing(4);
    for (int frame = 1; frame <= FiveBandChoice::FrameCount; ++frame) {
        auto* box = new QGroupBox(QStringLiteral("Band %1").arg(frame), fra5Band);
        box->setObjectName(QStringLiteral("fra5Band_%1").arg(frame));
        auto* options = new QVBoxLayout(box);
        options->setContentsMargins(4, 4, 4, 4);
        options->setSpacing(2);
        for (int j = 1; j <= FiveBandChoice::OptionsPerFrame; ++j) {
            // Options are numbered from 1 across all frames: the first of frame 1 is 0 *
            // OptionsPerFrame + 1 = 1, and the first of frame 2 is OptionsPerFrame + 1. m_opt5Band
            // counts from 0, so option n is found at n - 1.
            const int option = (frame - 1) * FiveBandChoice::OptionsPerFrame + j;
            auto* b = new QRadioButton(FiveBandChoice::CaptionOf(option), box);
            b->setObjectName(QStringLiteral("opt5Band_%1").arg(option));
            connect(b, &QRadioButton::clicked, this, [this, option] { opt5Band_Click(option); });
            m_opt5Band << b;
            options->addWidget(b);
        }
        frames->addWidget(box);
    }

    // The favourite frequencies.
    auto* fraFrequencies = new QGroupBox(QStringLiteral("Favorite Frequencies"), m_fraBandsAndModes);
    fraFrequencies->setObjectName(QStringLiteral("fraFrequencies"));
    auto* grid = new QGridLayout(fraFrequencies);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(4);
    grid->setContentsMargins(4, 4, 4, 4);
    // One name per column, in the column order of FavouriteGrid. The "txt" prefix matters:
    // eventFilter recognises a favourite cell by it.
    const char* arrays[] = {"txtCW", "txtDigital", "txtSSB"};
    for (int c = 0; c < FavouriteGrid::ColumnCount; ++c) {
        auto* title = new QLabel(FavouriteGrid::ColumnTitle(c), fraFrequencies);
        title->setObjectName(QStringLiteral("lblFrequencyColumn_%1").arg(c));
        grid->addWidget(title, 0, c + 1, Qt::AlignHCenter);
    }
    for (int row = 0; row < FavouriteGrid::RowCount; ++row) {
        auto* label = new QLabel(FavouriteGrid::RowLabel(row), fraFrequencies);
        label->setObjectName(QStringLiteral("lblFrequencyBand_%1").arg(row));
        grid->addWidget(label, row + 1, 0, Qt::AlignRight);
        QList<QLineEdit*> cells;
        for (int c = 0; c < FavouriteGrid::ColumnCount; ++c) {
            // A band without a frequency in this column gets a null entry, so that
            // m_favourites[row][c] still lines up with the grid. Every loop over the cells has to
            // test the pointer before using it.
            if (!FavouriteGrid::HasCell(row, c)) {
                cells << nullptr;
                continue;
            }
            auto* edit = new QLineEdit(fraFrequencies);
            edit->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(arrays[c])).arg(row));
            // Wide enough for three digits, the point and five decimals in the current font, with
            // 10 pixels added for the frame and margins.
            edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000.00000")) + 10);
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textChanged, this, [this, c] {
                if (m_loading)
                    return;
                // An edit in the SSB column also sets m_defaultsChanged, the flag bandsChanged
                // reads when it decides whether Save stays visible. The other columns only show
                // Save.
                if (c == BandPreferences::SSB)
                    m_defaultsChanged = true;
                showSave(c != BandPreferences::SSB || m_defaultsChanged || m_recalculation);
            });
            cells << edit;
            grid->addWidget(edit, row + 1, c + 1);
        }
        m_favourites << cells;
    }

    auto* left = new QVBoxLayout;
    left->addWidget(fraLogEntryDefaults, 0, Qt::AlignHCenter);
    left->addWidget(fra5Band);
    left->addStretch(1);
    auto* layout = new QHBoxLayout(m_fraBandsAndModes);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left);
    layout->addWidget(fraFrequencies, 0, Qt::AlignTop);
    return m_fraBandsAndModes;
}

QGroupBox* frmViewEditSettings::buildMisc()
{
    m_fraMisc = new QGroupBox(QStringLiteral("MRC Size And Logging Options"), m_fraSelection);
    m_fraMisc->setObjectName(QStringLiteral("fraMisc"));

    auto* fraMRC = new QGroupBox(QStringLiteral("MRC Card Size"), m_fraMisc);
    fraMRC->setObjectName(QStringLiteral("fraMRC"));
    auto* mrc = new QVBoxLayout(fraMRC);
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(i == 0 ? QStringLiteral("3x5 Index Cards") : QStringLiteral("4x6 Index Cards"), fraMRC);
        option->setObjectName(QStringLiteral("optMRC_%1").arg(i));
        connect(option, &QRadioButton::clicked, this, [this, i] { optMRC_Click(i); });
        m_optMRC << option;
        mrc->addWidget(option);
    }
    mrc->addStretch(1);

    auto* fraHomeCounty = new QGroupBox(QStringLiteral("Logging Options"), m_fraMisc);
    fraHomeCounty->setObjectName(QStringLiteral("fraHomeCounty"));
    auto* home = new QGridLayout(fraHomeCounty);
    m_ckbRCMFixed = new QCheckBox(QStringLiteral("Default to 'Running Clock Mode' - Fixed Logging"), fraHomeCounty);
    m_ckbRCMFixed->setObjectName(QStringLiteral("ckbRCMFixed"));
    m_ckbRCMMobile = new QCheckBox(QStringLiteral("Default to 'Running Clock Mode' - Mobile Logging"), fraHomeCounty);
    m_ckbRCMMobile->setObjectName(QStringLiteral("ckbRCMMobile"));
    m_txtDatabaseHomeCounty = new QLabel(fraHomeCounty);
    m_txtDatabaseHomeCounty->setObjectName(QStringLiteral("txtDatabaseHomeCounty"));
    m_ckbOtherHomeCounty = new QCheckBox(QStringLiteral("Use Alternate County Below"), fraHomeCounty);
    m_ckbOtherHomeCounty->setObjectName(QStringLiteral("ckbOtherHomeCounty"));
    m_cmbState = new QComboBox(fraHomeCounty);
    m_cmbState->setObjectName(QStringLiteral("cmbState"));
    m_cmbState->setAccessibleName(QStringLiteral("Alternate State"));
    m_cmbCounty = new QComboBox(fraHomeCounty);
    m_cmbCounty->setObjectName(QStringLiteral("cmbCounty"));
    m_cmbCounty->setAccessibleName(QStringLiteral("Alternate County"));
    m_cmbCounty->setMinimumContentsLength(18);
    home->addWidget(m_ckbRCMFixed, 0, 0, 1, 2);
    home->addWidget(m_ckbRCMMobile, 1, 0, 1, 2);
    home->addWidget(m_txtDatabaseHomeCounty, 2, 0, 1, 2);
    home->addWidget(m_ckbOtherHomeCounty, 3, 0, 1, 2);
    home->addWidget(m_cmbState, 4, 0);
    home->addWidget(m_cmbCounty, 4, 1);
    connect(m_ckbRCMFixed, &QCheckBox::clicked, this, [this] { showSave(true); });
    connect(m_ckbRCMMobile, &QCheckBox::clicked, this, [this] { showSave(true); });
    // The switch is passed to m_rules at the click itself, not held back until Save. Only
    // switching it on brings up Save as well.
    connect(m_ckbOtherHomeCounty, &QCheckBox::clicked, this, [this](bool on) {
        m_rules.SetOtherHomeCountyOn(on);
        if (on)
            showSave(true);
    });
    // activated reports the user's own choice, not an index set in code. A new state makes the old
    // county meaningless, so the county list is refilled with nothing chosen. Save appears only
    // while the alternate county is in use.
    connect(m_cmbState, &QComboBox::activated, this, [this] {
        if (m_session.eventsSuppressed() || m_loading)
            return;
        QString none;
        fillCounties(none);
        if (m_ckbOtherHomeCounty->isChecked())
            showSave(true);
    });
    connect(m_cmbCounty, &QComboBox::activated, this, [this] {
        if (!m_session.eventsSuppressed() && m_ckbOtherHomeCounty->isChecked())
            showSave(true);
    });

    auto* fraWeb = new QGroupBox(QStringLiteral("Web Addresses (empty: not used)"), m_fraMisc);
    fraWeb->setObjectName(QStringLiteral("fraWeb"));
    auto* web = new QGridLayout(fraWeb);
    const QList<SettingsScreenRules::WebAddress> addresses = SettingsScreenRules::WebAddresses();
    // The index ties each edit to its address: the entry of WebAddresses(), txtWeb_i and
    // misc.webAddresses all keep the same order, and nothing but the position links them.
    for (int i = 0; i < addresses.size(); ++i) {
        auto* label = new QLabel(addresses[i].caption, fraWeb);
        label->setObjectName(QStringLiteral("lblWeb_%1").arg(i));
        auto* edit = new QLineEdit(fraWeb);
        edit->setObjectName(QStringLiteral("txtWeb_%1").arg(i));
        edit->setMinimumWidth(300);
        label->setBuddy(edit);
        // textEdited fires only for the user's typing and not for setText, so this handler needs
        // no m_loading test, unlike the frequency fields.
        connect(edit, &QLineEdit::textEdited, this, [this] { showSave(true); });
        m_txtWeb << edit;
        web->addWidget(label, i, 0, Qt::AlignRight);
        web->addWidget(edit, i, 1);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(fraMRC);
    top->addWidget(fraHomeCounty, 1);
    auto* layout = new QVBoxLayout(m_fraMisc);
    layout->addLayout(top);
    layout->addWidget(fraWeb);
    return m_fraMisc;
}

// Whether there are unsaved changes, read from the Save button itself. isHidden looks at the
// button's own flag, so the answer still holds while m_fraMiddle around it is hidden; isVisible
// would turn false along with the frame.
bool frmViewEditSettings::saveShown() const
{
    return !m_middle[4]->isHidden();
}

void frmViewEditSettings::showSave(bool shown)
{
    m_middle[4]->setVisible(shown);
}

void frmViewEditSettings::showChrome(bool shown)
{
    m_fraFunction->setVisible(shown);
    m_fraReturn->setVisible(shown);
    // The middle buttons belong to a group, so their frame stays hidden as long as none is open.
    m_fraMiddle->setVisible(shown && m_group != Group::None);
}

// ---- Loading and activation

void frmViewEditSettings::Form_Load()
{
    if (m_services.setHelpCaption)
        m_services.setHelpCaption(QStringLiteral("This Screen - View/Edit Settings"));
    m_fraFunction->show();
    clsSettings& prefs = m_session.userSettings();
    // An empty card size becomes 4x6 before StoredCardIndex is asked further down.
    if (prefs.PreferenceMRCSize().isEmpty())
        prefs.setPreferenceMRCSize(QStringLiteral("MRC4x6"));
    m_ucRecalculateBooks->hide();

    // The state, book, band and mode lists are filled before any stored value is put in:
    // putStoredValues selects with findText, which can only find entries already in the list.
    clsPopulateCombo fill(m_session);
    const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();
    fill.State(m_cmbState, own.State(), false, false, false);
    fillTrackedBooks();
    clsPopulateCombo(m_session).Band(m_cmbDefaultBand, prefs.PreferenceBand());
    fill.LoadModes(this, m_cmbDefaultMode, prefs.PreferenceMode(), ModeLists::of(m_session).modes.colModes().listItems());

    // From here to the matching reset, changes to the fields are loading and not editing, so their
    // handlers leave Save and m_defaultsChanged alone.
    m_loading = true;
    putStoredValues();
    putStoredFiveBands();
    m_colorItems = m_rules.CurrentColors();
    m_cardIndex = m_rules.StoredCardIndex();
    setRadio(m_optMRC[m_cardIndex], true);
    // Setting the radio in code raises no click, so the handler is called directly. That records
    // the card index and passes the card prompt on, while m_loading keeps it from showing Save.
    optMRC_Click(m_cardIndex);
    for (int i = 0; i < m_txtWeb.size(); ++i)
        m_txtWeb[i]->setText(m_rules.StoredWebAddress(SettingsScreenRules::WebAddresses()[i].key));
    m_loading = false;
    m_fraMiddle->hide();
    showSave(false);
    m_colours->WireFocusColors(this);
    LoadToolTips(this, m_session.commonValues().shortDateFormat);
}

void frmViewEditSettings::Form_Activate()
{
    if (IsActivationSuppressed(this))
        return;
    // The general colours go on first. The colour preview and the 5 Band buttons further down
    // paint their own colours and have to come later, or this call could paint over them.
    m_colours->ApplyColor(this);
    writeHomeCountyLabel();
    {
        // Refilling the county list and setting the tick are not edits by the user, so m_loading
        // is on meanwhile.
        m_loading = true;
        QString county = m_session.userSettings().OtherHomeCounty();
        fillCounties(county);
        m_ckbOtherHomeCounty->setChecked(m_session.userSettings().OtherHomeCountyOn() == QLatin1String("1"));
        m_loading = false;
    }
    paintColorPreview();
    syncFiveBandButtons();
    m_fraReturn->show();
    m_fraFunction->show();
    m_lblLoadingNeedStatus->hide();
    if (m_services.setHelpCaption)
        m_services.setHelpCaption(QStringLiteral("This Screen - View/Edit Settings"));
    // The View/Edit Menu button starts as the marked default with the focus. It is looked up by
    // the object name makeButton gave it.
    if (auto* viewEdit = findChild<QPushButton*>(QStringLiteral("cmdButtons_1"))) {
        MarkDefaultButton(this, viewEdit->text(), m_session.userSettings());
        viewEdit->setFocus();
    }
}

void frmViewEditSettings::writeHomeCountyLabel()
{
    // Only the label: the state list keeps the alternate county's state.
    m_txtDatabaseHomeCounty->setText(SettingsScreenRules::HomeCountyLabel(CountyHunterDirectory::of(m_session).own()));
}

// Fills the county list for the state now shown in m_cmbState, so the state must be selected
// first. An empty county leaves nothing chosen.
void frmViewEditSettings::fillCounties(const QString& county)
{
    // The list filler works on a copy, so the caller's string stays as it was.
    QString wanted = county;
    clsPopulateCombo(m_session).County(m_cmbCounty, m_cmbState->currentText(), wanted);
    if (county.isEmpty())
        m_cmbCounty->setCurrentIndex(-1);
    // DC has no counties to choose from, so the county list is hidden for it. The comparison
    // ignores case.
    m_cmbCounty->setVisible(m_cmbState->currentText().compare(QLatin1String("DC"), Qt::CaseInsensitive) != 0);
}

// ---- Buttons

void frmViewEditSettings::cmdButtons_Click(int index)
{
    // Only the group buttons ask here. With Save visible, pressing 12 asks first, and on Yes
    // saveGroup stores the group still open, because m_group changes only in openGroup afterwards.
    // Asking later would save the wrong group.
    if (saveShown() && index >= 10 && index <= 19) {
        if (m_session.prompt().ask(m_session.appTitle(), QLatin1String(SaveQuestion), Prompt::Buttons::YesNo, Prompt::Icon::Question,
                                   Prompt::Yes)
            == Prompt::Yes)
            saveGroup();
    }
    switch (index) {
    case 0:
    case 1:
        // closeEvent reads both values, so they are set before the screen is unloaded. m_leaving
        // makes it skip its question about unsaved changes.
        m_returnTo = index == 0 ? MainMenu : ViewEditMenu;
        m_leaving = true;
        UnloadScreen(this);
        return;
    case 10: openGroup(Group::ColorScheme); return;
    case 11: openGroup(Group::BandsAndModes); return;
    case 12: openGroup(Group::TrackedBooks); return;
    case 13: openGroup(Group::Misc); return;
    default:
        if (index >= 20 && index <= 24)
            middleAction(index);
        return;
    }
}

// Makes one group current: hides all four frames, loads and shows the chosen one, sets up its
// middle buttons and starts with Save hidden. m_group set here decides what middleAction and
// saveGroup do.
void frmViewEditSettings::openGroup(Group group)
{
    m_group = group;
    for (QGroupBox* frame : {m_fraColorScheme, m_fraBandsAndModes, m_fraTrackedBooks, m_fraMisc})
        frame->hide();
    // Indexed by the group's number, as are the rows in setMiddleRow. The enum and both tables
    // must keep the order None, ColorScheme, BandsAndModes, TrackedBooks, Misc.
    static const char* captions[] = {"Preferences", "Color Scheme", "Bands and Modes", "Tracked Books", "Settings - Misc"};
    m_fraSelection->setTitle(QLatin1String(captions[int(group)]));
    switch (group) {
    case Group::ColorScheme:
        m_fraColorScheme->show();
        setRadio(m_optControlItem[0], true);
        // chooseColor edits the item in m_selectedItem. It is set here because checking the option
        // in code does not run optControlItem_Click.
        m_selectedItem = 0;
        break;
    case Group::BandsAndModes:
        m_loading = true;
        putStoredValues();
        m_loading = false;
        m_fraBandsAndModes->show();
        break;
    case Group::TrackedBooks:
        m_fraTrackedBooks->show();
        break;
    case Group::Misc:
        m_loading = true;
        putStoredMisc();
        m_loading = false;
        m_fraMisc->show();
        break;
    case Group::None:
        break;
    }
    setMiddleRow(group);
    // Has to come after the loaders above, since putStoredValues sets Save from m_recalculation
    // and may have shown it.
    showSave(false);
    m_fraMiddle->show();
}

// Gives buttons 20 to 23 their captions for the group and hides the ones it does not use; 24 is
// Save in every group. For Tracked Books, 20 and 23 are hidden, 21 reads "Select All" and 22
// "Clear All". What a number does is decided in middleAction, so a caption moved here must move
// there too.
void frmViewEditSettings::setMiddleRow(Group group)
{
    struct Row
    {
        const char* caption;
        QList<const char*> buttons; // 20 to 23; nullptr hides
    };
    static const Row rows[] = {
        {"", {nullptr, nullptr, nullptr, nullptr}},
        {"Color Scheme", {"Color Pallet", "Reset", "Set Defaults", nullptr}},
        {"Bands And Modes", {nullptr, "Reset", "Set Default Frequencies", "Set Default 5 Band"}},
        {"Tracked Books", {nullptr, "Select All", "Clear All", nullptr}},
        {"Settings - Misc", {nullptr, "Reset", nullptr, nullptr}},
    };
    const Row& row = rows[int(group)];
    m_fraMiddle->setTitle(QLatin1String(row.caption));
    for (int i = 0; i < 4; ++i) {
        m_middle[i]->setText(row.buttons[i] ? QLatin1String(row.buttons[i]) : QString());
        m_middle[i]->setVisible(row.buttons[i] != nullptr);
    }
    m_middle[4]->setText(QStringLiteral("Save"));
}

// Runs a middle button. Save is handled first because it is the same for all groups; every other
// number depends on m_group, so 21 resets three of the groups but selects all books in the fourth.
void frmViewEditSettings::middleAction(int index)
{
    if (index == 24) {
        // Save stays visible when saveGroup returns false, so the user can correct the values and
        // try again.
        if (saveGroup())
            showSave(false);
        return;
    }
    switch (m_group) {
    case Group::ColorScheme:
        if (index == 20)
            chooseColor();
        else if (index == 21) {
            m_colorItems = m_rules.CurrentColors();
            paintColorPreview();
        } else if (index == 22)
            setColorDefaults();
        break;
    case Group::TrackedBooks:
        if (index == 21 || index == 22)
            selectAllTracked(index == 21);
        break;
    case Group::BandsAndModes:
        if (index == 21) {
            m_loading = true;
            putStoredValues();
            putStoredFiveBands();
            m_loading = false;
            // Reset also drops an accepted recalculation, so the next band change asks again. The
            // flags are cleared after the loaders, and Save is hidden last because putStoredValues
            // sets it from m_recalculation.
            m_defaultsChanged = false;
            m_recalculation = false;
            showSave(false);
        } else if (index == 22)
            setDefaultFrequencies();
        else if (index == 23) {
            // The defaults are shown first and the question follows. If the user cancels it,
            // bandsChanged puts the stored five bands back.
            m_fiveBand.SetDefaults();
            syncFiveBandButtons();
            bandsChanged();
        }
        break;
    case Group::Misc:
        if (index == 21) {
            m_loading = true;
            putStoredMisc();
            m_loading = false;
            showSave(false);
        }
        break;
    case Group::None:
        break;
    }
}

// Stores the open group and tells whether it was taken. False means either that saveBandsAndModes
// was refused or that a standard exception was caught and shown. saveTrackedBooks and
// saveBandsAndModes bring their hidden frames back before they rethrow, so the message appears
// over a usable screen.
bool frmViewEditSettings::saveGroup()
{
    try {
        switch (m_group) {
        case Group::ColorScheme:
            m_rules.SaveColors(m_colorItems);
            return true;
        case Group::TrackedBooks:
            saveTrackedBooks();
            return true;
        case Group::BandsAndModes:
            return saveBandsAndModes();
        case Group::Misc:
            m_rules.SaveMisc(miscShown());
            return true;
        case Group::None:
            return true;
        }
    } catch (const std::exception& error) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("The settings could not be saved:\n") + QString::fromUtf8(error.what()),
                                Prompt::Icon::Critical);
    }
    return false;
}

// ---- Bands and modes

void frmViewEditSettings::putStoredValues()
{
    // Callers switch m_loading on around this method; without it the texts set below would count
    // as edits. It fills both the band fields and the home county and clock mode fields, which is
    // why putStoredMisc uses it too.
    const clsSettings& prefs = m_session.userSettings();
    m_ckbOtherHomeCounty->setChecked(prefs.OtherHomeCountyOn() == QLatin1String("1"));
    {
        ScopedEventSuppression suppressed(m_session);
        // MatchFixedString compares the whole text and ignores case, so a stored " tx " is trimmed
        // and finds "TX". An unknown state gives -1 and leaves the list as it is.
        const int state = m_cmbState->findText(prefs.OtherHomeCountyState().trimmed(), Qt::MatchFixedString);
        if (state >= 0)
            m_cmbState->setCurrentIndex(state);
    }
    // Comes after the state has been selected, since fillCounties reads the state from the list.
    fillCounties(prefs.OtherHomeCounty());
    m_ckbRCMFixed->setChecked(prefs.RCMFixedOn() == QLatin1String("1"));
    m_ckbRCMMobile->setChecked(prefs.RCMMobileOn() == QLatin1String("1"));
    putBandsAndModes(m_rules.StoredBandsAndModes());
    m_defaultsChanged = false;
    // An accepted recalculation is still waiting to be saved, so Save stays up for it. Callers
    // that want it hidden do so afterwards.
    showSave(m_recalculation);
}

void frmViewEditSettings::putBandsAndModes(const SettingsScreenRules::BandsAndModes& values)
{
    const int mode = m_cmbDefaultMode->findText(values.defaultMode, Qt::MatchFixedString);
    if (mode >= 0)
        m_cmbDefaultMode->setCurrentIndex(mode);
    m_txtDefaultFrequency->setText(values.defaultFrequency);
    // The band list follows the frequency and not values.defaultBand, so the two fields agree on
    // screen. A copy is passed because values is const.
    QString frequency = values.defaultFrequency;
    SetBandFromFrequency(frequency, m_cmbDefaultBand);
    for (int row = 0; row < FavouriteGrid::RowCount; ++row) {
        for (int c = 0; c < FavouriteGrid::ColumnCount; ++c) {
            if (QLineEdit* edit = m_favourites[row][c])
                edit->setText(values.favourites[row][c]);
        }
    }
}

// Takes the stored five bands into m_fiveBand and redraws the buttons from it, dropping any choice
// not yet saved.
void frmViewEditSettings::putStoredFiveBands()
{
    m_fiveBand.Load(m_rules.StoredBandsAndModes().fiveBands);
    syncFiveBandButtons();
}

// Redraws every 5 Band option from m_fiveBand, which holds the real choice; the buttons only
// mirror it. Each option is set explicitly, checked or not, because setRadio changes just the one
// it is given. Options that cannot be chosen get the locked background. The colours come from the
// user settings, so this has to run again when those change.
void frmViewEditSettings::syncFiveBandButtons()
{
    const clsSettings& prefs = m_session.userSettings();
    for (int option = 1; option <= FiveBandChoice::OptionCount; ++option) {
        QRadioButton* b = m_opt5Band[option - 1];
        setRadio(b, m_fiveBand.IsSelected(option));
        const bool enabled = m_fiveBand.IsEnabled(option);
        b->setEnabled(enabled);
        const quint32 back = enabled ? prefs.InputBoxBackColor() : prefs.InputBoxLockedBackColor();
        paintSample(b, ColorApplier::ToQColor(prefs.OptionBoxTextColor()), ColorApplier::ToQColor(back));
    }
}

// m_fiveBand decides what the click means. The buttons are then redrawn from it, as a choice in
// one frame can matter for the options in others, and only then is the user asked about the
// recalculation.
void frmViewEditSettings::opt5Band_Click(int option)
{
    m_fiveBand.Click(option);
    syncFiveBandButtons();
    bandsChanged();
}

void frmViewEditSettings::bandsChanged()
{
    // Once accepted, further changes of the bands need no second warning.
    if (m_loading || m_recalculation)
        return;
    // OK sets m_recalculation, which silences this question until the next save or reset. Cancel
    // puts the stored bands back, with m_loading on during the change.
    const Prompt::Answer answer = m_session.prompt().ask(QStringLiteral("Do you want to recalculate the '5 Band' book??"),
                                                         QStringLiteral("WARNING - If you change the default 5 Bands, \n"
                                                                        "you will have to recalculate the '5 Band Book'"),
                                                         Prompt::Buttons::OkCancel, Prompt::Icon::Critical, Prompt::Ok);
    if (answer == Prompt::Ok) {
        m_recalculation = true;
    } else {
        m_loading = true;
        putStoredFiveBands();
        m_loading = false;
        m_recalculation = false;
    }
    // After Cancel, Save stays only for other edits: if the default frequency was changed before,
    // m_defaultsChanged is true and Save remains; if nothing else was changed, both flags are
    // false and it goes.
    showSave(m_defaultsChanged || m_recalculation);
}

// Collects what the screen shows, unchecked, for SaveBandsAndModes. Grid places without a field
// keep the value they start with. The five bands come from m_fiveBand and not from the buttons.
SettingsScreenRules::BandsAndModes frmViewEditSettings::bandsAndModesShown() const
{
    SettingsScreenRules::BandsAndModes values;
    values.defaultBand = m_cmbDefaultBand->currentText();
    values.defaultMode = m_cmbDefaultMode->currentText();
    values.defaultFrequency = m_txtDefaultFrequency->text();
    for (int row = 0; row < FavouriteGrid::RowCount; ++row) {
        for (int c = 0; c < FavouriteGrid::ColumnCount; ++c) {
            if (QLineEdit* edit = m_favourites[row][c])
                values.favourites[row][c] = edit->text();
        }
    }
    values.fiveBands = m_fiveBand.Bands();
    return values;
}

// Puts the default mode, frequency and favourites on screen; this method stores nothing. m_loading
// stays off on purpose of the handlers: every text that really changes raises textChanged, which
// brings up Save. Texts already equal to the default raise nothing.
void frmViewEditSettings::setDefaultFrequencies()
{
    const SettingsScreenRules::BandsAndModes defaults = m_rules.DefaultBandsAndModes();
    {
        // The mode list's handler tests eventsSuppressed, so changing the mode here does not show
        // Save by itself.
        ScopedEventSuppression suppressed(m_session);
        const int mode = m_cmbDefaultMode->findText(defaults.defaultMode, Qt::MatchFixedString);
        if (mode >= 0)
            m_cmbDefaultMode->setCurrentIndex(mode);
        m_txtDefaultFrequency->setText(defaults.defaultFrequency);
        QString frequency = defaults.defaultFrequency;
        SetBandFromFrequency(frequency, m_cmbDefaultBand);
    }
    for (int row = 0; row < FavouriteGrid::RowCount; ++row) {
        for (int c = 0; c < FavouriteGrid::ColumnCount; ++c) {
            if (QLineEdit* edit = m_favourites[row][c])
                edit->setText(defaults.favourites[row][c]);
        }
    }
}

// Checks a favourite when the focus leaves it. A refused text gives false and stays as typed. An
// accepted one may come back in a corrected form and is written back only if it differs, which
// then counts as an edit and shows Save.
bool frmViewEditSettings::validateFavourite(QLineEdit* edit)
{
    const std::optional<QString> checked = FavouriteGrid::Checked(m_session, edit->text());
    if (!checked)
        return false;
    if (*checked != edit->text())
        edit->setText(*checked);
    return true;
}

bool frmViewEditSettings::saveBandsAndModes()
{
    const SettingsScreenRules::BandsAndModes values = bandsAndModesShown();
    const QStringList stored = m_rules.StoredBandsAndModes().fiveBands;
    // Finds out whether the five bands changed, which only decides if the progress control
    // replaces the frames. An incomplete choice never counts. The flag is then reused to collect
    // differences: stored "40m " against "40M" is equal after the trim and without case, while a
    // missing stored entry reads as empty and so differs from any band name.
    bool rebuild = m_fiveBand.Complete();
    if (rebuild) {
        rebuild = false;
        for (int n = 0; n < FiveBandChoice::FrameCount; ++n)
            rebuild = rebuild || values.fiveBands[n].compare(stored.value(n).trimmed(), Qt::CaseInsensitive) != 0;
    }
    // While the book is rebuilt the frames are hidden, so their buttons cannot be pressed, and the
    // progress control takes their place.
    QWidget* frames[] = {m_fraBandsAndModes, m_fraFunction, m_fraReturn, m_fraMiddle};
    if (rebuild) {
        for (QWidget* w : frames)
            w->hide();
        m_ucRecalculateBooks->show();
    }
    SettingsScreenRules::SaveResult result = SettingsScreenRules::SaveResult::Refused;
    try {
        // The values go to m_rules together with the progress control. On an exception the frames
        // must return before the rethrow, because saveGroup shows the message and the user then
        // carries on with this screen.
        result = m_rules.SaveBandsAndModes(values, m_ucRecalculateBooks);
    } catch (...) {
        m_ucRecalculateBooks->hide();
        for (QWidget* w : frames)
            w->show();
        throw;
    }
    // The progress control's end: the frames come back.
    m_ucRecalculateBooks->hide();
    for (QWidget* w : frames)
        w->show();
    if (result == SettingsScreenRules::SaveResult::Refused)
        return false;
    // Clearing m_recalculation lets the next band change ask its question again.
    m_recalculation = false;
    m_defaultsChanged = false;
    // A failed rebuild still counts as handled: the method returns true, and the buttons go back
    // to the five bands that are stored now. m_loading keeps that from looking like an edit.
    if (result == SettingsScreenRules::SaveResult::RebuildFailed) {
        m_loading = true;
        putStoredFiveBands();
        m_loading = false;
    }
    return true;
}

// ---- Colour scheme

void frmViewEditSettings::optControlItem_Click(int index)
{
    m_selectedItem = index;
}

// Shows the colours in m_colorItems on the screen before they are saved. The options act as
// samples: each pair of background and text items is painted together, so a changed text colour
// can be judged against its background.
void frmViewEditSettings::paintColorPreview()
{
    const auto c = [this](int item) { return ColorApplier::ToQColor(m_colorItems[size_t(item)]); };
    // Items 0 and 1: the screen's frames and labels and the screen itself.
    for (QWidget* w : findChildren<QWidget*>()) {
        // Covers the descendants only; findChildren does not return the screen itself, so its own
        // palette is set separately below.
        if (ColorApplier::KindOf(w->objectName()) == ColorApplier::Kind::Screen || w->objectName().startsWith(QLatin1String("xlbl")))
            paintSample(w, c(1), c(0));
    }
    QPalette p = palette();
    p.setColor(QPalette::Window, c(0));
    setPalette(p);
    setAutoFillBackground(true);
    paintSample(m_optControlItem[0], c(1), c(0));
    paintSample(m_optControlItem[1], c(1), c(0));
    paintSample(m_optControlItem[2], c(3), c(2));
    paintSample(m_optControlItem[3], c(3), c(2));
    // Items 4 and 5 are the locked and the normal input background, both shown with the input text
    // colour, item 6.
    paintSample(m_optControlItem[4], c(6), c(4));
    paintSample(m_optControlItem[5], c(6), c(5));
    paintSample(m_optControlItem[6], c(6), c(5));
    // Only the background of the default button can be chosen, so this sample keeps the text
    // colour it already has.
    paintSample(m_optControlItem[7], m_optControlItem[7]->palette().color(QPalette::WindowText), c(7));
}

void frmViewEditSettings::chooseColor()
{
    // The picker opens with the colour chosen last, which makes it easy to give several items the
    // same one. Before the first choice m_lastColor is invalid and the item's own colour is used.
    const QColor initial = m_lastColor.isValid() ? m_lastColor : ColorApplier::ToQColor(m_colorItems[size_t(m_selectedItem)]);
    const std::optional<QColor> chosen = m_services.chooseColor(initial, this);
    if (!chosen)
        return;
    m_lastColor = *chosen;
    m_colorItems[size_t(m_selectedItem)] = ColorApplier::FromQColor(*chosen);
    // The default button colour goes into the settings at once, without waiting for Save, because
    // MarkDefaultButton is given the settings and not m_colorItems when the focus moves.
    if (m_selectedItem == 7)
        m_session.userSettings().setDefaultButtonBackColor(m_colorItems[7]);
    paintColorPreview();
    showSave(true);
}

void frmViewEditSettings::setColorDefaults()
{
    // The defaults are applied first and then read back into m_colorItems; in the other order the
    // preview would show the old colours. The 5 Band buttons take their colours from the settings
    // and so are redrawn too.
    m_colours->ApplyColorDefaults(this);
    m_colorItems = m_rules.CurrentColors();
    paintColorPreview();
    syncFiveBandButtons();
    showSave(true);
}

// ---- Tracked books

void frmViewEditSettings::fillTrackedBooks()
{
    QList<BookListItem> books;
    for (const SettingsScreenRules::TrackedEntry& entry : m_rules.TrackedBookEntries())
        books << BookListItem{entry.book, entry.tracked};
    clsPopulateListBox(m_session).PopulateBookListBox(this, m_lstTrackedBooks, false, false, false, books);
    // NoUpdate clears the current row without touching the selection, which here holds the tracked
    // books.
    m_lstTrackedBooks->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
}

// Selects or clears every book. Selecting in code raises no itemClicked, so Save is shown
// explicitly.
void frmViewEditSettings::selectAllTracked(bool selected)
{
    for (int i = 0; i < m_lstTrackedBooks->count(); ++i)
        m_lstTrackedBooks->item(i)->setSelected(selected);
    m_lstTrackedBooks->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    showSave(true);
}

void frmViewEditSettings::saveTrackedBooks()
{
    // Every book is passed with its state, not just the selected ones, so m_rules also learns
    // which books are no longer tracked. The item text identifies the book.
    QList<SettingsScreenRules::TrackedEntry> entries;
    for (int i = 0; i < m_lstTrackedBooks->count(); ++i)
        entries << SettingsScreenRules::TrackedEntry{m_lstTrackedBooks->item(i)->text(), m_lstTrackedBooks->item(i)->isSelected()};

    for (QWidget* w : std::initializer_list<QWidget*>{m_fraReturn, m_fraMiddle, m_fraFunction, m_fraTrackedBooks})
        w->hide();
    // Used on success and on failure alike, so that neither path leaves the user on a screen
    // without buttons.
    const auto restore = [this] {
        m_lblLoadingNeedStatus->hide();
        m_fraTrackedBooks->show();
        for (QWidget* w : std::initializer_list<QWidget*>{m_fraReturn, m_fraMiddle, m_fraFunction})
            w->show();
    };
    WaitCursor hourglass;
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Reloading Tracked Books"));
    m_lblLoadingNeedStatus->clear();
    m_lblLoadingNeedStatus->show();
    // m_rules reports through this object during the save, and its lines land in the list that
    // stands in for the hidden frames.
    StatusList status(m_lblLoadingNeedStatus);
    try {
        m_rules.SaveTrackedBooks(entries, &status);
    } catch (...) {
        // The frames return before the rethrow, as saveGroup will show the error on this screen.
        restore();
        throw;
    }
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Tracked Books Reloaded"));
    restore();
}

// ---- Misc

void frmViewEditSettings::optMRC_Click(int index)
{
    // The card size goes to m_rules at the click, and the prompt it returns is passed on if a
    // listener is set. Form_Load calls this as well, with m_loading on, so that Save stays hidden.
    m_cardIndex = index;
    const QString prompt = m_rules.ChooseCardSize(index);
    if (m_services.cardPromptChanged)
        m_services.cardPromptChanged(prompt);
    if (!m_loading)
        showSave(true);
}

void frmViewEditSettings::putStoredMisc()
{
    const SettingsScreenRules::Misc misc = m_rules.StoredMisc();
    // Sets the county, state and clock mode fields of this group. It may show Save for a waiting
    // recalculation, so Save is hidden again at the end.
    putStoredValues();
    m_cardIndex = misc.cardIndex;
    setRadio(m_optMRC[misc.cardIndex], true);
    // value(i) gives an empty text when the stored list is shorter than the row of fields, where
    // an index would run past the end.
    for (int i = 0; i < m_txtWeb.size(); ++i)
        m_txtWeb[i]->setText(misc.webAddresses.value(i));
    showSave(false);
}

// Collects the group's fields for SaveMisc. The card size comes from m_cardIndex, kept by
// optMRC_Click, and the web addresses follow the order of m_txtWeb.
SettingsScreenRules::Misc frmViewEditSettings::miscShown() const
{
    SettingsScreenRules::Misc misc;
    misc.cardIndex = m_cardIndex;
    misc.otherHomeCountyOn = m_ckbOtherHomeCounty->isChecked();
    misc.otherHomeCountyState = m_cmbState->currentText();
    misc.otherHomeCounty = m_cmbCounty->currentText();
    misc.rcmFixedOn = m_ckbRCMFixed->isChecked();
    misc.rcmMobileOn = m_ckbRCMMobile->isChecked();
    for (QLineEdit* edit : m_txtWeb)
        misc.webAddresses << edit->text();
    return misc;
}

// ---- Events

bool frmViewEditSettings::eventFilter(QObject* watched, QEvent* event)
{
    // A button that gets the focus becomes the marked default. The remaining work is done when a
    // field loses the focus, so that half-typed frequencies are not checked.
    if (event->type() == QEvent::FocusIn) {
        if (auto* b = qobject_cast<QPushButton*>(watched))
            MarkDefaultButton(this, b->text(), m_session.userSettings());
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == m_txtDefaultFrequency) {
            QString frequency = m_txtDefaultFrequency->text();
            SetBandFromFrequency(frequency, m_cmbDefaultBand);
        } else if (watched == m_cmbDefaultMode) {
            // Leaving the mode works the other way round from leaving the frequency: the frequency
            // field is set from the band and mode shown.
            SetDefaultFrequency(m_session, m_cmbDefaultBand, m_cmbDefaultMode, m_txtDefaultFrequency);
        } else if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit != m_txtDefaultFrequency && edit->objectName().startsWith(QLatin1String("txt"))
                                                                      && !edit->objectName().startsWith(QLatin1String("txtWeb"))) {
            // A favourite the frequency check refuses cannot be left.
            if (!validateFavourite(edit) && isVisible())
                QMetaObject::invokeMethod(edit, [edit] { edit->setFocus(); }, Qt::QueuedConnection);
        }
    }
    // The event is only watched, not consumed, so the field or button still handles its own focus
    // change.
    return QWidget::eventFilter(watched, event);
}

void frmViewEditSettings::closeEvent(QCloseEvent* event)
{
    // Asks only when the window is closed by other means than buttons 0 and 1, which set
    // m_leaving. The answer does not stop the close: the event is accepted whatever saveGroup
    // returns.
    if (!m_leaving && saveShown()) {
        if (m_session.prompt().ask(m_session.appTitle(), QLatin1String(SaveQuestion), Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Yes)
            == Prompt::Yes)
            saveGroup();
    }
    setProperty("Unloaded", true);
    if (m_services.showScreen)
        m_services.showScreen(m_returnTo);
    event->accept();
}
