// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/screens/frmPrintBook.h"
#include "widgets/ScreenHeader.h"
#include "core/CommonLookups.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"
#include "books/screens/BookFilterCombos.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/clsCountyHunter.h"
#include "directory/clsEmail.h"
#include "platform/Prompt.h"
#include "platform/UrlOpener.h"
#include "reports/books/PrintBookRules.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/ReportPresenter.h"
#include "reports/screens/ScreenReportContext.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/UCThinking.h"
#include "platform/screens/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

using namespace PrintBookRules;

// Put on the applicant fields as their Tag property, on editable and fixed ones alike; whether the
// user can type is decided by setReadOnly alone.
const QString LockedTag = QStringLiteral("Locked");

// The applicant block: control, caption, and whether the user may type in it.
struct ApplicantField
{
    const char* name;
    const char* caption;
    bool editable;
};

// The order here is the order of the form's rows. The names become object names and the keys of
// m_texts, and ScreenReportContext finds txtPlaqueWanted, txtEndorsement1, txtEndorsement2,
// txtBand and txtMode by them; a name changed here alone would make the report read an empty value
// without an error.
const ApplicantField ApplicantFields[] = {
    {"txtCall", "Your Call:", false},
    {"txtFirstName", "First Name:", true},
    {"txtMiddleInitial", "Middle Initial:", true},
    {"txtLastName", "Last Name:", true},
    {"txtAddress", "Address:", true},
    {"txtCity", "City:", true},
    {"txtState", "State:", false},
    {"txtZipCode", "Zip Code:", true},
    {"txtPhoneNumber", "Phone Number:", true},
    {"txtEmailAddress", "Email Address:", true},
    {"txtPlaqueWanted", "Plaque Wanted?:", true},
    {"txtAward", "Award Applying For:", false},
    {"txtEndorsement1", "Band/Mode Endorsement:", false},
    {"txtEndorsement2", "Other Endorsement:", false},
    {"txtBand", "Band:", false},
    {"txtMode", "Mode:", false},
};

} // namespace

// Builds the controls once; the data arrives later through Form_Activate. Choosing a book sets
// which frames show and fills the award fields, and a report button then runs the report, which
// reads its choices back from those same controls. The return screen starts as the print menu, so
// closing the window without a Return To button leads there.
frmPrintBook::frmPrintBook(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_colours(new ColorApplier(session.userSettings(), this))
    , m_returnTo(QStringLiteral("frmPrintMenu"))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("Print Book"));
    // Without a makePresenter service the presenter stays null, and runReport then returns without
    // doing anything.
    if (m_services.makePresenter)
        m_presenter = m_services.makePresenter(this);
    // Must come before the lines below: the caption change dereferences button 11, and the colour
    // wiring and type-ahead need the controls to exist.
    buildScreen();
    // Load: in Test Mode the reports go to the printer.
    if (m_session.testMode())
        m_buttons.value(11)->setText(QStringLiteral("Print"));
    m_colours->WireFocusColors(this);
    // Type-ahead over the lists' entries; other characters are refused.
    auto* typeAhead = new ComboAutoComplete(m_session, this);
    for (QComboBox* combo : {m_cmbStates, m_cmbFilterBand, m_cmbFilterMode})
        typeAhead->attach(combo);
}

frmPrintBook::~frmPrintBook() = default;

// The box becomes a child of m_fraDisplay, so that frame has to be created before the first call.
QGroupBox* frmPrintBook::frame(const char* name, const QString& caption)
{
    auto* box = new QGroupBox(caption, m_fraDisplay);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The index is the button's identity: it is the key in m_buttons, part of the object name (11
// gives cmdButtons_11) and the value cmdButtons_Click switches on. A new button needs a case there
// too, since an unknown index does nothing.
QPushButton* frmPrintBook::commandButton(QWidget* parent, int index, const QString& caption, const QString& toolTip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("cmdButtons_%1").arg(index));
    b->setToolTip(toolTip);
    b->setMinimumWidth(120);
    m_buttons.insert(index, b);
    // Lets eventFilter see the button gain the focus and make it the default one.
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    return b;
}

// An unknown name gives null, and the callers dereference the result unchecked, so the name must
// be one listed in ApplicantFields.
QLineEdit* frmPrintBook::text(const char* name) const { return m_texts.value(QLatin1String(name)); }

// Creates the controls and their connections before anything is filled in. Several handlers write
// to the applicant fields, which are created further down; this works because they look the fields
// up when they fire, so no connected control may change its value before the applicant loop has
// run.
void frmPrintBook::buildScreen()
{
    const ScreenHeader header = MakeScreenHeader(this, QStringLiteral("Print Book"), m_session.currentCall());
    header.layout->setContentsMargins(4, 2, 4, 2);
    QFrame* fraHeader = header.frame;

    m_fraDisplay = new QFrame(this);
    m_fraDisplay->setObjectName(QStringLiteral("fraDisplay"));

    // Select A Book
    m_fraSelectBook = frame("fraSelectBook", QStringLiteral("Select A Book"));
    m_lstBookList = new QListWidget(m_fraSelectBook);
    m_lstBookList->setObjectName(QStringLiteral("lstBookList"));
    m_lstBookList->setToolTip(QStringLiteral("Select the book you want"));
    m_lstBookList->setMinimumWidth(220);
    (new QVBoxLayout(m_fraSelectBook))->addWidget(m_lstBookList);
    // Reacts to a change of row, by mouse or keyboard. Row -1 means that nothing is current, as
    // after clearing the list, and m_filling mutes the handler while Form_Activate refills it.
    connect(m_lstBookList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0)
            lstBookList_Click();
    });

    // Award Information
    m_fraAwardInfo = frame("fraAwardInfo", QStringLiteral("Award Information"));
    m_ckbPlaque = new QCheckBox(QStringLiteral("Plaque ?"), m_fraAwardInfo);
    m_ckbPlaque->setObjectName(QStringLiteral("ckbPlaque"));
    m_ckbPlaque->setToolTip(QStringLiteral("Check if you want a plaque"));
    m_lblStates = new QLabel(QStringLiteral("State?"), m_fraAwardInfo);
    m_lblStates->setObjectName(QStringLiteral("lblStates"));
    m_cmbStates = new QComboBox(m_fraAwardInfo);
    m_cmbStates->setObjectName(QStringLiteral("cmbStates"));
    m_cmbStates->setEditable(true);
    // With NoInsert, pressing Enter on typed text doesn't add that text to the list, so the
    // entries stay those the code put in.
    m_cmbStates->setInsertPolicy(QComboBox::NoInsert);
    auto* lblOther = new QLabel(QStringLiteral("Other Endorsement"), m_fraAwardInfo);
    m_txtOtherEndorsements = new QLineEdit(m_fraAwardInfo);
    m_txtOtherEndorsements->setObjectName(QStringLiteral("txtOtherEndorsements"));
    m_txtOtherEndorsements->setToolTip(QStringLiteral("All Mobile, All QRP, etc."));

    m_fraFilter = new QGroupBox(QStringLiteral("Filter By:"), m_fraAwardInfo);
    m_fraFilter->setObjectName(QStringLiteral("fraFilter"));
    m_cmbFilterBand = new QComboBox(m_fraFilter);
    m_cmbFilterBand->setObjectName(QStringLiteral("cmbFilterBand"));
    m_cmbFilterBand->setEditable(true);
    m_cmbFilterBand->setInsertPolicy(QComboBox::NoInsert);
    m_cmbFilterBand->setToolTip(QStringLiteral("Type or Select to Filter by  'Band' "));
    m_cmbFilterMode = new QComboBox(m_fraFilter);
    m_cmbFilterMode->setObjectName(QStringLiteral("cmbFilterMode"));
    m_cmbFilterMode->setEditable(true);
    m_cmbFilterMode->setInsertPolicy(QComboBox::NoInsert);
    m_cmbFilterMode->setToolTip(QStringLiteral("Type or Select to Filter by  'Mode'"));
    auto* allBands = new QPushButton(QStringLiteral("All"), m_fraFilter);
    allBands->setObjectName(QStringLiteral("cmdButtonsAll_0"));
    allBands->setToolTip(QStringLiteral("Press to Select Filter by 'All Bands'"));
    auto* allModes = new QPushButton(QStringLiteral("All"), m_fraFilter);
    allModes->setObjectName(QStringLiteral("cmdButtonsAll_1"));
    allModes->setToolTip(QStringLiteral("Press to Select Filter by 'All Modes'"));
    auto* filterGrid = new QGridLayout(m_fraFilter);
    filterGrid->addWidget(new QLabel(QStringLiteral("Band"), m_fraFilter), 0, 0);
    filterGrid->addWidget(m_cmbFilterBand, 0, 1);
    filterGrid->addWidget(allBands, 0, 2);
    filterGrid->addWidget(new QLabel(QStringLiteral("Mode"), m_fraFilter), 1, 0);
    filterGrid->addWidget(m_cmbFilterMode, 1, 1);
    filterGrid->addWidget(allModes, 1, 2);

    auto* award = new QGridLayout(m_fraAwardInfo);
    award->addWidget(m_ckbPlaque, 0, 0, 1, 2);
    award->addWidget(m_lblStates, 1, 0);
    award->addWidget(m_cmbStates, 1, 1);
    award->addWidget(lblOther, 2, 0, 1, 2);
    award->addWidget(m_txtOtherEndorsements, 3, 0, 1, 2);
    award->addWidget(m_fraFilter, 4, 0, 1, 2);
    award->setRowStretch(5, 1);

    // The report reads txtPlaqueWanted, not the check box, so the box has to be copied there as
    // Yes or No. The other endorsement is copied to txtEndorsement2 in the same way, character by
    // character as it is typed.
    connect(m_ckbPlaque, &QCheckBox::toggled, this,
            [this](bool on) { text("txtPlaqueWanted")->setText(on ? QStringLiteral("Yes") : QStringLiteral("No")); });
    connect(m_txtOtherEndorsements, &QLineEdit::textChanged, this, [this](const QString& t) { text("txtEndorsement2")->setText(t); });
    connect(m_cmbFilterBand, &QComboBox::currentTextChanged, this, &frmPrintBook::cmbFilterBand_Change);
    connect(m_cmbFilterMode, &QComboBox::currentTextChanged, this, &frmPrintBook::cmbFilterMode_Change);
    connect(m_cmbStates, &QComboBox::currentTextChanged, this, &frmPrintBook::cmbStates_Change);
    // Picks whatever entry stands first, so the entry for all bands or all modes has to be at
    // index 0. When the combo changes as a result, its change handler carries the new text on.
    connect(allBands, &QPushButton::clicked, this, [this] { m_cmbFilterBand->setCurrentIndex(0); });
    connect(allModes, &QPushButton::clicked, this, [this] { m_cmbFilterMode->setCurrentIndex(0); });

    // Select Date, in the place of the award information.
    m_fraSelectDate = frame("fraSelectDate", QStringLiteral("Select Date"));
    m_lstSelectDate = new QListWidget(m_fraSelectDate);
    m_lstSelectDate->setObjectName(QStringLiteral("lstSelectDate"));
    (new QVBoxLayout(m_fraSelectDate))->addWidget(m_lstSelectDate);

    // The applicant block, for checking only.
    m_fraCallDataInfo = frame("fraCallDataInfo", QStringLiteral("Make Corrections on Screen 'View/Edit - County Hunters'"));
    m_fraCallDataInfo->setToolTip(QStringLiteral("Make any corrections necessary. You cannot change your call or the award"));
    auto* form = new QFormLayout(m_fraCallDataInfo);
    form->setVerticalSpacing(2);
    for (const ApplicantField& field : ApplicantFields) {
        auto* edit = new QLineEdit(m_fraCallDataInfo);
        // The same name serves as the object name, for lookups by findChild, and as the key in
        // m_texts, for text(); the two must stay equal.
        edit->setObjectName(QLatin1String(field.name));
        edit->setProperty("Tag", LockedTag);
        edit->setReadOnly(!field.editable);
        edit->setMinimumWidth(220);
        m_texts.insert(QLatin1String(field.name), edit);
        form->addRow(QLatin1String(field.caption), edit);
    }

    // Report, Email, Return To
    m_fraFunction = frame("fraFunction", QStringLiteral("Report"));
    auto* function = new QHBoxLayout(m_fraFunction);
    function->addWidget(commandButton(m_fraFunction, 11, QStringLiteral("View"), QStringLiteral("Click here to display your report on the screen")));
    function->addWidget(commandButton(m_fraFunction, 12, QStringLiteral("Write To File"), QStringLiteral("Click here to write your report to a file")));
    function->addWidget(commandButton(m_fraFunction, 13, QStringLiteral("Cancel"), QStringLiteral("Click here to write your report to a file")));
    m_fraMiddle = frame("fraMiddle", QStringLiteral("Email"));
    (new QHBoxLayout(m_fraMiddle))->addWidget(commandButton(m_fraMiddle, 20, QStringLiteral("Awards Secretary"), {}));
    m_fraReturn = frame("fraReturn", QStringLiteral("Return To"));
    auto* ret = new QHBoxLayout(m_fraReturn);
    ret->addWidget(commandButton(m_fraReturn, 0, QStringLiteral("Main Menu"), {}));
    ret->addWidget(commandButton(m_fraReturn, 1, QStringLiteral("Print Menu"), {}));

    m_progress = new UCThinking(m_fraDisplay);
    m_progress->setObjectName(QStringLiteral("UCReportProgress"));
    m_progress->setThinkingCaption(QStringLiteral("Progress Information"));
    m_progress->setTaskCaption(QStringLiteral("Task Caption:"));
    m_progress->hide();
    // Ends the progress display on the control's own signal. If it arrives while runReport is
    // still at work, the frames set here are replaced when runReport restores the earlier ones.
    connect(m_progress, &UCThinking::finished, this, [this] {
        m_progress->hide();
        setFrames(FrameState::ProgressFinished);
    });

    auto* grid = new QGridLayout(m_fraDisplay);
    grid->addWidget(m_fraSelectBook, 0, 0);
    grid->addWidget(m_fraAwardInfo, 0, 1, Qt::AlignTop);
    // Shares cell (0, 1) with the award frame. That works because no state in setFrames shows
    // both: BookChosen shows the award frame, NetControlChosen the dates.
    grid->addWidget(m_fraSelectDate, 0, 1);
    grid->addWidget(m_fraCallDataInfo, 0, 2, Qt::AlignTop);
    // Lies across all three columns of the row that holds the book, award, date and applicant
    // frames; runReport hides those through DuringRun before it shows this.
    grid->addWidget(m_progress, 0, 0, 1, 3, Qt::AlignCenter);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_fraFunction, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraMiddle, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraReturn, 0, Qt::AlignRight | Qt::AlignBottom);
    grid->addLayout(bottom, 1, 0, 1, 3);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(m_fraDisplay, 1);

    // These three lie inside the award frame and are not handled by setFrames, so they need their
    // own starting state; lstBookList_Click shows them for the XmittedRas book.
    m_lblStates->hide();
    m_cmbStates->hide();
    m_fraFilter->hide();
    setFrames(FrameState::Activation);
}

// Brings the screen up to date with the session and can be called repeatedly. The applicant fields
// are overwritten from the user's own record, so anything typed into them earlier is lost, and the
// frames go back to the state before a book is chosen.
void frmPrintBook::Form_Activate()
{
    m_colours->ApplyColor(this);
    if (auto* help = window()->findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
        help->setText(QStringLiteral("This Screen - Print Book"));

    const clsCountyHunter& me = CountyHunterDirectory::of(m_session).own();
    text("txtCall")->setText(me.CurrentCall());
    text("txtFirstName")->setText(me.FirstName());
    text("txtMiddleInitial")->setText(me.MiddleInitial());
    text("txtLastName")->setText(me.LastName());
    text("txtAddress")->setText(me.Address());
    text("txtCity")->setText(me.City());
    text("txtState")->setText(me.State());
    text("txtEmailAddress")->setText(me.EmailAddress());
    text("txtZipCode")->setText(me.ZipCode());
    text("txtPhoneNumber")->setText(PhoneText(me.PhoneNumber()));
    // The box is cleared with the text, so the two never disagree.
    m_ckbPlaque->setChecked(false);
    // Needed although the check box has a handler that writes this text: toggled fires only on a
    // change, so with the box already clear, as on the first activation, the handler doesn't run
    // and the field would stay empty.
    text("txtPlaqueWanted")->setText(QStringLiteral("No"));
    // Looked up by name and allowed to be absent. Setting it here makes the label follow the
    // session's current call on each activation instead of keeping the one from construction.
    if (auto* call = findChild<QLabel*>(QStringLiteral("lblCall")))
        call->setText(m_session.currentCall());

    m_progress->hide();
    setFrames(FrameState::Activation);

    // Keeps row changes caused by the refill from being taken as the user's choice, which would
    // run lstBookList_Click and switch the frames set just above.
    m_filling = true;
    m_lstBookList->clear();
    m_lstBookList->addItems(BookList(m_session));
    m_filling = false;
}

// Shows or hides the seven frames from one row of flags per state. The controls inside the frames
// keep their values, so a hidden frame comes back with its contents.
void frmPrintBook::setFrames(FrameState state)
{
    struct Row
    {
        // The rows below are filled by position, so this order matters. For example, Activation's
        // {true, false, true, true, false, true, false} shows Return To, Email, the applicant
        // block and the book list, and hides the report buttons, the award frame and the dates.
        bool ret, report, email, corrections, award, selectBook, selectDate;
    };
    // Starts with all flags false, so a state without a case of its own would hide the seven
    // frames.
    Row row{};
    switch (state) {
    case FrameState::Activation:
        row = {true, false, true, true, false, true, false};
        break;
    case FrameState::BookChosen:
        row = {true, true, true, true, true, true, false};
        break;
    case FrameState::NetControlChosen:
        row = {true, true, true, true, false, false, true};
        break;
    case FrameState::DuringRun:
        row = {false, false, false, false, false, false, false};
        break;
    case FrameState::ProgressFinished:
        row = {true, false, false, false, false, true, false};
        break;
    case FrameState::AfterRun:
        row = {true, false, true, false, false, true, false};
        break;
    }
    m_fraReturn->setVisible(row.ret);
    m_fraFunction->setVisible(row.report);
    m_fraMiddle->setVisible(row.email);
    m_fraCallDataInfo->setVisible(row.corrections);
    m_fraAwardInfo->setVisible(row.award);
    m_fraSelectBook->setVisible(row.selectBook);
    m_fraSelectDate->setVisible(row.selectDate);
    // The default button follows the report frame: BookChosen gives View (11), while Activation
    // and AfterRun give Main Menu (0), because button 11 is hidden there.
    markDefault(m_buttons.value(row.report ? 11 : 0));
}

// Walks all command buttons so that the previous default loses its mark; at most one stays
// default, and italics make it visible. A null button leaves none marked.
void frmPrintBook::markDefault(QPushButton* button)
{
    for (QPushButton* b : std::as_const(m_buttons)) {
        const bool isDefault = b == button;
        b->setDefault(isDefault);
        // A copy, since the widget's own font can't be altered in place; setFont puts the changed
        // copy back.
        QFont f = b->font();
        f.setItalic(isDefault);
        b->setFont(f);
    }
}

// Sets the screen up for the chosen book. The frames are switched first and the XmittedRas
// controls handled afterwards, because the state combo's change handler also shows and hides the
// report frame and has to have the last word.
void frmPrintBook::lstBookList_Click()
{
    QListWidgetItem* item = m_lstBookList->currentItem();
    if (!item)
        return;
    m_fraFilter->hide();
    // Has to be set before the combos are refilled below: their change handlers compare it with
    // XmittedRas and build the award text from it.
    m_chosenBook = item->text();
    ShowEndorsements(m_chosenBook);
    if (m_chosenBook == NetControlTime) {
        setFrames(FrameState::NetControlChosen);
        fillNetControlDates();
    } else {
        setFrames(FrameState::BookChosen);
    }
    // Hidden for any book first, then shown again for XmittedRas, so nothing is left over from the
    // previous choice.
    m_cmbStates->hide();
    m_lblStates->hide();
    if (m_chosenBook == XmittedRas) {
        QStringList states = PickLists::StatesOnly(m_session);
        states.prepend(QStringLiteral("ALL"));
        // Clearing and refilling fires cmbStates_Change: the empty text hides the report buttons
        // for a moment, and ALL brings them back and makes button 11 the default again.
        m_cmbStates->clear();
        m_cmbStates->addItems(states);
        m_cmbStates->setCurrentIndex(0);
        m_lblStates->show();
        m_cmbStates->show();
        m_fraFilter->show();
        PopualateBandCombo(m_session, *m_cmbFilterBand, m_chosenBook);
        PopulateModeCombo(m_session, *m_cmbFilterMode, m_chosenBook);
    }
    // Stays last because cmbStates_Change has by now written the book name followed by " - ALL";
    // this puts back the plain name until the user picks a state.
    text("txtAward")->setText(m_chosenBook);
}

// Fills the band, mode and first endorsement fields for a book. XmittedRas takes band and mode
// from the filter combos, where the user chooses them; other books take the pair BookFilter
// returns.
void frmPrintBook::ShowEndorsements(const QString& book)
{
    const auto [band, mode] = book.trimmed() == XmittedRas ? std::pair(m_cmbFilterBand->currentText(), m_cmbFilterMode->currentText())
                                                           : BookFilter(m_session, book);
    // The qualifier is required: inside this class the plain name would find the member function
    // itself. A value left unset in the result means that its field keeps the text it has.
    const Endorsements e = PrintBookRules::ShowEndorsements(book, band, mode);
    if (e.band)
        text("txtBand")->setText(*e.band);
    if (e.mode)
        text("txtMode")->setText(*e.mode);
    if (e.endorsement1)
        text("txtEndorsement1")->setText(*e.endorsement1);
}

void frmPrintBook::fillNetControlDates()
{
    const QString format = m_session.commonValues().shortDateFormat;
    m_lstSelectDate->clear();
    // Shown in the short date format, passed on as ISO.
    auto* all = new QListWidgetItem(QStringLiteral("All"), m_lstSelectDate);
    // The report gets this role value, not the shown text, so the word All reaches it as it
    // stands, while 5 March 2024 would be passed as 2024-03-05 whatever the short date format is.
    all->setData(Qt::UserRole, QStringLiteral("All"));
    for (const QDate& date : NetControlDates(m_session)) {
        auto* item = new QListWidgetItem(ShortDateText(date, format), m_lstSelectDate);
        item->setData(Qt::UserRole, date.toString(Qt::ISODate));
    }
    // Makes All the current entry, so View has a value to pass even if the user doesn't touch the
    // list.
    m_lstSelectDate->setCurrentRow(0);
}

// Runs for a typed, selected or refilled text alike. The choice is handed to the session only
// while XmittedRas is the chosen book, but txtBand, which the report reads, is updated in any
// case. cmbFilterMode_Change works the same way for the mode.
void frmPrintBook::cmbFilterBand_Change()
{
    const QString band = m_cmbFilterBand->currentText();
    if (m_chosenBook == XmittedRas)
        SetXmittedFilterBand(m_session, band);
    text("txtBand")->setText(band);
}

void frmPrintBook::cmbFilterMode_Change()
{
    const QString mode = m_cmbFilterMode->currentText();
    if (m_chosenBook == XmittedRas)
        SetXmittedFilterMode(m_session, mode);
    text("txtMode")->setText(mode);
}

// A report needs a state: with the text emptied, the report frame disappears and Main Menu becomes
// the default. With TX entered, the frame is shown, View is the default and the award reads as the
// book name followed by " - TX".
void frmPrintBook::cmbStates_Change()
{
    const QString state = m_cmbStates->currentText();
    m_fraFunction->setVisible(!state.isEmpty());
    markDefault(m_buttons.value(state.isEmpty() ? 0 : 11));
    text("txtAward")->setText(m_chosenBook + QStringLiteral(" - ") + state);
}

void frmPrintBook::cmdButtons_Click(int index)
{
    switch (index) {
    case 0:
        // Has to be set before unload, because closeEvent reads it to decide which screen to show
        // next.
        m_returnTo = QStringLiteral("frmMainMenu");
        unload();
        break;
    case 1:
        m_returnTo = QStringLiteral("frmPrintMenu");
        unload();
        break;
    case 11: {
        // Null until fillNetControlDates has filled the list; an empty string is passed then. The
        // mode is Print whether the button's caption reads View or Print.
        const QListWidgetItem* date = m_lstSelectDate->currentItem();
        runReport(QStringLiteral("Print"), date ? date->data(Qt::UserRole).toString() : QString());
        break;
    }
    case 12:
        runReport(QStringLiteral("Export"), {});
        break;
    case 13:
        // Leaves the report without running it: the report, award, date and applicant frames go,
        // and the book list, Email and Return To stay.
        setFrames(FrameState::AfterRun);
        break;
    case 20:
        mailAwardsSecretary();
        break;
    default:
        break;
    }
}

// Runs one report synchronously, from hiding the frames to restoring them. The book comes from the
// list's current row, and the remaining choices are read from this screen's controls through the
// context while the report runs; being hidden does not affect that.
void frmPrintBook::runReport(const QString& outputMode, const QString& netControlDate)
{
    // Events are processed during a run, so a second request can arrive before the first is done;
    // it is dropped here.
    if (m_running)
        return;
    const QListWidgetItem* item = m_lstBookList->currentItem();
    if (!item || !m_presenter)
        return;
    const QString book = item->text();
    // The screen comes back as the user left it, the report buttons with it, so the next
    // report of the same book is one click away.
    QList<std::pair<QWidget*, bool>> framesBefore;
    // Lists the same seven frames that setFrames controls; a frame added there belongs here too.
    // isHidden is asked rather than isVisible because it tells a frame's own state even when the
    // whole screen is not on display.
    for (QWidget* f : {static_cast<QWidget*>(m_fraReturn), static_cast<QWidget*>(m_fraFunction), static_cast<QWidget*>(m_fraMiddle),
                       static_cast<QWidget*>(m_fraCallDataInfo), static_cast<QWidget*>(m_fraAwardInfo),
                       static_cast<QWidget*>(m_fraSelectBook), static_cast<QWidget*>(m_fraSelectDate)})
        framesBefore.append({f, !f->isHidden()});
    // Set before the first event processing below and cleared as the last step, after the frames
    // are back.
    m_running = true;
    setFrames(FrameState::DuringRun);
    m_progress->show();
    {
        // The inner braces limit the wait cursor to the run itself, so it has ended before the
        // frames are restored.
        WaitCursor hourglass;
        // Gives Qt a chance to paint the hidden frames and the progress control before the report
        // occupies this thread.
        QCoreApplication::processEvents();
        try {
            // Passes this screen as the place to look up controls and m_progress as the reporter.
            // Context and report live only for this run, and with them the context's printer.
            ScreenReportContext context(*this, *m_progress);
            clsReport report(m_session, *m_presenter);
            report.PrintBook(context, book, outputMode, netControlDate);
        } catch (const std::exception& error) {
            // A failing report ends in a message instead of leaving the slot as an exception, so
            // the restoring steps below still run.
            m_session.prompt().tell(m_session.appTitle(), QString::fromUtf8(error.what()), Prompt::Icon::Critical);
        }
    }
    m_progress->hide();
    for (const auto& [frame, shown] : std::as_const(framesBefore))
        frame->setVisible(shown);
    // setVisible alone doesn't move the default mark, which DuringRun gave to button 0; it is
    // chosen again from the restored report frame.
    markDefault(m_buttons.value(m_fraFunction->isHidden() ? 0 : 11));
    m_running = false;
}

void frmPrintBook::mailAwardsSecretary()
{
    const std::optional<QString> address = clsEmail::AwardsSecretaryAddress(m_session);
    // A missing address and a missing URL opener end in the same message; the dereferences of both
    // below rely on this check.
    if (!address || !m_services.urlOpener) {
        m_session.prompt().tell(m_session.appTitle(), clsEmail::NoSecretaryMessage, Prompt::Icon::Exclamation);
        return;
    }
    clsEmail email(m_session, *m_services.urlOpener);
    email.setAddressTo(*address);
    email.Send();
    m_fraDisplay->show();
}

void frmPrintBook::unload()
{
    UnloadScreen(this);
}

// Watches the command buttons, which commandButton registers; the two All buttons are not
// registered and never become the default this way.
bool frmPrintBook::eventFilter(QObject* watched, QEvent* event)
{
    // The button with the focus is the default one.
    if (event->type() == QEvent::FocusIn) {
        // Finds the index by searching the hash for the button. The indexes in use run from 0 to
        // 20, so -1 can stand for a button that isn't in it.
        if (auto* b = qobject_cast<QPushButton*>(watched); b && m_buttons.key(b, -1) >= 0)
            markDefault(b);
    }
    return QWidget::eventFilter(watched, event);
}

// The one place that opens the next screen, so the Return To buttons and closing the window lead
// through the same path. The Unloaded property is set first, so it already holds while showScreen
// runs.
void frmPrintBook::closeEvent(QCloseEvent* event)
{
    setProperty("Unloaded", true);
    if (m_services.showScreen)
        m_services.showScreen(m_returnTo);
    event->accept();
}
