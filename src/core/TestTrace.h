// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFile>
#include <QString>

class Session;

// The Test Mode trace file "Test File - " + call + ".txt" in the data folder, kept open for
// the run. Outside Test Mode nothing is written.
class TestTrace
{
public:
    explicit TestTrace(Session& session);

    // firstCall starts the file anew with the program's version; a routine name, when given,
    // is written as "In: " + name before the text.
    void WriteTestTrace(bool firstCall, const QString& routine, const QString& text);
    QString path() const;

private:
    bool startFile();
    void writeLine(const QString& line);

    Session& m_session;
    QFile m_file;
};
