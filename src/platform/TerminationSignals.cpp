// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Written by the handler, read by the loop.
int g_pipe[2] = {-1, -1};
constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction g_former[3];

extern "C" void onTerminationSignal(int signalNumber)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a signal to act on; this one may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    for (int fd : g_pipe)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_active = true;
    for (int i = 0; i < 3; ++i) {
        // A signal ignored when the program was started (nohup, a script running it in the
        // background) was meant to leave it running: it stays ignored.
        if (::sigaction(Handled[i], nullptr, &g_former[i]) != 0) {
            m_active = false;
            continue;
        }
        if (g_former[i].sa_handler == SIG_IGN && !(g_former[i].sa_flags & SA_SIGINFO))
            continue;
        if (::sigaction(Handled[i], &action, nullptr) != 0)
            m_active = false;
    }
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(Handled[i], &g_former[i], nullptr);
    delete m_notifier;
    for (int& fd : g_pipe) {
        ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::readPipe()
{
    unsigned char byte = 0;
    bool any = false;
    while (::read(g_pipe[1], &byte, 1) == 1) {
        if (!any) {
            // A second signal finds the former handling again: one who insists ends the
            // program at once.
            for (int i = 0; i < 3; ++i)
                ::sigaction(Handled[i], &g_former[i], nullptr);
            any = true;
            emit received(byte);
        }
    }
}
