// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/screens/frmPrintNeeds.h"
#include "widgets/ScreenHeader.h"
#include "books/screens/BookFilterCombos.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"
#include "platform/Prompt.h"
#include "reports/books/PrintNeedsRules.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/ReportPresenter.h"
#include "reports/screens/ScreenReportContext.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/UCThinking.h"
#include "platform/screens/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

using namespace PrintNeedsRules;

namespace {

// Builds the screen on which a needs report is set up, and runs that report. The constructor makes
// the widgets but leaves the book list empty; Form_Activate fills it through LoadNeedsBookList. A
// change of the list selection then decides which frames and buttons show, and a report button
// ends in runNeeds, which reads the choices, runs the report with the presenter and puts the
// choices back. Two flags are shared along the way: m_filling marks changes made by code, and
// m_running marks a report in progress, so neither is taken for a choice by the user. closeEvent
// shows the screen named in m_returnTo.
QComboBox* editableCombo(QWidget* parent, const char* name, const QString& tip = {})
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setToolTip(tip);
    combo->setMinimumWidth(140);
    return combo;
}

} // namespace

// m_returnTo starts as the print menu, so closing the window without a Go To button still leads
// back there. buildScreen has to run before the type-ahead and the band and mode filling, because
// these work on the combos it creates.
frmPrintNeeds::frmPrintNeeds(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_colours(new ColorApplier(session.userSettings(), this))
    , m_returnTo(QStringLiteral("frmPrintMenu"))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("Needs List"));
    // Without a factory m_presenter stays null, and runNeeds then returns before it changes
    // anything on the screen.
    if (m_services.makePresenter)
        m_presenter = m_services.makePresenter(this);
    buildScreen();
    m_colours->WireFocusColors(this);
    auto* typeAhead = new ComboAutoComplete(m_session, this);
    for (QComboBox* combo : {m_cmbStates, m_cmbFilterBand, m_cmbFilterMode})
        typeAhead->attach(combo);
    // Load: "All" and the bands and modes, no book's stored filter chosen.
    PopualateBandCombo(m_session, *m_cmbFilterBand, XmittedCounties);
    PopulateModeCombo(m_session, *m_cmbFilterMode, XmittedCounties);
    m_cmbFilterBand->setCurrentIndex(0);
    m_cmbFilterMode->setCurrentIndex(0);
}

// Defaulted here and not in the header: unique_ptr needs the complete ReportPresenter to delete
// it, and the header only forward-declares that class.
frmPrintNeeds::~frmPrintNeeds() = default;

// The index serves twice: it is the key in m_buttons and the number cmdButtons_Click switches on.
// Being in m_buttons is also what makes eventFilter treat the button as one that can become the
// default.
QPushButton* frmPrintNeeds::commandButton(QWidget* parent, int index, const QString& caption, const QString& toolTip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("cmdButtons_%1").arg(index));
    b->setToolTip(toolTip);
    m_buttons.insert(index, b);
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    return b;
}

// The buttons must be in m_buttons before the closing ShowNeedsFrames call, because that call
// picks the default button from there.
void frmPrintNeeds::buildScreen()
{
    QFrame* fraHeader = MakeScreenHeader(this, QStringLiteral("Print Needs"), m_session.currentCall()).frame;

    m_fraDisplay = new QFrame(this);
    m_fraDisplay->setObjectName(QStringLiteral("fraDisplay"));

    m_fraSelectBook = new QGroupBox(QStringLiteral("Select A Book"), m_fraDisplay);
    m_fraSelectBook->setObjectName(QStringLiteral("fraSelectBook"));
    m_lstBookList = new QListWidget(m_fraSelectBook);
    m_lstBookList->setObjectName(QStringLiteral("lstBookList"));
    m_lstBookList->setToolTip(QStringLiteral("Select the book you want"));
    // With extended selection the current row and the selected rows are separate things.
    // lstBookList_Click and runNeeds take the book's name from the current row, and the number of
    // books from the selected ones.
    m_lstBookList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstBookList->setMinimumWidth(240);
    auto* lblNote = new QLabel(QStringLiteral("To Select More Than 1 Book, Hold Down The 'CTRL' Key"), m_fraSelectBook);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    auto* select = new QVBoxLayout(m_fraSelectBook);
    select->addWidget(m_lstBookList, 1);
    select->addWidget(lblNote);
    // Filling or clearing the list changes the selection too, and processEvents in runNeeds can
    // let a click through during a report. The two flags keep both from rearranging the frames.
    connect(m_lstBookList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling && !m_running)
            lstBookList_Click();
    });

    m_fraOptions = new QGroupBox(QStringLiteral("State Needs Option"), m_fraDisplay);
    m_fraOptions->setObjectName(QStringLiteral("fraOptions"));
    auto* lblStates = new QLabel(QStringLiteral("State:"), m_fraOptions);
    lblStates->setObjectName(QStringLiteral("lblStates"));
    m_cmbStates = editableCombo(m_fraOptions, "cmbStates");
    m_fraFilter = new QGroupBox(QStringLiteral("Filter By:"), m_fraOptions);
    m_fraFilter->setObjectName(QStringLiteral("fraFilter"));
    m_cmbFilterBand = editableCombo(m_fraFilter, "cmbFilterBand", QStringLiteral("Type or Select to Filter by  'Band' "));
    m_cmbFilterMode = editableCombo(m_fraFilter, "cmbFilterMode", QStringLiteral("Type or Select to Filter by  'Mode'"));
    auto* allBands = new QPushButton(QStringLiteral("All"), m_fraFilter);
    allBands->setObjectName(QStringLiteral("cmdButtonsAll_0"));
    allBands->setToolTip(QStringLiteral("Press to Select Filter by 'All Bands'"));
    auto* allModes = new QPushButton(QStringLiteral("All"), m_fraFilter);
    allModes->setObjectName(QStringLiteral("cmdButtonsAll_1"));
    allModes->setToolTip(QStringLiteral("Press to Select Filter by 'All Modes'"));
    auto* label2 = new QLabel(QStringLiteral("Band"), m_fraFilter);
    label2->setObjectName(QStringLiteral("Label2"));
    auto* label1 = new QLabel(QStringLiteral("Mode"), m_fraFilter);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* filter = new QGridLayout(m_fraFilter);
    filter->addWidget(label2, 0, 0);
    filter->addWidget(m_cmbFilterBand, 0, 1);
    filter->addWidget(allBands, 0, 2);
    filter->addWidget(label1, 1, 0);
    filter->addWidget(m_cmbFilterMode, 1, 1);
    filter->addWidget(allModes, 1, 2);
    auto* options = new QGridLayout(m_fraOptions);
    options->addWidget(lblStates, 0, 0);
    options->addWidget(m_cmbStates, 0, 1);
    options->addWidget(m_fraFilter, 1, 0, 1, 2);
    options->setRowStretch(2, 1);
    // currentTextChanged also fires for typed text, so the report buttons follow each keystroke in
    // the editable state combo.
    connect(m_cmbStates, &QComboBox::currentTextChanged, this, &frmPrintNeeds::cmbStates_Change);
    connect(allBands, &QPushButton::clicked, this, [this] { m_cmbFilterBand->setCurrentIndex(0); });
    connect(allModes, &QPushButton::clicked, this, [this] { m_cmbFilterMode->setCurrentIndex(0); });

    m_fraFunction = new QGroupBox(QStringLiteral("Report"), m_fraDisplay);
    m_fraFunction->setObjectName(QStringLiteral("fraFunction"));
    auto* function = new QVBoxLayout(m_fraFunction);
    const QString fileTip = QStringLiteral("Click here to write your needs to a file");
    function->addWidget(commandButton(m_fraFunction, 10, QStringLiteral("View"), QStringLiteral("Click here to display your report on the screen")));
    function->addWidget(commandButton(m_fraFunction, 11, QStringLiteral("Write To File"), fileTip));
    function->addWidget(commandButton(m_fraFunction, 12, QStringLiteral("Write file for import to ZELOR spots and mIRC"), fileTip));

    m_fraReturn = new QGroupBox(QStringLiteral("Go To"), m_fraDisplay);
    m_fraReturn->setObjectName(QStringLiteral("fraReturn"));
    auto* ret = new QVBoxLayout(m_fraReturn);
    ret->addWidget(commandButton(m_fraReturn, 0, QStringLiteral("Main Menu"), {}));
    ret->addWidget(commandButton(m_fraReturn, 1, QStringLiteral("Print Menu"), {}));

    m_progress = new UCThinking(m_fraDisplay);
    m_progress->setObjectName(QStringLiteral("UCReportProgress"));
    m_progress->setThinkingCaption(QStringLiteral("Progress Information"));
    m_progress->setTaskCaption(QStringLiteral("Task Caption:"));
    m_progress->hide();
    // During a report the signal is ignored, since runNeeds reloads the list itself once the
    // report has ended. At other times it brings back the list and the frames.
    connect(m_progress, &UCThinking::finished, this, [this] {
        if (!m_running)
            LoadNeedsBookList();
    });

    auto* grid = new QGridLayout(m_fraDisplay);
    grid->addWidget(m_fraSelectBook, 0, 0, 2, 1);
    grid->addWidget(m_fraOptions, 0, 1, Qt::AlignTop);
    grid->addWidget(m_fraFunction, 0, 2, Qt::AlignTop);
    grid->addWidget(m_fraReturn, 1, 2, Qt::AlignBottom);
    // The progress box spans the whole grid, two rows by three columns, over the cells of the
    // other frames. runNeeds hides those frames before it shows the box.
    grid->addWidget(m_progress, 0, 0, 2, 3, Qt::AlignCenter);
    grid->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(m_fraDisplay, 1);
    m_fraFilter->hide();
    ShowNeedsFrames(true, false, false, true);
}

// Puts the screen in its starting state: frames hidden, then the list read afresh, after which
// LoadNeedsBookList shows the book and Go To frames. An earlier selection is lost here.
void frmPrintNeeds::Form_Activate()
{
    m_colours->ApplyColor(this);
    if (auto* help = window()->findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
        help->setText(QStringLiteral("This Screen - Print Needs"));
    // The call may have changed since the header was built. The label is looked up by name because
    // no member holds it.
    if (auto* call = findChild<QLabel*>(QStringLiteral("lblCall")))
        call->setText(m_session.currentCall());
    ShowNeedsFrames(false, false, false, false);
    LoadNeedsBookList();
}

// Rebuilds the books and states from the session, which drops the selection and hides the options
// and report frames. A caller that wants the selection back must save it first, as runNeeds does.
void frmPrintNeeds::LoadNeedsBookList()
{
    WaitCursor hourglass;
    m_progress->hide();
    m_filling = true;
    m_lstBookList->clear();
    for (const QString& book : BookList(m_session)) {
        auto* item = new QListWidgetItem(book, m_lstBookList);
        // Such a row stays visible but cannot be selected. It can still become the current row, so
        // lstBookList_Click tests the name once more.
        if (Unpickable(book))
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    }
    m_cmbStates->clear();
    m_cmbStates->addItems(StateList(m_session));
    m_cmbStates->setCurrentIndex(0);
    m_filling = false;
    ShowNeedsFrames(true, false, false, true);
}

// Sets the four frames together and moves the default with them: View (10) if the report frame
// shows, else Main Menu (0) if Go To shows, else no button. The call (true, false, false, true)
// thus marks Main Menu.
void frmPrintNeeds::ShowNeedsFrames(bool selectBook, bool options, bool report, bool goTo)
{
    m_fraSelectBook->setVisible(selectBook);
    m_fraOptions->setVisible(options);
    m_fraFunction->setVisible(report);
    m_fraReturn->setVisible(goTo);
    markDefault(report ? m_buttons.value(10) : goTo ? m_buttons.value(0) : nullptr);
}

// Leaves at most one button as default, shown in italics; null clears the mark from all of them.
void frmPrintNeeds::markDefault(QPushButton* button)
{
    for (QPushButton* b : std::as_const(m_buttons)) {
        b->setDefault(b == button);
        QFont f = b->font();
        f.setItalic(b == button);
        b->setFont(f);
    }
}

void frmPrintNeeds::lstBookList_Click()
{
    QListWidgetItem* current = m_lstBookList->currentItem();
    if (!current)
        return;
    const QString book = current->text();
    if (Unpickable(book))
        return;
    // The band and mode filter belongs to this one book. Both combos go back to their first entry
    // whenever it is the current book of a new selection, so an earlier filter does not carry
    // over.
    const bool xmitted = book.compare(XmittedCounties, Qt::CaseInsensitive) == 0;
    m_fraFilter->setVisible(xmitted);
    if (xmitted) {
        m_cmbFilterBand->setCurrentIndex(0);
        m_cmbFilterMode->setCurrentIndex(0);
    }
    const QList<QListWidgetItem*> picked = m_lstBookList->selectedItems();
    const int m = int(picked.size());
    if (m >= 2) {
        // Refused one by one; the count that decides the buttons is the one before.
        QList<QListWidgetItem*> inListOrder = picked;
        // selectedItems promises no order, so the rows are sorted to make the messages follow the
        // list from top to bottom.
        std::sort(inListOrder.begin(), inListOrder.end(),
                  [this](QListWidgetItem* a, QListWidgetItem* b) { return m_lstBookList->row(a) < m_lstBookList->row(b); });
        for (QListWidgetItem* item : inListOrder) {
            if (RefusedInMultiselect(item->text())) {
                m_session.prompt().tell(m_session.appTitle(), MultiselectMessage(item->text()), Prompt::Icon::Exclamation);
                // Without the blocker, deselecting would emit itemSelectionChanged and enter this
                // method again in the middle of the loop.
                const QSignalBlocker quiet(m_lstBookList);
                item->setSelected(false);
            }
        }
    }
    // Several books go to the cross-reference report, which runNeeds calls without the output
    // mode. The two file buttons are therefore offered only when m is 0 or 1.
    m_buttons.value(11)->setVisible(m < 2);
    m_buttons.value(12)->setVisible(m < 2);
    if (m <= MaxSelections) {
        ShowNeedsFrames(true, !HidesOptions(book), true, true);
    } else {
        m_fraFunction->hide();
        m_session.prompt().tell(m_session.appTitle(), TooManyMessage, Prompt::Icon::Exclamation);
    }
}

// An empty state takes the report buttons away and moves the default to Main Menu. While the
// options frame is hidden the state has no say in this, and during a refill the text changes are
// not the user's.
void frmPrintNeeds::cmbStates_Change()
{
    if (m_filling || !m_fraOptions->isVisible())
        return;
    const bool chosen = !m_cmbStates->currentText().isEmpty();
    m_fraFunction->setVisible(chosen);
    markDefault(m_buttons.value(chosen ? 10 : 0));
}

void frmPrintNeeds::cmdButtons_Click(int index)
{
    switch (index) {
    case 0:
        // Set before unload, because closeEvent reads m_returnTo to know which screen to show.
        m_returnTo = QStringLiteral("frmMainMenu");
        unload();
        break;
    case 1:
        m_returnTo = QStringLiteral("frmPrintMenu");
        unload();
        break;
    case 10:
        runNeeds(QStringLiteral("Print"));
        break;
    case 11:
        runNeeds(QStringLiteral("Write To File"));
        break;
    case 12:
        runNeeds(QStringLiteral("Write To File MIRC Format"));
        break;
    default:
        break;
    }
}

// Saves the selection, state and frames, hides the frames, runs the report and then restores what
// it saved. The m_running test stops a second report from starting while processEvents handles
// clicks.
void frmPrintNeeds::runNeeds(const QString& outputMode)
{
    const QListWidgetItem* item = m_lstBookList->currentItem();
    if (m_running || !item || !m_presenter)
        return;
    const QString book = item->text();
    const int picked = int(m_lstBookList->selectedItems().size());
    // The screen comes back as the user left it: the book (or books) still chosen, the state,
    // the options and the report buttons, so the next report is one click away.
    const int currentRow = m_lstBookList->currentRow();
    QList<int> chosenRows;
    for (QListWidgetItem* chosen : m_lstBookList->selectedItems())
        chosenRows << m_lstBookList->row(chosen);
    const int listSize = m_lstBookList->count();
    const QString state = m_cmbStates->currentText();
    // isHidden asks only whether the frame itself was hidden. isVisible would also depend on its
    // parents, and the filter frame sits inside the options frame.
    const bool options = !m_fraOptions->isHidden();
    const bool filter = !m_fraFilter->isHidden();
    m_running = true;
    ShowNeedsFrames(false, false, false, false);
    m_progress->show();
    {
        WaitCursor hourglass;
        // Lets the hidden frames and the progress box be painted before the report keeps the event
        // loop busy.
        QCoreApplication::processEvents();
        try {
            ScreenReportContext context(*this, *m_progress);
            clsReport report(m_session, *m_presenter);
            // Also covers no selected row at all: the current row's book is then used.
            if (picked < 2) {
                report.PrintNeeds(context, book, outputMode);
            } else {
                // The picked books in the order the list shows them.
                QStringList books;
                // Walking the rows gives the list's order, which selectedItems does not promise.
                for (int row = 0; row < m_lstBookList->count(); ++row) {
                    if (m_lstBookList->item(row)->isSelected())
                        books << m_lstBookList->item(row)->text();
                }
                if (report.CreateNeedsCrossReferenceTempTable(context, state, books))
                    report.ShowNeedsMultiBookReport(QStringLiteral("Show"), books);
            }
        } catch (const std::exception& error) {
            // Caught here so that the steps below still clear m_running and bring the frames back
            // after a failed report.
            m_session.prompt().tell(m_session.appTitle(), QString::fromUtf8(error.what()), Prompt::Icon::Critical);
        }
    }
    m_running = false;
    LoadNeedsBookList();
    // The saved row numbers fit only a list of the same length; in a shorter one item(row) could
    // be null.
    if (m_lstBookList->count() != listSize)
        return; // another list: nothing to choose again
    {
        // The blocker silences the list, and m_filling does the same for the state combo, whose
        // signal is not blocked.
        const QSignalBlocker quiet(m_lstBookList);
        m_filling = true;
        // NoUpdate moves the current row without selecting it, so the selection ends up as exactly
        // the saved rows.
        m_lstBookList->setCurrentRow(currentRow, QItemSelectionModel::NoUpdate);
        for (int row : std::as_const(chosenRows))
            m_lstBookList->item(row)->setSelected(true);
        m_cmbStates->setCurrentText(state);
        m_filling = false;
    }
    m_fraFilter->setVisible(filter);
    // The two file buttons still have the visibility the last selection gave them, which fits the
    // restored one.
    ShowNeedsFrames(true, options, true, true);
}

void frmPrintNeeds::unload()
{
    m_progress->hide();
    UnloadScreen(this);
}

// Only watches: the event always goes on to the base class, so focus works as usual.
bool frmPrintNeeds::eventFilter(QObject* watched, QEvent* event)
{
    // The button with the focus is the default one.
    if (event->type() == QEvent::FocusIn) {
        if (auto* b = qobject_cast<QPushButton*>(watched); b && m_buttons.key(b, -1) >= 0)
            markDefault(b);
    }
    return QWidget::eventFilter(watched, event);
}

void frmPrintNeeds::closeEvent(QCloseEvent* event)
{
    setProperty("Unloaded", true);
    if (m_services.showScreen)
        m_services.showScreen(m_returnTo);
    event->accept();
}
