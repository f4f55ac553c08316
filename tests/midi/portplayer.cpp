// SPDX-License-Identifier: GPL-3.0-or-later
// Holds an organ note through the embedded synthesizer, for tests that must
// stop the whole process (SIGSTOP) to make its output run dry.
//   portplayer [PERIOD_SIZE PERIODS]
// Prints "playing" once the note sounds. Each line "report" on standard input
// answers "buffer PERIODS PERIOD_SIZE underruns N"; "quit" ends it.
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "midi/fluidsynthport.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::optional<int> periodSize, periods;
    if (argc == 3) {
        periodSize = std::stoi(argv[1]);
        periods = std::stoi(argv[2]);
    }
    FluidSynthPort port(QString(), std::nullopt, periodSize, periods);
    if (port.open() != 0) {
        std::fprintf(stderr, "portplayer: %s\n", qPrintable(port.errorText()));
        return 1;
    }
    port.send(0xC0 | (19 << 8));              // Church Organ
    port.send(0x90 | (60 << 8) | (100 << 16));  // held until the end
    std::printf("playing\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "quit") break;
        if (line == "report") {
            std::printf("buffer %d %d underruns %d\n", port.periods(), port.periodSize(), port.underruns());
            std::fflush(stdout);
        }
    }
    port.close();
    return 0;
}
