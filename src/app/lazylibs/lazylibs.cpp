// SPDX-License-Identifier: GPL-3.0-or-later
#include "lazylibs.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

constexpr int kMaxLibraries = 16;
std::once_flag loaded[kMaxLibraries];

[[noreturn]] void missing(const char* soname, const char* what) {
    std::fprintf(stderr, "vemo-piano: cannot load %s: %s\n", soname, what ? what : "unknown error");
    std::abort();
}

}  // namespace

extern "C" void vemo_lazy_load(int index) {
    if (index < 0 || index >= vemo_lazy_library_count || index >= kMaxLibraries) std::abort();
    std::call_once(loaded[index], [index] {
        const LazyLibrary& lib = vemo_lazy_libraries[index];
        void* handle = dlopen(lib.soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) missing(lib.soname, dlerror());
        for (int i = 0; i < lib.count; ++i) {
            void* f = dlsym(handle, lib.names[i]);
            if (!f) missing(lib.soname, lib.names[i]);
            // Other threads may be jumping through the table meanwhile: each
            // entry changes in one store, from the loader to the function.
            std::atomic_ref<void*>(lib.table[i]).store(f, std::memory_order_release);
        }
    });
}
