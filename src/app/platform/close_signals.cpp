/*
 * Turns SIGTERM and SIGINT into a Qt signal through a non-blocking socket pair. The handler writes
 * one byte, a QSocketNotifier on the read end wakes the event loop, and ReadSignal drains the pair
 * and emits CloseRequested. The descriptors and saved handlers are file-level globals, owned by
 * the first instance whose setup succeeds until Release restores the previous handlers.
 */
#include "app/platform/close_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 2> CLOSE_SIGNALS = {SIGTERM, SIGINT};

// The write end for the handler and the read end for the notifier; -1 while unused.
int g_writeEnd = -1;
int g_readEnd = -1;
std::array<struct sigaction, CLOSE_SIGNALS.size()> g_previous{};

// Only async-signal-safe calls: write() on a non-blocking socket, errno kept.
void OnCloseSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // If the buffer is full the write fails, but bytes are then already pending on the read end,
    // so the request still reaches the loop.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

void CloseDescriptor(int& descriptor) {
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

bool InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls elsewhere that the signal interrupts are resumed rather than
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < CLOSE_SIGNALS.size(); ++i) {
        if (::sigaction(CLOSE_SIGNALS[i], &action, &g_previous[i]) != 0) {
            // The handlers already replaced get their previous ones back, so setup is all or
            // nothing.
            for (size_t done = 0; done < i; ++done) {
                ::sigaction(CLOSE_SIGNALS[done], &g_previous[done], nullptr);
            }
            return false;
        }
    }
    return true;
}

} // namespace

CCloseSignals::CCloseSignals(QObject* parent) : QObject(parent) {
    if (g_readEnd >= 0) {
        return; // another instance owns the signals
    }
    std::array<int, 2> ends{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        return;
    }
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    if (!InstallHandlers()) {
        CloseDescriptor(g_readEnd);
        CloseDescriptor(g_writeEnd);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(g_readEnd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &CCloseSignals::ReadSignal);
}

CCloseSignals::~CCloseSignals() {
    Release();
}

void CCloseSignals::Release() {
    if (!notifier_) {
        return;
    }
    // The notifier goes first so it never watches a descriptor that is being closed.
    notifier_.reset();
    for (size_t i = 0; i < CLOSE_SIGNALS.size(); ++i) {
        ::sigaction(CLOSE_SIGNALS[i], &g_previous[i], nullptr);
    }
    CloseDescriptor(g_readEnd);
    CloseDescriptor(g_writeEnd);
}

// Several signals before the loop came round close the window once.
void CCloseSignals::ReadSignal() {
    std::array<char, 64> bytes{};
    while (::read(g_readEnd, bytes.data(), bytes.size()) > 0) {
    }
    emit CloseRequested();
}
