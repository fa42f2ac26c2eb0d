// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

class Prompt;

// Where the help pages are: one HTML page per screen, named after the screen's form
// ("frmMainMenu.html"), and a contents page ("index.html"), in the program's help folder
// (share/vurida/help of an installed program, help/ beside it in the build tree). Says which
// page to show; the help window shows it.
class ContextHelp
{
public:
    explicit ContextHelp(Prompt& prompt);

    // The program's help folder (set whether it exists or not).
    void SetHelpFile();
    void setHelpFolder(const QString& folder) { m_folder = folder; }
    QString helpFolder() const { return m_folder; }

    QString PagePath(const QString& formName) const;
    QString ContentsPath() const;

    // The page of a screen, or the contents page for a screen that has none. When the help
    // pages are not installed the user is told, and nothing is returned.
    std::optional<QString> PageFor(const QString& formName, const QString& title) const;
    // The contents page, or nothing after telling the user it is missing.
    std::optional<QString> Contents(const QString& title) const;

private:
    Prompt& m_prompt;
    QString m_folder;
};
