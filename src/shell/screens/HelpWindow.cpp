// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/HelpWindow.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Qt::Window makes this a window of its own even when it has a parent. The constructor does not
// set WA_DeleteOnClose, so closing merely hides it and showPage can bring it back with its
// history.
HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_page(new QTextBrowser(this))
    , m_cmdContents(new QPushButton(QStringLiteral("&Contents"), this))
    , m_cmdBack(new QPushButton(QStringLiteral("&Back"), this))
    , m_cmdForward(new QPushButton(QStringLiteral("&Forward"), this))
    , m_cmdClose(new QPushButton(QStringLiteral("C&lose"), this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Vurida Help"));
    m_page->setObjectName(QStringLiteral("brwHelpPage"));
    m_cmdContents->setObjectName(QStringLiteral("cmdContents"));
    m_cmdBack->setObjectName(QStringLiteral("cmdBack"));
    m_cmdForward->setObjectName(QStringLiteral("cmdForward"));
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Pages of the help folder open here; a web address goes to the desktop's browser.
    m_page->setOpenLinks(true);
    m_page->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_cmdContents, m_cmdBack, m_cmdForward})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdClose);
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(m_page, 1);

    connect(m_cmdContents, &QPushButton::clicked, this, [this] {
        // The path is read at the click, so setContentsPage may be called after construction;
        // until it is, the button does nothing.
        if (!m_contents.isEmpty())
            m_page->setSource(QUrl::fromLocalFile(m_contents));
    });
    connect(m_cmdBack, &QPushButton::clicked, m_page, &QTextBrowser::backward);
    connect(m_cmdForward, &QPushButton::clicked, m_page, &QTextBrowser::forward);
    connect(m_cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(m_page, &QTextBrowser::historyChanged, this, &HelpWindow::updateButtons);
    // A page without a title of its own leaves just the prefix in the window title.
    connect(m_page, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(QStringLiteral("Vurida Help - ") + m_page->documentTitle()); });
    // The shortcuts go straight to the browser and not through the buttons, so a disabled button
    // does not block them; without history the browser ignores the call.
    auto* back = new QShortcut(QKeySequence::Back, this);
    connect(back, &QShortcut::activated, m_page, &QTextBrowser::backward);
    auto* forward = new QShortcut(QKeySequence::Forward, this);
    connect(forward, &QShortcut::activated, m_page, &QTextBrowser::forward);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    resize(720, 600);
    // No page has been opened yet, so no history signal has set the buttons; this call starts Back
    // and Forward disabled.
    updateButtons();
}

void HelpWindow::showPage(const QString& path, const QString& anchor)
{
    // The anchor is set as the URL's fragment because fromLocalFile would take a "#" in the path
    // as part of the file name.
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_page->setSource(url);
    // show alone would leave a window that is already open behind the others, hence the raise and
    // the activation.
    show();
    raise();
    activateWindow();
}

QString HelpWindow::currentPage() const
{
    // toLocalFile leaves out the anchor, and gives an empty text while no page has been opened.
    return m_page->source().toLocalFile();
}

void HelpWindow::updateButtons()
{
    m_cmdBack->setEnabled(m_page->isBackwardAvailable());
    m_cmdForward->setEnabled(m_page->isForwardAvailable());
}
