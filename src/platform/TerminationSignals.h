// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (a desktop session logging out, kill, Ctrl+C) reach the event loop
// as the signal received(), once: the handler itself only writes the signal's number into a
// pipe, the one thing safe to do inside a signal handler, and the loop reads it from there; the
// signals then take their former handling back. A signal ignored when the program started stays
// ignored. One object at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or the handlers could not be set up (the signals then end the
    // program as before).
    bool isActive() const { return m_active; }

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    bool m_active = false;
};
