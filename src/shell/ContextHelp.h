#pragma once
#include <QString>

class Prompt;
class QObject;
class UrlOpener;

// Context help: one HTML page per help context ("<number>.html") and a contents page
// ("index.html") in the help folder beside the program, opened in the desktop's browser.
// A page that is missing is reported, never an error.
class ContextHelp
{
public:
    ContextHelp(Prompt& prompt, UrlOpener& opener);

    // The help folder beside the program (set whether it exists or not).
    void SetHelpFile();
    void setHelpFolder(const QString& folder) { m_folder = folder; }
    QString helpFolder() const { return m_folder; }

    QString PagePath(int helpContextId) const;
    QString ContentsPath() const;

    // Opens the page of a help context; a context of 0 or less opens the contents.
    bool ShowHelp(int helpContextId, const QString& title);
    bool ShowContents(const QString& title);
    // The page of a screen: its "HelpContextID" property.
    bool ShowScreenHelp(const QObject* screen, const QString& title);

    static int HelpContextOf(const QObject* screen);

private:
    bool open(const QString& path, const QString& title, const QString& missingText);

    Prompt& m_prompt;
    UrlOpener& m_opener;
    QString m_folder;
};
