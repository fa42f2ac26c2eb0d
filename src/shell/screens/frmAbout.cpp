// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/frmAbout.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "shell/AboutFacts.h"
#include "shell/screens/frmMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the About dialog once, in its constructor: the texts come from the session and
// AboutFacts, go into named labels, and are laid out between a painted emblem and a column of
// buttons. The colours are applied after all the widgets exist, and the size is fixed last. The
// opener registered with the main window makes a new dialog at each call, and that dialog deletes
// itself when closed. The session is held by reference and must outlive the dialog.
QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// The club's bird: a small emblem drawn in place of a picture file.
QPixmap bird()
{
    // A new pixmap has undefined contents, so it is filled before painting; otherwise the corners
    // outside the circle would show garbage.
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 80, 160));
    p.drawEllipse(2, 2, 60, 60);
    QPainterPath wings;
    // The outline runs along the upper edge from left to right through (32, 32), then back along
    // the lower edge through (32, 38), which closes the shape at its start.
    wings.moveTo(12, 34);
    wings.quadTo(22, 18, 32, 32);
    wings.quadTo(42, 18, 52, 34);
    wings.quadTo(42, 26, 32, 38);
    wings.quadTo(22, 26, 12, 34);
    p.setBrush(Qt::white);
    p.drawPath(wings);
    return picture;
}

} // namespace

frmAbout::frmAbout(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ZELOR Vurida"));

    auto* picZelorBird = label(this, QStringLiteral("picZelorBird"), QString());
    picZelorBird->setPixmap(bird());
    picZelorBird->setFixedSize(64, 64);
    auto* lblTitle = label(this, QStringLiteral("lblTitle"), session.appTitle());
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblTitle->setFont(big);

    const AboutFacts::VersionTexts versions = AboutFacts::VersionLabels(session);
    // The offsets are worked out for one instant of the session's clock, so an open dialog keeps
    // the values it started with.
    const AboutFacts::OffsetTexts offsets = AboutFacts::OffsetLabels(AboutFacts::OffsetsAt(QTimeZone::systemTimeZone(), session.clock().nowUtc()));
    auto* lblVersionCurrent = label(this, QStringLiteral("lblVersionCurrent"), versions.current);
    auto* lblVersion = label(this, QStringLiteral("lblVersion"), versions.log);
    auto* lblMasterDB = label(this, QStringLiteral("lblMasterDB"), versions.master);
    auto* lblTimeOffset = label(this, QStringLiteral("lblTimeOffset"), offsets.gmt);
    auto* lblDaylightOffset = label(this, QStringLiteral("lblDaylightOffset"), offsets.daylight);
    auto* lblTotalOffset = label(this, QStringLiteral("lblTotalOffset"), offsets.total);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdSysInfo = new QPushButton(QStringLiteral("System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    for (QPushButton* b : {cmdOK, cmdSysInfo})
        b->setMinimumWidth(qMax(b->sizeHint().width(), 110));
    // OK is also the cancel button: Escape closes the dialog through reject().
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addSpacing(8);
    for (QLabel* l : {lblVersionCurrent, lblVersion, lblMasterDB})
        texts->addWidget(l);
    texts->addSpacing(8);
    for (QLabel* l : {lblTimeOffset, lblDaylightOffset, lblTotalOffset})
        texts->addWidget(l);
    texts->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(picZelorBird, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);

    auto* colours = new ColorApplier(session.userSettings(), this);
    colours->ApplyColor(this);
    // 520 by 260 is the smallest size: a hint of 600 by 240 gives 600 by 260.
    setFixedSize(sizeHint().expandedTo(QSize(520, 260)));
}

void frmAbout::cmdSysInfo_Click()
{
    m_session.prompt().tell(QStringLiteral("System Info"), AboutFacts::SystemInfo(m_session), Prompt::Icon::Information);
}

void RegisterAboutOpener(frmMain& main)
{
    main.setScreenOpener(QStringLiteral("frmAbout"), [&main](const QString&) {
        // The main window is the parent, so a dialog still open when that window is destroyed goes
        // with it.
        auto* about = new frmAbout(main.session(), &main);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->show();
        // The dialog's centre is relative to its own corner. With the main window centred at (800,
        // 500) and a dialog of 520 by 260, whose centre is (259, 129), the corner goes to (541,
        // 371).
        about->move(main.geometry().center() - about->rect().center());
        about->raise();
        about->activateWindow();
    });
}
