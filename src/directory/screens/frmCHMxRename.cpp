// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/screens/frmCHMxRename.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a modal notice that sets two files side by side, with a heading and an action text above
// them and OK and Cancel below. The constructor makes the widgets once and leaves the state texts
// empty; fill writes them from a check state, and confirm fills, shows the dialog and turns the
// button pressed into a bool. The widgets belong to their Qt parents, so the member pointers are
// not deleted here.
QLineEdit* lockedBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setProperty("Tag", QStringLiteral("Locked"));
    return box;
}

} // namespace

// With CustomizeWindowHint only the hints named are asked for, so the title bar is requested
// without a system menu or close button. The session is kept by reference and has to outlive the
// dialog.
frmCHMxRename::frmCHMxRename(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("frmCHMxRename"));
    setWindowTitle(session.appTitle());
    setModal(true);

    auto* frame = new QGroupBox(QStringLiteral("Notice!"), this);
    frame->setObjectName(QStringLiteral("fraNotice"));
    m_heading = new QLabel(frame);
    m_heading->setObjectName(QStringLiteral("lblCountyHuntersMasterRename1"));
    m_heading->setAlignment(Qt::AlignCenter);
    // The label's font is copied, changed and set back, since font() gives read-only access.
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    auto* actionCaption = new QLabel(QStringLiteral("Action:"), frame);
    actionCaption->setObjectName(QStringLiteral("lblAction"));
    m_action = new QPlainTextEdit(frame);
    m_action->setObjectName(QStringLiteral("txtCountyHuntersMasterAction"));
    m_action->setReadOnly(true);
    m_action->setProperty("Tag", QStringLiteral("Locked"));
    m_action->setMinimumSize(QSize(460, 120));

    m_xName = lockedBox("txtCountyHuntersMasterxName", frame);
    m_mdbName = lockedBox("txtCountyHuntersMastermdbName", frame);
    m_xDateTime = lockedBox("txtCountyHuntersMasterxDateTime", frame);
    m_mdbDateTime = lockedBox("txtCountyHuntersMastermdbDateTime", frame);
    auto* files = new QGridLayout;
    int column = 0;
    // Each pass fills one column from top to bottom: file name, existence text, date caption,
    // date. The .x file takes column 0 and the .mdb file column 1, and the column number also
    // makes the label names unique, as in lblFile0 and lblFile1.
    for (const auto& [caption, exists, when] : {std::tuple{"CountyHuntersMaster.x", m_xName, m_xDateTime},
                                                std::tuple{"CountyHuntersMaster.mdb", m_mdbName, m_mdbDateTime}}) {
        auto* name = new QLabel(QLatin1String(caption), frame);
        name->setObjectName(QStringLiteral("lblFile%1").arg(column));
        auto* date = new QLabel(QStringLiteral("Last Update (Date/Time)"), frame);
        date->setObjectName(QStringLiteral("lblFileDate%1").arg(column));
        files->addWidget(name, 0, column);
        files->addWidget(exists, 1, column);
        files->addWidget(date, 2, column);
        files->addWidget(when, 3, column);
        ++column;
    }

    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(m_heading);
    inFrame->addWidget(actionCaption);
    inFrame->addWidget(m_action);
    // The grid was made without a parent; adding it here gives it to the frame's layout.
    inFrame->addLayout(files);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdButtons_20"));
    // Enter presses OK unless another button has the focus.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdButtons_21"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // Not resizable, as the notice it stands for.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmCHMxRename::fill(const MasterFileCheckState& state)
{
    // Applied at each fill rather than once in the constructor, so the colours follow the user
    // settings as they are at that time.
    ColorApplier(m_session.userSettings()).ApplyColor(this);
    const QString format = m_session.commonValues().shortDateFormat;
    // The heading and the action come as lists of lines and are shown one below the other.
    m_heading->setText(state.noticeHeading.join(QLatin1Char('\n')));
    m_action->setPlainText(state.noticeAction.join(QLatin1Char('\n')));
    m_xName->setText(state.downloadExistsText);
    m_mdbName->setText(state.masterExistsText);
    m_xDateTime->setText(MasterFileCheckState::dateText(state.downloadDate, format));
    m_mdbDateTime->setText(MasterFileCheckState::dateText(state.masterDate, format));
}

// Blocks until the dialog is closed. Only OK gives true; Escape rejects a QDialog just as Cancel
// does, so it gives false.
bool frmCHMxRename::confirm(const MasterFileCheckState& state)
{
    fill(state);
    return exec() == QDialog::Accepted;
}
