// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/screens/frmImportADIF.h"

#include "core/Session.h"
#include "core/clsCheckValue.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "core/screens/clsPopulateCombo.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/Prompt.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/UCThinking.h"
#include "widgets/clsTooltips.h"
#include "widgets/MainWindowHost.h"
#include "transfer/clsADIF.h"
#include "transfer/screens/frmADICallFixer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Collects the choices for an ADIF import, runs it and shows its problem counts. The constructor
// builds the widgets, Form_Load fills in the user's own state and county, and Form_Activate resets
// the screen at each opening. The state and county choices decide through updateAdifFrame whether
// the Import button is visible. StartADIFImport asks for confirmation and a file, swaps the
// options for the progress display, hands the choices to a clsADIF and runs it; finished swaps the
// panels back.
const char* const kRows[14] = {"70 CM:", "1.25 Meters:", "2 Meters:", "6 Meters:", "10 Meters:", "12 Meters:", "15 Meters:",
                               "17 Meters:", "20 Meters:", "30 Meters:", "40 Meters:", "60 Meters:", "80 Meters:", "160 Meters:"};
// The order is that of ImportCounters::values, because showCounters fills the boxes by the same
// index. Moving a caption alone would put it beside another counter's number.
const char* const kCounters[10] = {"New Calls:", "Unknown Counties - His:", "Unknown Counties - Mine:", "Bad Dates:", "Bad Times:",
                                   "Bad His RST:", "Bad My RST:", "Bad Frequencies:", "Bad Bands:", "Bad Modes:"};
// One letter per operation button, in button order: the third button, Portable, has index 2 and
// gives "P".
const QString kLetters = QStringLiteral("FMPU");
// Stems of the boxes' object names, one per mode column: row 4 of the second column is "txtCW_4".
const char* const kColumns[3] = {"txtSSB", "txtCW", "txtDigital"};

} // namespace

frmImportADIF::frmImportADIF(MainWindowHost& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_colours(new ColorApplier(main.session().userSettings(), this))
    , m_newImportTip(std::make_unique<clsTooltips>())
    , m_appendImportTip(std::make_unique<clsTooltips>())
{
    setObjectName(QStringLiteral("frmImportADIF"));
    setWindowTitle(QStringLiteral("ADIF File Processing"));
    // Has to come first, since the colour wiring and the event filters below need the widgets to
    // exist.
    buildLayout();
    // Inputs take the focus colour while they have the focus; the combos type ahead.
    m_colours->WireFocusColors(this);
    auto* typeAhead = new ComboAutoComplete(m_main.session(), this);
    for (QComboBox* combo : {m_cmbMYState, m_cmbMyCounty}) {
        typeAhead->attach(combo);
        combo->installEventFilter(this);
    }
    // The filter sees these buttons gain the focus and marks the focused one as the default.
    for (QPushButton* button : {m_cmdImport, m_cmdFixData, m_cmdMainMenu})
        button->installEventFilter(this);
    // The callable given to the import for its call-fixing phase. exec holds the caller until the
    // dialog is closed, and the dialog is gone when the call returns.
    m_fixer = [this] {
        frmADICallFixer fixer(m_main.session(), this);
        fixer.exec();
    };
}

// Defined here, where clsTooltips is a complete type, as unique_ptr needs in order to delete the
// tips.
frmImportADIF::~frmImportADIF() = default;

QPushButton* frmImportADIF::cmdButtons(int index) const
{
    // The numbers match the object names: 10 is Import and 11 is Fix Data. Any other index, not
    // just 0, gives Main Menu.
    return index == 10 ? m_cmdImport : index == 11 ? m_cmdFixData : m_cmdMainMenu;
}

void frmImportADIF::buildLayout()
{
    // Returns the widget it has named, with its own type, so that a widget can be created, named
    // and placed in one expression.
    auto named = [](auto* widget, const QString& name) {
        widget->setObjectName(name);
        return widget;
    };
    auto* fraHeader = named(new QFrame, QStringLiteral("fraHeader"));
    auto* header = new QHBoxLayout(fraHeader);
    auto* title = named(new QLabel(QStringLiteral("Import ADIF File")), QStringLiteral("lblScreenName"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    title->setFont(bold);
    header->addWidget(title);
    header->addStretch();
    header->addWidget(named(new QLabel(m_main.session().currentCall()), QStringLiteral("lblCall")));

    // Import type, operation and location.
    auto* fraType = named(new QGroupBox(QStringLiteral("Import Type")), QStringLiteral("fraImportType"));
    auto* typeLayout = new QVBoxLayout(fraType);
    m_optImportType[0] = new QRadioButton(QStringLiteral("New Import"));
    m_optImportType[1] = new QRadioButton(QStringLiteral("Append Import"));
    for (int i = 0; i < 2; ++i) {
        m_optImportType[i]->setObjectName(QStringLiteral("optImportType_%1").arg(i));
        typeLayout->addWidget(m_optImportType[i]);
        // clicked is emitted for the user's click and not for setChecked, so choosing a type from
        // code brings up no warning.
        connect(m_optImportType[i], &QRadioButton::clicked, this, [this, i] { optImportType_Click(i); });
    }
    m_newImportTip->CreateBalloon(m_optImportType[0],
                                  QStringLiteral("This option should be used only when you are importing your ADIF for the first tine\n"),
                                  QStringLiteral("New Import"));
    m_appendImportTip->CreateBalloon(m_optImportType[1],
                                     QStringLiteral("This option should be used when you are importing additional ADIF contacts\n"),
                                     QStringLiteral("Append Import"));

    auto* fraOpLoc = named(new QGroupBox(QStringLiteral("My Operation and Location")), QStringLiteral("fraMyOperationAndLocation"));
    auto* opLocLayout = new QVBoxLayout(fraOpLoc);
    auto* help = named(new QPushButton(QStringLiteral("Help")), QStringLiteral("cmdHelp"));
    connect(help, &QPushButton::clicked, this, [this] {
        m_main.showScreenHelp();
    });
    auto* fraOp = named(new QGroupBox(QStringLiteral("My Operation")), QStringLiteral("fraMyOperation"));
    auto* opLayout = new QHBoxLayout(fraOp);
    const char* ops[4] = {"Fixed", "Mobile", "Portable", "Unspecified"};
    for (int i = 0; i < 4; ++i) {
        m_optMyOperation[i] = named(new QRadioButton(QLatin1String(ops[i])), QStringLiteral("optMyOperation_%1").arg(i));
        opLayout->addWidget(m_optMyOperation[i]);
    }
    // One operation is checked from the start, and the radio buttons keep it at exactly one, so
    // the import finds a letter for it.
    m_optMyOperation[0]->setChecked(true);
    auto* fraLoc = named(new QGroupBox(QStringLiteral("My Location")), QStringLiteral("fraMyLocation"));
    auto* locLayout = new QGridLayout(fraLoc);
    m_ckbUseCommentField = named(new QCheckBox(QStringLiteral("Use ADIF Comment Field 'County,St' for your County")),
                                 QStringLiteral("ckbUseCommentField"));
    m_cmbMYState = named(new QComboBox, QStringLiteral("cmbMYState"));
    m_cmbMyCounty = named(new QComboBox, QStringLiteral("cmbMyCounty"));
    auto* lblHomeCounty = named(new QLabel, QStringLiteral("lblHomeCounty"));
    locLayout->addWidget(m_ckbUseCommentField, 0, 0, 1, 2);
    locLayout->addWidget(named(new QLabel(QStringLiteral("State")), QStringLiteral("lblMyState")), 1, 0);
    locLayout->addWidget(m_cmbMYState, 1, 1);
    locLayout->addWidget(named(new QLabel(QStringLiteral("County")), QStringLiteral("lblMyCounty")), 2, 0);
    locLayout->addWidget(m_cmbMyCounty, 2, 1);
    locLayout->addWidget(lblHomeCounty, 3, 0, 1, 2);
    opLocLayout->addWidget(help, 0, Qt::AlignRight);
    opLocLayout->addWidget(fraOp);
    opLocLayout->addWidget(fraLoc);

    // A state picked from the list is a change at once; one typed ahead is taken as a change
    // once the key is dealt with (eventFilter), and the counties come when the state is left.
    connect(m_cmbMYState, &QComboBox::activated, this, [this] { cmbMYState_Change(); });
    // The signal also comes when code clears or refills the list and the index changes, so the
    // Import button follows those changes too.
    connect(m_cmbMyCounty, &QComboBox::currentIndexChanged, this, [this] { updateAdifFrame(); });

    // Favourite frequencies.
    auto* fraFreq = named(new QGroupBox(QStringLiteral("Favorite Frequencies")), QStringLiteral("fraFavoriteFrequencies"));
    auto* freqLayout = new QGridLayout(fraFreq);
    freqLayout->addWidget(new QLabel(QStringLiteral("SSB/FM")), 0, 1);
    freqLayout->addWidget(new QLabel(QStringLiteral("CW")), 0, 2);
    freqLayout->addWidget(new QLabel(QStringLiteral("Digital")), 0, 3);
    // Grid row 0 holds the headings, so band n sits in row n + 1. The 14 bands fill rows 1 to 14
    // and the check box below them takes row 15.
    for (int row = 0; row < 14; ++row) {
        freqLayout->addWidget(new QLabel(QLatin1String(kRows[row])), row + 1, 0);
        for (int col = 0; col < 3; ++col) {
            auto* box = named(new QLineEdit, QStringLiteral("%1_%2").arg(QLatin1String(kColumns[col])).arg(row));
            box->setMaximumWidth(90);
            m_frequencies[row][col] = box;
            freqLayout->addWidget(box, row + 1, col + 1);
            // The SSB/FM and CW boxes are checked when editing ends; the Digital column is taken
            // as typed.
            if (col < 2) {
                connect(box, &QLineEdit::editingFinished, this, [this, box] {
                    QString text = box->text();
                    if (text.isEmpty())
                        return;
                    // An accepted text is written back to the box, and a refused one returns the
                    // focus to it. An empty box has already been let through, since a band may
                    // have no favourite.
                    if (clsCheckValue(m_main.session()).Frequency(text, true))
                        box->setText(text);
                    else
                        box->setFocus();
                });
            }
        }
    }
    m_ckbFrequencies = named(new QCheckBox(QStringLiteral("If there is no frequency is in the ADIF file, use the above")),
                             QStringLiteral("ckbFrequencies"));
    freqLayout->addWidget(m_ckbFrequencies, 15, 0, 1, 4);

    auto* options = named(new QWidget, QStringLiteral("fraOptions"));
    auto* optionsLayout = new QHBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(fraType);
    leftColumn->addWidget(fraOpLoc);
    leftColumn->addStretch();
    optionsLayout->addLayout(leftColumn);
    optionsLayout->addWidget(fraFreq);
    m_fraOptions = options;

    // Problem counters.
    m_fraProblems = named(new QGroupBox(QStringLiteral("Problem Data")), QStringLiteral("fraProblemData"));
    auto* problemsLayout = new QGridLayout(m_fraProblems);
    problemsLayout->addWidget(new QLabel(QStringLiteral("Error List:")), 0, 0, 1, 4);
    for (int i = 0; i < 10; ++i) {
        // The object names run from txtBoxes_40 to txtBoxes_49, while the array index runs from 0
        // to 9.
        m_txtBoxes[i] = named(new QLineEdit(QStringLiteral("0")), QStringLiteral("txtBoxes_%1").arg(40 + i));
        m_txtBoxes[i]->setReadOnly(true);
        m_txtBoxes[i]->setMaximumWidth(70);
        // Two blocks of five, each a caption column and a box column. Counter 7, "Bad
        // Frequencies:", goes to row 1 + 2 = 3, with its caption in column 2 and its box in column
        // 3.
        problemsLayout->addWidget(new QLabel(QLatin1String(kCounters[i])), 1 + i % 5, (i / 5) * 2);
        problemsLayout->addWidget(m_txtBoxes[i], 1 + i % 5, (i / 5) * 2 + 1);
    }
    m_fraProblems->hide();

    m_ucADIF = named(new UCThinking, QStringLiteral("ucADIF"));
    connect(m_ucADIF, &UCThinking::finished, this, &frmImportADIF::finished);

    // Buttons.
    m_fraADIF = named(new QGroupBox(QStringLiteral("ADIF")), QStringLiteral("fraADIF"));
    auto* adifLayout = new QHBoxLayout(m_fraADIF);
    m_cmdImport = named(new QPushButton(QStringLiteral("Import")), QStringLiteral("cmdButtons_10"));
    m_cmdFixData = named(new QPushButton(QStringLiteral("Fix Data")), QStringLiteral("cmdButtons_11"));
    adifLayout->addWidget(m_cmdImport);
    adifLayout->addWidget(m_cmdFixData);
    m_fraReturn = named(new QGroupBox(QStringLiteral("Return To")), QStringLiteral("fraReturnTo"));
    auto* returnLayout = new QHBoxLayout(m_fraReturn);
    m_cmdMainMenu = named(new QPushButton(QStringLiteral("Main Menu")), QStringLiteral("cmdButtons_0"));
    returnLayout->addWidget(m_cmdMainMenu);
    connect(m_cmdImport, &QPushButton::clicked, this, &frmImportADIF::StartADIFImport);
    connect(m_cmdFixData, &QPushButton::clicked, this, [this] { m_main.openScreenOrNotice(QStringLiteral("frmViewEditImportProblems")); });
    connect(m_cmdMainMenu, &QPushButton::clicked, this, [this] { m_main.openScreenOrNotice(QStringLiteral("frmMainMenu")); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_fraADIF);
    buttons->addStretch();
    buttons->addWidget(m_fraReturn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraHeader);
    layout->addWidget(m_fraProblems);
    layout->addWidget(m_ucADIF, 0, Qt::AlignHCenter);
    layout->addWidget(m_fraOptions);
    layout->addStretch();
    layout->addLayout(buttons);
}

void frmImportADIF::Form_Load()
{
    Session& session = m_main.session();
    const clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    clsPopulateCombo combos(session);
    combos.State(m_cmbMYState, own.State(), false, false, false);
    QString county = own.HomeCounty();
    combos.County(m_cmbMyCounty, own.State(), county);
    // The label has no member of its own and is found by the object name set in buildLayout; if
    // the names differ, its text stays empty without any error.
    if (auto* label = findChild<QLabel*>(QStringLiteral("lblHomeCounty")))
        label->setText(QStringLiteral("Database County: ") + own.HomeCounty() + QStringLiteral(", ") + own.State());
    updateAdifFrame();
}

void frmImportADIF::Form_Activate()
{
    m_colours->ApplyColor(this);
    m_main.setHelpCaption(QStringLiteral("This Screen - ADIF File Import"));
    m_fraProblems->hide();
    // A visible progress display means an import is running, so the options stay hidden when the
    // screen is activated in the middle of it.
    m_fraOptions->setVisible(!m_ucADIF->isVisible());
    m_inTypeClick = true;
    // Append is chosen again at each activation, so an earlier choice of New Import does not carry
    // over. The flag around it keeps optImportType_Click from acting.
    m_optImportType[1]->setChecked(true);
    m_inTypeClick = false;
    m_cmdFixData->hide();
    // Overwrites the boxes with the stored preferences, so frequencies typed here last until the
    // next activation and are not saved by this screen.
    fillFrequencies();
}

void frmImportADIF::fillFrequencies()
{
    const clsSettings& settings = m_main.session().userSettings();
    // In the order of the three box columns, since the column number picks the mode.
    const BandPreferences::Mode modes[3] = {BandPreferences::SSB, BandPreferences::CW, BandPreferences::Digital};
    // The row number is cast straight to a band, so the captions in kRows have to keep the order
    // of BandPreferences::Band. The first column of the 30 meter row is left empty instead of
    // being looked up.
    for (int row = 0; row < 14; ++row)
        for (int col = 0; col < 3; ++col)
            m_frequencies[row][col]->setText(row == BandPreferences::Band30Meters && col == 0
                                                 ? QString()
                                                 : settings.PreferenceFrequencyOf(static_cast<BandPreferences::Band>(row), modes[col]));
}

void frmImportADIF::cmbMYState_Change()
{
    m_stateChanged = true;
    // The old counties belong to the former state. Clearing them leaves no county selected, which
    // hides the Import button until a new one is picked.
    m_cmbMyCounty->clear();
    updateAdifFrame();
}

void frmImportADIF::cmbMYState_LostFocus()
{
    // Without a selected state there are no counties to load, and without a change the list is
    // still right, so merely passing through the field keeps the chosen county.
    if (m_cmbMYState->currentIndex() < 0 || !m_stateChanged)
        return;
    QString none;
    clsPopulateCombo(m_main.session()).County(m_cmbMyCounty, m_cmbMYState->currentText(), none);
    // Filling a combo box can select an entry by itself; -1 undoes that, so the user has to pick
    // the county for the new state.
    m_cmbMyCounty->setCurrentIndex(-1);
    m_stateChanged = false;
    updateAdifFrame();
}

bool frmImportADIF::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
        // The type-ahead has dealt with the key by now; what it selected counts as a change.
        if (static_cast<QKeyEvent*>(event)->text().isEmpty())
            break;
        // A typed key in the state box empties the county list, while one in the county box only
        // rechecks the Import button. Keys that give no text, such as Shift, have been skipped
        // above.
        if (watched == m_cmbMYState)
            cmbMYState_Change();
        else if (watched == m_cmbMyCounty)
            updateAdifFrame();
        break;
    case QEvent::FocusOut:
        // Opening the state's own list is no leaving of it.
        if (watched == m_cmbMYState && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            cmbMYState_LostFocus();
        break;
    case QEvent::FocusIn:
        // The button with the focus is the default one.
        if (auto* button = qobject_cast<QPushButton*>(watched))
            MarkDefaultButton(this, button->text(), m_main.session().userSettings());
        break;
    default:
        break;
    }
    // The filter only watches; the base class's answer lets the event go on to the widget.
    return QWidget::eventFilter(watched, event);
}

void frmImportADIF::updateAdifFrame()
{
    // An index of -1 means nothing is selected, so Import can be reached only with both a state
    // and a county chosen.
    m_fraADIF->setVisible(m_cmbMYState->currentIndex() >= 0 && m_cmbMyCounty->currentIndex() >= 0);
}

void frmImportADIF::optImportType_Click(int index)
{
    // Append needs no warning. The flag also stops a second click from opening another question
    // while this one is being answered.
    if (index != 0 || m_inTypeClick)
        return;
    m_inTypeClick = true;
    const Prompt::Answer answer = m_main.session().prompt().ask(
        windowTitle(), QStringLiteral("Warning this Import Option will delete all your existing data\n\nAre you sure you want to do this ?"),
        Prompt::Buttons::YesNoCancel, Prompt::Icon::Question, Prompt::No);
    // No, which is also the preselected answer, puts the choice back to Append.
    if (answer == Prompt::No)
        m_optImportType[1]->setChecked(true);
    m_inTypeClick = false;
}

void frmImportADIF::StartADIFImport()
{
    Session& session = m_main.session();
    Prompt& prompt = session.prompt();
    m_newImport = false;
    // New Import is confirmed a second time here, and m_newImport becomes true only after that. It
    // was reset above, so a start given up at this point leaves it false.
    if (m_optImportType[0]->isChecked()) {
        if (prompt.ask(windowTitle(), QStringLiteral("2nd warning this Import Option will delete all your existing data"), Prompt::Buttons::OkCancel,
                       Prompt::Icon::Critical, Prompt::Ok)
            == Prompt::Cancel)
            return;
        m_newImport = true;
    } else if (prompt.ask(windowTitle(), QStringLiteral("NOTICE - NOTICE - this Import Option will KEEP all your existing data"),
                          Prompt::Buttons::OkCancel, Prompt::Icon::Information, Prompt::Ok)
               == Prompt::Cancel) {
        return;
    }
    // Asked only when the box is ticked, because the county is then read from the comment text and
    // depends on its format.
    if (m_ckbUseCommentField->isChecked()
        && prompt.ask(windowTitle(),
                      QStringLiteral("WARNING WARNING WARNING\nYou have chosen to use the Comment Field for your county\nYour County MUST be "
                                     "formated as follows\n\nCounty,ST  rest of comment\n\nOr\n\nCounty/County Line,ST  rest of comment\n\nOr\n\n"
                                     "County,ST/County Line,ST  rest of comment"),
                      Prompt::Buttons::OkCancel, Prompt::Icon::Critical, Prompt::Ok)
               == Prompt::Cancel)
        return;

    const QString path = prompt.chooseFile(QStringLiteral("Open"), session.dataFolder(), QStringLiteral("ADIF files (*.txt *.ADI *.adi)"));
    // This and the returns before it come ahead of any change to the panels, so giving up leaves
    // the screen ready for another try.
    if (path.isEmpty()) {
        prompt.tell(windowTitle(), QStringLiteral("Invalid File Name - Try Again"));
        return;
    }
    const QString name = QFileInfo(path).fileName();
    // The limit applies to the file name with its extension but without the folder: 25 characters
    // pass and 26 are refused.
    if (name.size() > 25) {
        prompt.tell(windowTitle(), QStringLiteral("File Name: \n") + name + QStringLiteral("\nExceeds 25 characters \nRename and try Again"));
        return;
    }

    // The problems screen is loaded afresh after the import, with the import's problems counted.
    for (QWidget* loaded : m_main.loadedScreens())
        if (loaded->objectName() == QLatin1String("frmViewEditImportProblems"))
            UnloadScreen(loaded);

    // With the options and both button groups hidden, no setting can be changed and no second
    // import started from here during the run.
    m_fraOptions->hide();
    m_fraADIF->hide();
    m_fraReturn->hide();
    m_ucADIF->show();
    m_fraProblems->show();
    // Clears the counts of an earlier import, which would otherwise stay on view until the first
    // counter change of this one.
    for (QLineEdit* box : m_txtBoxes)
        box->setText(QStringLiteral("0"));

    clsADIF adif(session, *m_ucADIF);
    // A reference into the importer, so the assignments below take effect directly; they have to
    // be done before Import is called.
    AdifImportSettings& s = adif.settings();
    s.fileName = name;
    s.myState = m_cmbMYState->currentText();
    s.myCounty = m_cmbMyCounty->currentText();
    // The id is the item data of the selected county. Without a county text the id is set to 9999.
    s.myCountyId = s.myCounty.isEmpty() ? 9999 : m_cmbMyCounty->currentData().toLongLong();
    // The index of the checked button picks the letter: Mobile is button 1, so the import gets
    // "M".
    for (int i = 0; i < 4; ++i)
        if (m_optMyOperation[i]->isChecked())
            s.myOperation = kLetters.mid(i, 1);
    s.useCommentField = m_ckbUseCommentField->isChecked();
    s.useFavoriteFrequencies = m_ckbFrequencies->isChecked();
    // The texts go over as they stand in the boxes, so changes made on this screen count even
    // though the preferences stay the same.
    for (int row = 0; row < 14; ++row)
        for (int col = 0; col < 3; ++col)
            s.favoriteFrequencies[row][col] = m_frequencies[row][col]->text();
    adif.setNewImport(m_newImport);
    adif.setSlashCallFixer(m_fixer);
    // Set before Import so that the boxes can follow the counts while it runs. The handler uses
    // this screen, which therefore has to outlast the call.
    adif.checker().setCountersChanged([this](const ImportCounters& c) { showCounters(c); });
    const clsADIF::Result result = adif.Import(path);
    // The closing message needs a completed import, but finished below runs either way, so the
    // options and buttons come back after a run that stopped early.
    if (result.completed)
        prompt.tell(windowTitle(), clsADIF::ClosingMessage(name, result));
    finished();
}

void frmImportADIF::showCounters(const ImportCounters& counters)
{
    // Rewrites all ten boxes on each change instead of working out which counter moved.
    for (int i = 0; i < 10; ++i)
        m_txtBoxes[i]->setText(QString::number(counters.values[i]));
}

// Reached from the progress display's signal and from the end of StartADIFImport. It only sets
// visibility, so running twice does no harm.
void frmImportADIF::finished()
{
    m_ucADIF->hide();
    m_fraProblems->hide();
    m_fraADIF->show();
    m_fraReturn->show();
    m_fraOptions->show();
    // Form_Activate hides this button, so it is offered once a run has ended and until the screen
    // is next activated.
    m_cmdFixData->show();
}
