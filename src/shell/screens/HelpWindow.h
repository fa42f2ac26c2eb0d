// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

class QPushButton;
class QTextBrowser;

// The help window: shows the program's own help pages, follows the links between them, and
// goes back, forward or to the contents page. One window serves every screen.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page (a file of the help folder), at the anchor when one is given, and brings the
    // window up.
    void showPage(const QString& path, const QString& anchor = {});
    // The file of the page on show.
    QString currentPage() const;
    void setContentsPage(const QString& path) { m_contents = path; }

private:
    void updateButtons();

    QTextBrowser* m_page;
    QPushButton* m_cmdContents;
    QPushButton* m_cmdBack;
    QPushButton* m_cmdForward;
    QPushButton* m_cmdClose;
    QString m_contents;
};
