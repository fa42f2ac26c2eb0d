// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ContextHelp.h"
#include "platform/ProgramFolders.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFileInfo>

namespace {
// A form name becomes a file name; anything but letters, digits and '_' keeps it inside the folder.
bool isPlainName(const QString& name)
{
    // An empty name would pass the loop below untouched, and PagePath would then build the name
    // ".html".
    if (name.isEmpty())
        return false;
    // The limit of 128 narrows the letter and digit test to ASCII: "frmMainMenu" passes, while
    // "../x" fails at its first dot.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    return true;
}
} // namespace

ContextHelp::ContextHelp(Prompt& prompt)
    : m_prompt(prompt)
{
}

void ContextHelp::SetHelpFile()
{
    m_folder = ProgramFolders::helpFolder();
}

QString ContextHelp::PagePath(const QString& formName) const
{
    // The empty path marks a refused name, and PageFor then falls back to the contents page.
    if (!isPlainName(formName))
        return {};
    return QDir(m_folder).filePath(formName + QStringLiteral(".html"));
}

QString ContextHelp::ContentsPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("index.html"));
}

std::optional<QString> ContextHelp::PageFor(const QString& formName, const QString& title) const
{
    const QString page = PagePath(formName);
    // The folder is empty until one of the two setters has run; without this test the page would
    // be looked for relative to the current directory.
    if (!m_folder.isEmpty() && !page.isEmpty() && QFileInfo(page).isFile())
        return page;
    return Contents(title);
}

std::optional<QString> ContextHelp::Contents(const QString& title) const
{
    const QString contents = ContentsPath();
    if (!m_folder.isEmpty() && QFileInfo(contents).isFile())
        return contents;
    m_prompt.tell(title, QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."),
                  Prompt::Icon::Information);
    return std::nullopt;
}
