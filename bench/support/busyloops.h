// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// Busy-loop processes, a machine under load for as long as the object lives.
struct BusyLoops {
    explicit BusyLoops(int n) {
        for (int i = 0; i < n; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long x = 0;
                while (true) x = x + 1;
            }
            if (pid > 0) pids.push_back(pid);
        }
    }
    ~BusyLoops() {
        for (pid_t p : pids) kill(p, SIGKILL);
        for (pid_t p : pids) waitpid(p, nullptr, 0);
    }
    std::vector<pid_t> pids;
};
