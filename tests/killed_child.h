#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Work done in a forked child that is killed without warning: the child reports the number of
// every step it finished through a pipe; the parent kills it with SIGKILL after the given time.
struct r_KilledChild {
    bool started = false;                 // the pipe and the child could be made
    bool killed = false;                  // the child was still at work when it was killed
    std::optional<uint32_t> lastReported; // the last finished step the child reported
};

// Reports one finished step from the child; false when the parent can no longer hear it.
inline bool ReportStep(int reportTo, uint32_t step) {
    return write(reportTo, &step, sizeof step) == sizeof step;
}

// Runs work(reportTo) in a child, which must never return, and kills the child after the time.
inline r_KilledChild RunAndKill(const std::function<void(int reportTo)>& work,
                                std::chrono::microseconds after) {
    r_KilledChild result;
    int report[2];
    if (pipe(report) != 0) {
        return result;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return result;
    }
    if (child == 0) {
        close(report[0]);
        work(report[1]);
        _exit(5);
    }
    result.started = true;
    close(report[1]);
    std::this_thread::sleep_for(after);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    result.killed = WIFSIGNALED(status);
    for (uint32_t step = 0; read(report[0], &step, sizeof step) == sizeof step;) {
        result.lastReported = step;
    }
    close(report[0]);
    return result;
}
