// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "runs/NetChatLines.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

// The logon to the TALLOWIN chat site (an IRC server): connects, sends the user and nick lines,
// answers the server's pings and waits for its welcome. The wait is bounded: the caller ticks
// it once a second and it gives up after a minute; a line longer than the limit, a closed
// socket or Cancel end it too. The host comes from the settings; without one nothing connects.
class NetChatLogon : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 6667;
    static constexpr int MaxLineBytes = 1024;
    // What received() keeps: the latest text, however long the chat runs.
    static constexpr int MaxReceivedChars = 64 * 1024;
    static constexpr int MaxWaitSeconds = 60;
    // The settings of the chat site's host ("ZELOR Vurida", section "Web").
    static constexpr const char* SettingsSection = "Web";
    static constexpr const char* HostKey = "TALLOWIN Chat Server";

    enum class State { Idle, NoHost, Connecting, Connected, Refused, TimedOut, Closed, Cancelled };

    NetChatLogon(QString host, quint16 port, QString call, QObject* parent = nullptr);
    ~NetChatLogon() override;

    static QByteArray UserLine(const QString& call);
    static QByteArray NickLine(const QString& call);
    // The answer to a received text that holds "PING :": the text with every "PING" turned
    // into "PONG", ended by CR LF; empty when the text holds no ping.
    static QByteArray PongLine(const QByteArray& received);

    // Connects; without a host the state becomes NoHost at once.
    void Start();
    // One second of the wait; past the limit the logon gives up.
    void Tick();
    void Cancel();

    State state() const { return m_state; }
    int ticks() const { return m_ticks; }
    // The text received so far, its last MaxReceivedChars characters once there is more.
    QString received() const { return m_received; }
    // The status line the screen shows for the state.
    QString StatusText() const;

signals:
    void finished(NetChatLogon::State state);

private:
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void finish(State state);

    QString m_host;
    quint16 m_port;
    QString m_call;
    QTcpSocket* m_socket = nullptr;
    NetChatLines m_lines{MaxLineBytes};
    QString m_received;
    State m_state = State::Idle;
    int m_ticks = 0;
};
