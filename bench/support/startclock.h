// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exec to window mapped, seen from outside: an X server of the benchmark's own
// (Xvfb, optionally with openbox managing its windows), a program started with
// posix_spawn, and an X client that waits for the MapNotify of a window whose
// _NET_WM_PID is that program's. The clock runs from just before the spawn to
// the moment the event is read; the same way for every program measured.
//
// Header-only (xcb, POSIX), for any benchmark that times a start-up.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace startclock {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t0, Clock::time_point t1) {
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// A child process started with posix_spawn; ended with SIGTERM (then SIGKILL)
// when the object goes.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    bool spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool quiet = true) {
        std::vector<char*> a;
        for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        std::vector<char*> e;
        for (const std::string& s : env) e.push_back(const_cast<char*>(s.c_str()));
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (quiet) {
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        }
        const int rc = posix_spawn(&pid_, a[0], &actions, nullptr, a.data(), e.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) pid_ = -1;
        return pid_ > 0;
    }

    // CPU time the process has used so far, all its threads (from
    // /proc/PID/task/*/schedstat, in nanoseconds), in milliseconds.
    double cpuMs() const {
        if (pid_ <= 0) return 0;
        const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
        DIR* d = opendir(tasks.c_str());
        if (!d) return 0;
        double ns = 0;
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            if (FILE* f = std::fopen((tasks + "/" + e->d_name + "/schedstat").c_str(), "r")) {
                unsigned long long run = 0;
                if (std::fscanf(f, "%llu", &run) == 1) ns += static_cast<double>(run);
                std::fclose(f);
            }
        }
        closedir(d);
        return ns / 1e6;
    }

    // Waits up to `ms` for the child to end by itself; its exit status, or -1.
    int wait(int ms) {
        if (pid_ <= 0) return -1;
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        int status = 0;
        while (true) {
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (r < 0 || Clock::now() > until) return -1;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (wait(5000) < 0 && pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// The environment of this process with `set` entries replacing or adding
// NAME=VALUE, and the names in `drop` left out.
inline std::vector<std::string> environment(const std::map<std::string, std::string>& set,
                                            const std::vector<std::string>& drop = {}) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (set.count(name) || std::find(drop.begin(), drop.end(), name) != drop.end()) continue;
        out.push_back(entry);
    }
    for (const auto& [name, value] : set) out.push_back(name + "=" + value);
    return out;
}

// Xvfb on a free display number, and openbox on it when asked.
class XServer {
public:
    explicit XServer(bool windowManager) {
        // A display number of its own: one whose socket and lock are not
        // there (a server of another test may have lost its lock file, and
        // -displayfd would then hand out its number).
        for (int n = 150 + getpid() % 300, tries = 0; tries < 300 && display_.empty(); ++n, ++tries) {
            const std::string number = std::to_string(n);
            if (access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) == 0 ||
                access(("/tmp/.X" + number + "-lock").c_str(), F_OK) == 0) {
                continue;
            }
            std::vector<std::string> argv = {"/usr/bin/Xvfb", ":" + number, "-screen", "0", "1600x900x24",
                                             "-nolisten",     "tcp",         "-noreset"};
            if (!xvfb_.spawn(argv, environment({}))) return;
            for (int i = 0; i < 500; ++i) {
                xcb_connection_t* c = xcb_connect((":" + number).c_str(), nullptr);
                const bool up = xcb_connection_has_error(c) == 0;
                xcb_disconnect(c);
                if (up) {
                    display_ = ":" + number;
                    break;
                }
                if (xvfb_.wait(10) >= 0) break;  // it ended: the number was taken after all
            }
        }
        if (display_.empty() || !windowManager) return;
        wm_.spawn({"/usr/bin/openbox", "--sm-disable"}, environment({{"DISPLAY", display_}}));
        // openbox is ready when it owns the window manager selection of screen 0.
        xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(c) == 0) {
            xcb_intern_atom_reply_t* atom =
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 5, "WM_S0"), nullptr);
            for (int i = 0; atom && i < 1500; ++i) {
                xcb_get_selection_owner_reply_t* owner =
                    xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
                const bool owned = owner && owner->owner != XCB_NONE;
                free(owner);
                if (owned) {
                    managed_ = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            free(atom);
        }
        xcb_disconnect(c);
    }
    ~XServer() {
        wm_.stop();
        xvfb_.stop();
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }
    bool ok(bool windowManager) const { return !display_.empty() && (!windowManager || managed_); }

private:
    Child xvfb_;
    Child wm_;
    std::string display_;
    bool managed_ = false;
};

// Watches the X server for the first window of a process to be mapped. Made
// before the process starts, so that no window is missed.
class MapWatcher {
public:
    explicit MapWatcher(const std::string& display) {
        c_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(c_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, 11, "_NET_WM_PID"), nullptr);
        if (a) pidAtom_ = a->atom;
        free(a);
        xcb_flush(c_);
        ok_ = pidAtom_ != XCB_NONE;
    }
    ~MapWatcher() {
        if (c_) xcb_disconnect(c_);
    }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    bool ok() const { return ok_; }

    // The moment a window of process `pid` was seen mapped, or nothing within `timeoutMs`.
    std::optional<Clock::time_point> waitForMap(pid_t pid, int timeoutMs) {
        const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        const int fd = xcb_get_file_descriptor(c_);
        while (Clock::now() < until) {
            while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
                const auto seen = Clock::now();
                const uint8_t type = ev->response_type & 0x7f;
                std::optional<Clock::time_point> hit;
                if (type == XCB_CREATE_NOTIFY) {
                    auto* cn = reinterpret_cast<xcb_create_notify_event_t*>(ev);
                    // A top-level window of a program: follow it wherever a window manager puts it.
                    if (!cn->override_redirect) {
                        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                        xcb_change_window_attributes(c_, cn->window, XCB_CW_EVENT_MASK, &mask);
                        xcb_get_window_attributes_reply_t* attr =
                            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, cn->window), nullptr);
                        const bool mapped = attr && attr->map_state != XCB_MAP_STATE_UNMAPPED;
                        free(attr);
                        if (mapped && ownedBy(cn->window, pid)) hit = Clock::now();
                    }
                } else if (type == XCB_MAP_NOTIFY) {
                    auto* mn = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                    if (!mn->override_redirect && ownedBy(mn->window, pid)) hit = seen;
                }
                free(ev);
                if (hit) return hit;
            }
            if (xcb_connection_has_error(c_)) return std::nullopt;
            pollfd p{fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            poll(&p, 1, static_cast<int>(std::max<long long>(1, left)));
        }
        return std::nullopt;
    }

private:
    bool ownedBy(xcb_window_t w, pid_t pid) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        bool mine = false;
        if (r && xcb_get_property_value_length(r) == 4) {
            mine = *static_cast<const uint32_t*>(xcb_get_property_value(r)) == static_cast<uint32_t>(pid);
        }
        free(r);
        return mine;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t pidAtom_ = XCB_NONE;
    bool ok_ = false;
};

struct StartTime {
    double wallMs = 0;  // exec to mapped
    double cpuMs = 0;   // CPU the program had used (all threads) when its window was seen mapped
};

// One start: spawns `argv` with `env`, waits for its window to be mapped, then
// ends it (SIGTERM, as a session's end does). Nothing when no window came
// within `timeoutMs`.
inline std::optional<StartTime> execToMapped(const std::string& display, const std::vector<std::string>& argv,
                                             const std::vector<std::string>& env, int timeoutMs = 15000) {
    MapWatcher watcher(display);
    if (!watcher.ok()) return std::nullopt;
    Child child;
    const auto t0 = Clock::now();
    if (!child.spawn(argv, env)) return std::nullopt;
    const auto mapped = watcher.waitForMap(child.pid(), timeoutMs);
    const double cpu = child.cpuMs();
    child.stop();
    if (!mapped) return std::nullopt;
    return StartTime{msSince(t0, *mapped), cpu};
}

// Exec to exit, for a program that ends by itself (e.g. asked for its version).
inline std::optional<double> execToExitMs(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                          int timeoutMs = 15000) {
    Child child;
    const auto t0 = Clock::now();
    if (!child.spawn(argv, env)) return std::nullopt;
    if (child.wait(timeoutMs) < 0) return std::nullopt;
    return msSince(t0, Clock::now());
}

struct Summary {
    double min = 0, median = 0, max = 0;
    size_t n = 0;
};

inline Summary summarize(std::vector<double> v) {
    Summary s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.n = v.size();
    s.min = v.front();
    s.max = v.back();
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return s;
}

}  // namespace startclock
