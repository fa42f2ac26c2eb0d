// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MapLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
// Builds the map program's path and its single argument, then hands both to a starter function.
// The default starter is the detached process below; another one given to the constructor replaces
// it, so Launch can run without starting a real program.
bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    // An argument list: the log path may hold blanks and is never read by a shell.
    return QProcess::startDetached(program, arguments, workingFolder);
}
} // namespace

MapLauncher::MapLauncher(ProcessStarter starter)
    : m_starter(starter ? std::move(starter) : ProcessStarter(startDetached))
{
}

QString MapLauncher::ProgramPath(const QString& mapFolder)
{
    return QDir(mapFolder).filePath(QLatin1String(ProgramFileName));
}

bool MapLauncher::IsAvailable(const QString& mapFolder)
{
    if (mapFolder.trimmed().isEmpty())
        return false;
    const QFileInfo program(ProgramPath(mapFolder));
    return program.exists() && program.isFile();
}

std::optional<QString> MapLauncher::Argument(const QString& logPath, int buttonIndex)
{
    if (buttonIndex < 0 || buttonIndex >= StateButtonCount)
        return std::nullopt;
    // Button 0 gives map number -1 for the whole country, button 1 gives 0 and button 50 gives 49.
    return logPath + QLatin1Char(',') + QString::number(buttonIndex - 1);
}

MapLauncher::Result MapLauncher::Launch(const QString& mapFolder, const QString& logPath, int buttonIndex) const
{
    const std::optional<QString> argument = Argument(logPath, buttonIndex);
    // Both checks come before the starter is called, so NotAvailable means no start was tried,
    // while StartFailed means the starter itself returned false.
    if (!argument || !IsAvailable(mapFolder))
        return Result::NotAvailable;
    return m_starter(ProgramPath(mapFolder), {*argument}, mapFolder) ? Result::Started : Result::StartFailed;
}
