// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: scrambles a text file into a program resource.
//   vemo_scramble <plain text> <resource>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "resourcekey.h"

// Exit status 2 means a wrong call, 1 means the input could not be read or the output could not be
// written, and 0 means success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <plain text> <resource>\n", argv[0]);
        return 2;
    }
    // Both files are opened in binary mode, so no line-end translation changes the bytes before or
    // after scrambling.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (char& c : bytes) c = static_cast<char>(scrambleByte(static_cast<unsigned char>(c)));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream first, so the check below also catches a write that fails only
    // while flushing.
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
