#include "shell/ContextHelp.h"
#include "platform/Prompt.h"
#include "platform/UrlOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QUrl>
#include <QVariant>

ContextHelp::ContextHelp(Prompt& prompt, UrlOpener& opener)
    : m_prompt(prompt)
    , m_opener(opener)
{
}

void ContextHelp::SetHelpFile()
{
    m_folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

QString ContextHelp::PagePath(int helpContextId) const
{
    return QDir(m_folder).filePath(QString::number(helpContextId) + QStringLiteral(".html"));
}

QString ContextHelp::ContentsPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("index.html"));
}

int ContextHelp::HelpContextOf(const QObject* screen)
{
    return screen ? screen->property("HelpContextID").toInt() : 0;
}

bool ContextHelp::open(const QString& path, const QString& title, const QString& missingText)
{
    if (m_folder.isEmpty() || !QFileInfo(path).isFile()) {
        m_prompt.tell(title, missingText, Prompt::Icon::Information);
        return false;
    }
    if (!m_opener.openUrl(QUrl::fromLocalFile(path))) {
        m_prompt.tell(title, QStringLiteral("Unable to open the help page:\n") + QDir::toNativeSeparators(path),
                      Prompt::Icon::Exclamation);
        return false;
    }
    return true;
}

bool ContextHelp::ShowHelp(int helpContextId, const QString& title)
{
    if (helpContextId <= 0)
        return ShowContents(title);
    const QString path = PagePath(helpContextId);
    return open(path, title,
                QStringLiteral("There is no help page for this screen yet.\n") + QDir::toNativeSeparators(path));
}

bool ContextHelp::ShowContents(const QString& title)
{
    return open(ContentsPath(), title,
                QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."));
}

bool ContextHelp::ShowScreenHelp(const QObject* screen, const QString& title)
{
    return ShowHelp(HelpContextOf(screen), title);
}
