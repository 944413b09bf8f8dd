#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

// SIGTERM and SIGINT end the program the way closing its window does, so that the session is
// saved. The signal handler only writes a byte into a socket pair; the event loop reads it and
// reports CloseRequested, where Qt may be used. One instance at a time; the previous handlers
// come back when it is destroyed.
class CCloseSignals : public QObject {
    Q_OBJECT

public:
    explicit CCloseSignals(QObject* parent = nullptr);
    ~CCloseSignals() override;
    CCloseSignals(const CCloseSignals&) = delete;
    CCloseSignals& operator=(const CCloseSignals&) = delete;

    // False when the socket pair or the handlers could not be set up; the signals then keep
    // their previous handling.
    bool IsActive() const { return notifier_ != nullptr; }

signals:
    void CloseRequested();

private:
    void ReadSignal();
    void Release();

    std::unique_ptr<QSocketNotifier> notifier_;
};
