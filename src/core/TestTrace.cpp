// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TestTrace.h"
#include "core/AppVersion.h"
#include "core/Session.h"

#include <QDir>

// Appends lines to a per-call text file while the session is in Test Mode: WriteTestTrace starts
// the file through startFile when needed and sends each line through writeLine, which flushes it
// at once.
TestTrace::TestTrace(Session& session)
    : m_session(session)
{
}

QString TestTrace::path() const
{
    return QDir(m_session.dataFolder()).filePath(QStringLiteral("Test File - ") + m_session.currentCall() + QStringLiteral(".txt"));
}

bool TestTrace::startFile()
{
    if (m_file.isOpen())
        m_file.close();
    // The name is fixed only here, so after a switch of the current call the lines keep going to
    // the earlier call's file until the next start.
    m_file.setFileName(path());
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    writeLine(QString());
    writeLine(QStringLiteral("Version ") + AppVersion::text());
    return true;
}

void TestTrace::writeLine(const QString& line)
{
    m_file.write(line.toUtf8());
    m_file.write("\n");
    m_file.flush();
}

void TestTrace::WriteTestTrace(bool firstCall, const QString& routine, const QString& text)
{
    if (!m_session.testMode())
        return;
    // A trace that is not open (never started, or lost) starts anew as on a first call.
    if ((firstCall || !m_file.isOpen()) && !startFile())
        return;
    if (!routine.isEmpty())
        writeLine(QStringLiteral("In: ") + routine);
    writeLine(text);
}
