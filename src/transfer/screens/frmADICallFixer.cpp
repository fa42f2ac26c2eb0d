// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/screens/frmADICallFixer.h"

#include "core/Session.h"
#include "platform/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Steps the user through the calls that hold a slash, one at a time. The first button asks the
// SlashCallFixer for a call and OK has it replace the current one; both answers say whether there
// is a call to show, and showCurrent turns that into the state of the dialog. The four choice
// buttons work from the current call and hand their result to corrected, which sets it in the
// fixer and leaves the replacing to OK. When no call is left, Done appears and closes the dialog.
frmADICallFixer::frmADICallFixer(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_session(session),
      m_fixer(session)
{
    setObjectName(QStringLiteral("frmADICallFixer"));
    setWindowTitle(QStringLiteral("ZELOR Vurida Fixer"));
    setModal(true);

    m_lblTitle = new QLabel(QStringLiteral("You will be asked to remove the \n'/' \nin all records before\nbefore converting the Calls to Call ID's"));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Arial"), 12);
    titleFont.setBold(true);
    m_lblTitle->setFont(titleFont);
    m_lblTotalRecords = new QLabel(QStringLiteral("Total Records: "));
    m_cmdGetSlashCalls = new QPushButton(QStringLiteral("Get Calls With A Slash"));
    m_cmdDone = new QPushButton(QStringLiteral("Done      "));
    m_cmdDone->hide();

    m_fraFix = new QGroupBox(QStringLiteral("Fix Calls With a Slash"));
    m_lblCallWithASlash = new QLabel;
    m_lblCall = new QLabel;
    m_lblSelectNote = new QLabel(QStringLiteral("Note"));
    auto* left = new QPushButton(QStringLiteral("Select Left"));
    auto* right = new QPushButton(QStringLiteral("Select Right"));
    auto* autoSelect = new QPushButton(QStringLiteral("Auto Select"));
    auto* deleteSlash = new QPushButton(QStringLiteral("Delete Slash"));
    m_cmdSelectOK = new QPushButton(QStringLiteral("OK"));
    // As the default button, OK lets Enter confirm the correction shown.
    m_cmdSelectOK->setDefault(true);
    auto* grid = new QGridLayout(m_fraFix);
    grid->addWidget(new QLabel(QStringLiteral("Call with a '/'")), 0, 0);
    grid->addWidget(m_lblCallWithASlash, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Corrected Call")), 1, 0);
    grid->addWidget(m_lblCall, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {left, right, autoSelect, deleteSlash, m_cmdSelectOK})
        buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->addWidget(m_lblSelectNote, 3, 0, 1, 2);
    m_fraFix->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblTitle);
    layout->addWidget(m_lblTotalRecords);
    auto* top = new QHBoxLayout;
    top->addWidget(m_cmdGetSlashCalls);
    top->addWidget(m_cmdDone);
    layout->addLayout(top);
    layout->addWidget(m_fraFix);
    // The dialog follows its layout's size, so it grows and shrinks as the fix group is shown and
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdGetSlashCalls, &QPushButton::clicked, this, &frmADICallFixer::cmdGetSlashCalls_Click);
    connect(m_cmdDone, &QPushButton::clicked, this, &QDialog::accept);
    connect(left, &QPushButton::clicked, this, &frmADICallFixer::cmdSelectLeft_Click);
    connect(right, &QPushButton::clicked, this, &frmADICallFixer::cmdSelectRight_Click);
    connect(autoSelect, &QPushButton::clicked, this, &frmADICallFixer::cmdAutoSelect_Click);
    connect(deleteSlash, &QPushButton::clicked, this, &frmADICallFixer::cmdDeleteSlash_Click);
    connect(m_cmdSelectOK, &QPushButton::clicked, this, &frmADICallFixer::cmdSelectOK_Click);
}

void frmADICallFixer::GetNextSlashCall()
{
    showCurrent(m_fixer.GetNextSlashCall());
}

void frmADICallFixer::showCurrent(bool found)
{
    // The end state: the fix group goes away, so no choice can be made without a current call, and
    // Done becomes available. The first button stays visible and can search again.
    if (!found) {
        m_session.prompt().tell(windowTitle(), QStringLiteral("No More Records"));
        m_lblCall->clear();
        m_fraFix->hide();
        m_cmdDone->show();
        m_lblTotalRecords->setText(QStringLiteral("Total Records: 0"));
        return;
    }
    m_cmdDone->hide();
    m_lblTotalRecords->setText(QStringLiteral("Total Records: %1").arg(m_fixer.totalRecords()));
    // The labels are read from the fixer after it has moved on, so the corrected call shown here
    // is the fixer's own proposal until the user picks another.
    m_lblCallWithASlash->setText(m_fixer.currentCall());
    m_lblCall->setText(m_fixer.correctedCall());
    m_lblSelectNote->setText(m_fixer.note());
    m_fraFix->show();
    m_cmdSelectOK->show();
}

void frmADICallFixer::cmdGetSlashCalls_Click()
{
    GetNextSlashCall();
}

void frmADICallFixer::corrected(const QString& call, const QString& note)
{
    m_fixer.setCorrectedCall(call);
    // An empty note keeps the one the fixer already has, and the label below shows whichever note
    // is now in force.
    if (!note.isEmpty())
        m_fixer.setNote(note);
    m_lblCall->setText(call);
    m_lblSelectNote->setText(m_fixer.note());
    m_cmdSelectOK->show();
    m_cmdSelectOK->setDefault(true);
    // With the focus on OK, the choice can be confirmed from the keyboard at once.
    m_cmdSelectOK->setFocus();
}

void frmADICallFixer::cmdSelectLeft_Click()
{
    // Starts from the full current call, not from the correction on display, so the user can press
    // Left and then Right without the first choice affecting the second.
    corrected(SlashCallFixer::SelectLeft(m_fixer.currentCall()), QStringLiteral("Left Selected"));
}

void frmADICallFixer::cmdSelectRight_Click()
{
    corrected(SlashCallFixer::SelectRight(m_fixer.currentCall()), QStringLiteral("Right Selected"));
}

void frmADICallFixer::cmdAutoSelect_Click()
{
    corrected(SlashCallFixer::AutoSelect(m_fixer.currentCall()), QStringLiteral("Auto Selected"));
}

void frmADICallFixer::cmdDeleteSlash_Click()
{
    // Passes no note, so the fixer's present note stays on the screen.
    corrected(SlashCallFixer::DeleteSlash(m_fixer.currentCall()), {});
}

void frmADICallFixer::cmdSelectOK_Click()
{
    // The answer tells whether another call follows, so the next one appears without a new search.
    showCurrent(m_fixer.ReplaceSlashCall());
}
