// SPDX-License-Identifier: GPL-3.0-or-later
// Asks for real-time priority as the program's time-critical threads do, on
// commands read from standard input, one a line, each answered on standard
// output:
//   make PRIORITY         a new thread calls makeThreadRealtime on itself:
//                         "made TID Direct|RealtimeKit|Refused"
//   request PRIORITY WHO  a new thread calls requestForCurrentThread:
//                         "requested TID" once the call has returned
//   quit                  "quitting", and the program ends at once, whatever
//                         is under way
// Each thread then sleeps until the program ends, so that its scheduling can
// be read from outside. With --app the program runs under a QCoreApplication,
// as the command line does; without, as a bare benchmark does.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "base/realtime.h"

namespace {

const char* name(realtime::Granted g) {
    switch (g) {
        case realtime::Granted::Direct:
            return "Direct";
        case realtime::Granted::RealtimeKit:
            return "RealtimeKit";
        case realtime::Granted::Refused:
            return "Refused";
    }
    return "?";
}

void answer(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Runs `ask` on a thread of its own, which then sleeps for good.
template <typename Ask>
void onNewThread(Ask ask) {
    std::thread([ask] {
        ask();
        while (true) pause();
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && std::strcmp(argv[1], "--app") == 0) app = std::make_unique<QCoreApplication>(argc, argv);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        int priority = 0;
        words >> command >> priority;
        if (command == "make") {
            onNewThread([priority] {
                const pid_t tid = realtime::currentThreadId();
                const realtime::Granted granted = realtime::makeThreadRealtime(tid, priority);
                answer("made " + std::to_string(tid) + " " + name(granted));
            });
        } else if (command == "request") {
            std::string who;
            std::getline(words >> std::ws, who);
            const char* kept = strdup(who.c_str());  // lives as long as the program
            onNewThread([priority, kept] {
                realtime::requestForCurrentThread(priority, kept);
                answer("requested " + std::to_string(realtime::currentThreadId()));
            });
        } else if (command == "quit") {
            answer("quitting");
            return 0;
        } else {
            answer("unknown command: " + line);
        }
    }
    return 0;
}
