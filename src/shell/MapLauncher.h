// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Starts the separate map program for the whole country or one state. The program gets one
// argument, the log's path and the map number joined by a comma; it is started and not waited for.
class MapLauncher
{
public:
    // Starts program with arguments in workingFolder; false when it could not be started.
    using ProcessStarter =
        std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>;

    enum class Result { Started, NotAvailable, StartFailed };

    static constexpr const char* ProgramFileName = "ZELOR Vurida Map";
    static constexpr int StateButtonCount = 51;

    // Without a starter the program is started as a detached process.
    explicit MapLauncher(ProcessStarter starter = {});

    static QString ProgramPath(const QString& mapFolder);
    static bool IsAvailable(const QString& mapFolder);
    // The argument for state button buttonIndex (0 the whole country, 1 to 50 the states):
    // log path + "," + (buttonIndex - 1). Nothing outside 0 to 50.
    static std::optional<QString> Argument(const QString& logPath, int buttonIndex);

    Result Launch(const QString& mapFolder, const QString& logPath, int buttonIndex) const;

private:
    ProcessStarter m_starter;
};
