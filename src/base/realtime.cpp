// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/realtime.h"

#include <dbus/dbus.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

// The system bus is spoken through libdbus, not QtDBus: libdbus keeps no
// state that the program's exit tears down, so a request still under way
// while the program ends does no harm, and it needs no Qt event loop or
// QCoreApplication on any thread.

namespace realtime {

namespace {

constexpr const char* kService = "org.freedesktop.RealtimeKit1";
constexpr const char* kObject = "/org/freedesktop/RealtimeKit1";
// RealtimeKit answers within milliseconds; a bus that hangs costs a caller
// no more than this for each call.
constexpr int kCallTimeoutMs = 5000;

// What one attempt came to and, when refused, why (short).
struct Outcome {
    Granted granted = Granted::Refused;
    std::string why;
};

int fifoPriority(int priority) {
    return std::clamp(priority, sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
}

// 0, or the errno of the refusal. A process this thread starts does not
// inherit the priority.
int setFifo(pid_t tid, int priority) {
    sched_param param{};
    param.sched_priority = priority;
    return sched_setscheduler(tid, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0 ? 0 : errno;
}

bool runsRealtime() {
    const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
    return policy == SCHED_FIFO || policy == SCHED_RR;
}

// RealtimeKit lends real time only to a process that the kernel stops once
// a real-time thread of it has run `maxUs` microseconds without sleeping,
// so that a runaway thread cannot freeze the machine. Both limits come down
// to it (a sound server does the same); a lower limit stays.
void limitRealtimeRun(int64_t maxUs) {
    rlimit limit{};
    if (maxUs <= 0 || getrlimit(RLIMIT_RTTIME, &limit) != 0) return;
    const auto most = static_cast<rlim_t>(maxUs);
    if (limit.rlim_max <= most) return;
    limit.rlim_max = most;
    limit.rlim_cur = std::min(limit.rlim_cur, most);
    setrlimit(RLIMIT_RTTIME, &limit);  // when refused, RealtimeKit says why
}

std::string nameOf(const DBusError& error) {
    return error.name ? error.name : "no answer";
}

using Message = std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)>;

// A private connection of the caller's own to the system bus, closed when
// it goes.
class SystemBus {
public:
    SystemBus() {
        // libdbus's own locks, made once; each thread that calls this sees them made.
        dbus_threads_init_default();
        // The process's SIGPIPE stays as the program set it.
        dbus_connection_set_change_sigpipe(FALSE);
        DBusError error;
        dbus_error_init(&error);
        bus_ = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
        if (bus_) {
            dbus_connection_set_exit_on_disconnect(bus_, FALSE);  // a bus that goes away ends nothing here
        } else {
            why_ = nameOf(error);
        }
        dbus_error_free(&error);
    }
    ~SystemBus() {
        if (!bus_) return;
        dbus_connection_close(bus_);
        dbus_connection_unref(bus_);
    }
    SystemBus(const SystemBus&) = delete;
    SystemBus& operator=(const SystemBus&) = delete;

    bool connected() const { return bus_ != nullptr; }
    const std::string& why() const { return why_; }

    // Calls `method` of RealtimeKit's object, the arguments given as
    // dbus_message_append_args takes them; the reply, or null with `why`.
    template <typename... Arguments>
    Message call(const char* interface, const char* method, std::string& why, Arguments... arguments) {
        Message reply(nullptr, &dbus_message_unref);
        const Message message(dbus_message_new_method_call(kService, kObject, interface, method),
                              &dbus_message_unref);
        if (!message || !dbus_message_append_args(message.get(), arguments..., DBUS_TYPE_INVALID)) {
            why = "out of memory";
            return reply;
        }
        DBusError error;
        dbus_error_init(&error);
        reply.reset(dbus_connection_send_with_reply_and_block(bus_, message.get(), kCallTimeoutMs, &error));
        if (!reply) why = nameOf(error);
        dbus_error_free(&error);
        return reply;
    }

    // A number property of RealtimeKit; false with `why` when it has none.
    bool property(const char* name, int64_t& value, std::string& why) {
        const char* interface = kService;
        const Message reply = call("org.freedesktop.DBus.Properties", "Get", why, DBUS_TYPE_STRING,
                                   &interface, DBUS_TYPE_STRING, &name);
        if (!reply) return false;
        DBusMessageIter args;
        DBusMessageIter variant;
        if (dbus_message_iter_init(reply.get(), &args) &&
            dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_VARIANT) {
            dbus_message_iter_recurse(&args, &variant);
            // MaxRealtimePriority is an int32, RTTimeUSecMax an int64.
            const int type = dbus_message_iter_get_arg_type(&variant);
            if (type == DBUS_TYPE_INT32) {
                dbus_int32_t number = 0;
                dbus_message_iter_get_basic(&variant, &number);
                value = number;
                return true;
            }
            if (type == DBUS_TYPE_INT64) {
                dbus_int64_t number = 0;
                dbus_message_iter_get_basic(&variant, &number);
                value = number;
                return true;
            }
        }
        why = std::string("no number ") + name;
        return false;
    }

private:
    DBusConnection* bus_ = nullptr;
    std::string why_;
};

// Empty when RealtimeKit made the thread real-time, else its D-Bus error.
std::string viaRealtimeKit(pid_t tid, int priority) {
    SystemBus bus;
    if (!bus.connected()) return bus.why();
    std::string why;
    int64_t maxPriority = 0;
    int64_t maxRunUs = 0;
    if (!bus.property("MaxRealtimePriority", maxPriority, why) ||
        !bus.property("RTTimeUSecMax", maxRunUs, why))
        return why;
    limitRealtimeRun(maxRunUs);
    const dbus_uint64_t thread = static_cast<dbus_uint64_t>(tid);
    const dbus_uint32_t granted =
        static_cast<dbus_uint32_t>(std::clamp<int64_t>(priority, 1, std::max<int64_t>(maxPriority, 1)));
    return bus.call(kService, "MakeThreadRealtime", why, DBUS_TYPE_UINT64, &thread, DBUS_TYPE_UINT32,
                    &granted)
               ? std::string()
               : why;
}

Outcome attempt(pid_t tid, int priority) {
    priority = fifoPriority(priority);
    const int refused = setFifo(tid, priority);
    if (refused == 0) return {Granted::Direct, {}};
    const std::string why = viaRealtimeKit(tid, priority);
    if (why.empty()) return {Granted::RealtimeKit, {}};
    return {Granted::Refused, std::string(strerrordesc_np(refused)) + "; RealtimeKit: " + why};
}

std::atomic<bool> told{false};

void sayRefused(const char* who, const std::string& why) {
    if (told.exchange(true)) return;
    std::string line = "vemo-piano: real-time priority refused";
    if (who && *who) line.append(" for ").append(who);
    line.append(" (").append(why).append("); sound may break up on a busy machine\n");
    std::fputs(line.c_str(), stderr);
}

// The requests of time-critical threads, served one after another by a
// worker thread (detached) that lives while there are any, so that a request
// costs its thread no wait on D-Bus. The worker's name ("vemo-realtime") shows in the
// process's thread list while it works.
class Worker {
public:
    void post(pid_t tid, int priority, const char* who) noexcept;
    // At exit: no more requests are served, and what is under way ends
    // without a word (the process ends the thread).
    void finish() noexcept {
        std::lock_guard lock(mutex_);
        exiting_ = true;
    }

private:
    struct Request {
        pid_t tid = 0;
        int priority = 0;
        const char* who = nullptr;
    };
    void run();

    std::mutex mutex_;
    std::array<Request, 64> queue_{};  // a ring: no allocation for a request
    size_t first_ = 0;
    size_t count_ = 0;
    bool running_ = false;
    bool exiting_ = false;
};

// Made at the first request and never destroyed: the worker may still be
// waiting for the bus while the program's statics go at exit.
Worker& worker() {
    static Worker* const made = [] {
        auto* w = new Worker;
        std::atexit([] { worker().finish(); });
        return w;
    }();
    return *made;
}

void Worker::post(pid_t tid, int priority, const char* who) noexcept {
    std::unique_lock lock(mutex_);
    if (exiting_) return;
    if (count_ == queue_.size()) {
        lock.unlock();
        sayRefused(who, "too many threads waiting for RealtimeKit");
        return;
    }
    queue_[(first_ + count_) % queue_.size()] = {tid, priority, who};
    ++count_;
    if (running_) return;
    try {
        std::thread thread(&Worker::run, this);
        pthread_setname_np(thread.native_handle(), "vemo-realtime");
        thread.detach();
        running_ = true;
    } catch (const std::system_error& e) {
        count_ = 0;
        lock.unlock();
        sayRefused(who, std::string("no thread to ask RealtimeKit: ") + e.what());
    }
}

void Worker::run() {
    std::unique_lock lock(mutex_);
    while (count_ > 0 && !exiting_) {
        const Request request = queue_[first_];
        first_ = (first_ + 1) % queue_.size();
        --count_;
        lock.unlock();
        const Outcome outcome = attempt(request.tid, request.priority);
        lock.lock();
        // A request cut short by the program's end is not worth a line.
        if (outcome.granted == Granted::Refused && !exiting_) {
            lock.unlock();
            sayRefused(request.who, outcome.why);
            lock.lock();
        }
    }
    count_ = 0;
    running_ = false;
}

}  // namespace

pid_t currentThreadId() noexcept {
    return gettid();
}

Granted makeThreadRealtime(pid_t tid, int priority) {
    const Outcome outcome = attempt(tid, priority);
    if (outcome.granted == Granted::Refused) sayRefused(nullptr, outcome.why);
    return outcome.granted;
}

void requestForCurrentThread(int priority, const char* who) noexcept {
    if (runsRealtime()) return;
    priority = fifoPriority(priority);
    if (setFifo(0, priority) == 0) return;
    worker().post(currentThreadId(), priority, who);
}

}  // namespace realtime
