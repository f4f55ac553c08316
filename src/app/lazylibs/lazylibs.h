// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The libraries loaded on their first use (lazylibs.cmake): each with the
// functions it exports and the table the stand-ins jump through.

extern "C" {

struct LazyLibrary {
    const char* soname;
    const char* const* names;
    void** table;  // starts at the stand-ins' loaders, then the real functions
    int count;
};

extern const LazyLibrary vemo_lazy_libraries[];
extern const int vemo_lazy_library_count;

// Loads library `index` once, whichever thread comes first; the others wait.
void vemo_lazy_load(int index);
}
