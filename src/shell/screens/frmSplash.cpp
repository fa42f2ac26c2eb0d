// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/frmSplash.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "shell/StartupContext.h"
#include "widgets/ScreenSwitching.h"
#include "shell/screens/frmMain.h"
#include "platform/screens/WaitCursor.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The hourglass for as long as sign-in works, whichever way it ends.
} // namespace

// Runs the sign-in screen: it offers a button for each log found, or one to locate the database,
// and starts the program for the call the user clicks. The constructor only builds the widgets;
// Form_Load must follow to load the calls and turn on the key preview. A click on a call packs
// window actions into StartupHooks and lets m_sequence run with them. Events are processed during
// that run, so m_running shuts out the function keys and further call clicks. The screen may be
// gone when the run returns.
frmSplash::frmSplash(Session& session, frmMain& mainWindow, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_main(mainWindow)
    , m_logic(session, QCoreApplication::applicationDirPath())
    , m_fraPicture(new QFrame(this))
    , m_Picture1(new QLabel(m_fraPicture))
    , m_cmdLocateDatabase(new QPushButton(QStringLiteral("CLICK HERE TO LOCATE THE FOLDER WHERE YOUR DATABASE IS LOCATED"),
                                          m_fraPicture))
    , m_lblVersion(new QLabel(m_fraPicture))
    , m_lblLoadingBookCount(new QLabel(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QString::fromLatin1(Session::AppName));
    m_fraPicture->setObjectName(QStringLiteral("fraPicture"));
    m_Picture1->setObjectName(QStringLiteral("Picture1"));
    m_cmdLocateDatabase->setObjectName(QStringLiteral("cmdLocateDatabase"));
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblLoadingBookCount->setObjectName(QStringLiteral("lblLoadingBookCount"));

    m_fraPicture->setFrameShape(QFrame::StyledPanel);
    m_Picture1->setText(QString::fromLatin1(Session::AppName));
    QFont titleFont = m_Picture1->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.5);
    titleFont.setBold(true);
    m_Picture1->setFont(titleFont);
    m_Picture1->setAlignment(Qt::AlignCenter);
    m_Picture1->setMinimumSize(360, 120);
    m_lblVersion->setAlignment(Qt::AlignCenter);

    // The grid has to exist before the first callButton call, which adds its new button to it. The
    // first row is created here and stays hidden until FillCallButtons gives the buttons a call.
    m_callButtons = new QGridLayout;
    for (int i = 0; i < ButtonsPerRow; ++i)
        callButton(i);
    m_cmdLocateDatabase->hide();
    connect(m_cmdLocateDatabase, &QPushButton::clicked, this, &frmSplash::cmdLocateDatabase_Click);

    auto* frameLayout = new QVBoxLayout(m_fraPicture);
    frameLayout->addWidget(m_Picture1);
    frameLayout->addLayout(m_callButtons);
    frameLayout->addWidget(m_cmdLocateDatabase);
    frameLayout->addWidget(m_lblVersion);

    m_lblLoadingBookCount->setAlignment(Qt::AlignCenter);
    m_lblLoadingBookCount->hide();

    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(m_fraPicture);
    centre->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(centre);
    layout->addWidget(m_lblLoadingBookCount);
    layout->addStretch(1);
}

frmSplash::~frmSplash()
{
    // Covers a screen destroyed without unload(). If the preview is already off, the call returns
    // at once.
    setKeyPreview(false);
}

void frmSplash::Form_Load()
{
    setKeyPreview(true);
    m_main.hideSignInMenus();
    // Shown on two lines, read out as one.
    const QString version = SignInLogic::versionLabel();
    m_lblVersion->setText(QString(version).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_lblVersion->setAccessibleName(version.simplified());
    const QStringList calls = m_logic.load();
    if (!calls.isEmpty()) {
        m_cmdLocateDatabase->hide();
        FillCallButtons(calls);
        showVersionCaption(m_logic.versionMenuCaption());
        return;
    }
    // With no log found the call buttons are not filled, and on a new screen they are still
    // hidden, so the locate button is the way forward.
    m_cmdLocateDatabase->show();
}

QPushButton* frmSplash::callButton(int index)
{
    // Creates buttons up to the wanted index and keeps the existing ones, so a button's number and
    // place never change. With four to a row, index 5 lands in row 5 / 4 = 1, column 5 % 4 = 1.
    // The lambda copies i, so each button reports its own number.
    while (m_optCall.size() <= index) {
        const int i = int(m_optCall.size());
        auto* button = new QPushButton(m_fraPicture);
        button->setObjectName(QStringLiteral("optCall_%1").arg(i));
        button->setMinimumWidth(100);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { optCall_Click(i); });
        m_callButtons->addWidget(button, i / ButtonsPerRow, i % ButtonsPerRow);
        m_optCall.append(button);
    }
    return m_optCall.at(index);
}

void frmSplash::FillCallButtons(const QStringList& calls)
{
    // Buttons are reused, not deleted, so old calls must be cleared first. Going from six calls to
    // two leaves buttons 2 to 5 hidden and without text, and optCall_Click ignores a button
    // without text.
    for (QPushButton* button : m_optCall) {
        button->hide();
        button->setText(QString());
    }
    // Every log of the folder gets a button, four to a row.
    for (int i = 0; i < calls.size(); ++i) {
        QPushButton* button = callButton(i);
        button->setText(calls[i]);
        button->show();
    }
}

void frmSplash::cmdLocateDatabase_Click()
{
    const QString chosen = m_session.prompt().chooseFile(QStringLiteral("Open"), m_session.dataFolder(), SignInLogic::LocateFilter, true);
    const auto calls = m_logic.locate(chosen);
    // No value means the chosen file was not accepted. The screen is left as it was, with the
    // locate button still there for another try.
    if (!calls) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Invalid File Name - Try Again"));
        return;
    }
    m_cmdLocateDatabase->hide();
    FillCallButtons(*calls);
    ShowAllMenus(m_main.menuBar());
}

void frmSplash::showVersionCaption(const QString& caption)
{
    m_main.setVersionCaption(caption);
}

void frmSplash::appendLoadingLine(const QString& line)
{
    // Adds to the text already shown, so the lines pile up in the order they were reported.
    m_lblLoadingBookCount->setText(m_lblLoadingBookCount->text() + line + QStringLiteral("\n"));
    m_lblLoadingBookCount->show();
}

void frmSplash::setKeyPreview(bool on)
{
    // Form_Load, unload(), the destructor and the keyPreviewOff hook all come through here. The
    // flag makes repeated calls harmless and keeps the filter installed at most once.
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application and sees the events of all its objects, so anything but a
    // key event leaves at once.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    // While signing in this screen is the main window's only screen, so a key pressed anywhere
    // in the main window (nothing focused, the menu bar) is meant for it.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Accepts the screen itself, its child widgets and anything in the same top-level window. Keys
    // for a separate window, such as a dialog, go on to it untouched.
    if (!widget || (widget != this && !isAncestorOf(widget) && widget->window() != window()))
        return QWidget::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // A key held down sends repeated events; skipping them makes one press act once.
    if (keyEvent->isAutoRepeat())
        return QWidget::eventFilter(watched, event);
    const int key = keyEvent->key();
    // These keys are consumed even while sign-in runs, when Form_KeyDown does nothing with them.
    if (event->type() == QEvent::KeyPress && (key == Qt::Key_F6 || key == Qt::Key_F8 || key == Qt::Key_F9)) {
        Form_KeyDown(key);
        return true;
    }
    // F10 acts on release. Its press is not consumed here and takes the normal route.
    if (event->type() == QEvent::KeyRelease && key == Qt::Key_F10) {
        Form_KeyUp(key);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::Form_KeyDown(int key)
{
    if (m_running)
        return;
    switch (key) {
    case Qt::Key_F6:
        m_logic.onF6();
        break;
    case Qt::Key_F8:
        // onF8 may return no caption, in which case the one on display stays.
        if (const auto caption = m_logic.onF8())
            showVersionCaption(*caption);
        break;
    case Qt::Key_F9:
        showVersionCaption(m_logic.onF9());
        break;
    default:
        break;
    }
    // Lets pending events, such as the repaint of a changed caption, through before returning.
    QCoreApplication::processEvents();
}

void frmSplash::Form_KeyUp(int key)
{
    if (m_running || key != Qt::Key_F10)
        return;
    m_cmdLocateDatabase->show();
    // An empty list hides and clears all call buttons, which leaves only the locate button to
    // click.
    FillCallButtons({});
    m_logic.resetToLocate();
    QCoreApplication::processEvents();
}

void frmSplash::unload()
{
    // The application filter goes first, so no further key reaches a screen that is closing.
    // Inside an MDI area the surrounding sub-window is closed, because closing only this widget
    // would leave its frame behind.
    setKeyPreview(false);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmSplash::optCall_Click(int index)
{
    if (m_running || index < 0 || index >= m_optCall.size())
        return;
    const QString call = m_optCall[index]->text();
    if (call.isEmpty())
        return;
    // Set before the run, since yieldToEvents can deliver another click or key press in the middle
    // of it.
    m_running = true;
    // The run can unload this screen and processes events, so either window may be gone when it
    // returns. A QPointer turns null when its object is destroyed.
    QPointer<frmSplash> self(this);
    QPointer<frmMain> mainWindow(&m_main);

    StartupHooks hooks;
    hooks.yieldToEvents = [] { QCoreApplication::processEvents(); };
    hooks.pause = m_pause;
    hooks.hidePicture = [this] { m_fraPicture->hide(); };
    hooks.appendLoadingLine = [this](const QString& line) { appendLoadingLine(line); };
    hooks.setVersionCaption = [this](const QString& caption) { showVersionCaption(caption); };
    hooks.setSpotOptionMenus = [this](const TeamMate& teamMate) { m_main.SetSpotOptionMenus(teamMate); };
    hooks.setIndependentCityMenus = [this](const IndependentCityMenus& menus) { m_main.setIndependentCityItems(menus); };
    hooks.keyPreviewOff = [this] { setKeyPreview(false); };
    hooks.openMainMenu = [this] { m_main.openScreen(QStringLiteral("frmMainMenu")); };
    hooks.openTools = [this] { m_main.openScreenOrNotice(QStringLiteral("frmTools")); };
    // The maintainer works in the DXCC entry screen: it is opened when it is not open yet.
    hooks.focusDxccScreen = [this] {
        if (!m_main.activateScreen(QStringLiteral("frmLogEntryDXCC")))
            m_main.openScreen(QStringLiteral("frmLogEntryDXCC"));
    };
    hooks.setMainCaption = [this](const QString& caption) { m_main.setWindowTitle(caption); };
    hooks.showAllMenus = [this] { ShowAllMenus(m_main.menuBar()); };
    hooks.getVersionNumbers = [this] { m_main.GetVersionNumbers(VersionCheck::Caller::OtherScreen); };
    hooks.unloadSignIn = [this] { unload(); };

    StartupContext ctx(m_session, hooks);
    // Taken from m_logic at the click. m_running keeps the function keys from changing m_logic
    // while the run works with these values.
    ctx.call = call;
    ctx.checkCallIds = m_logic.checkCallIds();
    ctx.repairAddedCalls = m_logic.repairAddedCalls();
    ctx.versionCaptionText = m_logic.versionCaptionText();

    // Declared outside the block so that it outlives the wait cursor, which ends before the
    // program is asked to quit.
    StartupSequence::Outcome outcome;
    {
        WaitCursor wait;
        outcome = m_sequence.run(ctx);
    }
    // Members may be touched only if the screen still exists. The caption text goes back to
    // m_logic because the run may have changed it in ctx, and clearing m_running lets the user
    // pick a call again.
    if (self) {
        m_logic.setVersionCaptionText(ctx.versionCaptionText);
        m_running = false;
    }
    // Uses the local pointer instead of m_main, because m_main is a member of a screen that may no
    // longer exist.
    if (outcome == StartupSequence::Outcome::EndProgram && mainWindow)
        mainWindow->QuitLogger();
}
