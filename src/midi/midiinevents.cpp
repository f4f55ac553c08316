// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midiinevents.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

MidiInEvents::MidiInEvents(QObject* parent) : QObject(parent) {
    for (size_t i = 0; i < kCapacity; ++i) slots_[i].sequence.store(i, std::memory_order_relaxed);
    if (pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) == 0) {
        notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &MidiInEvents::woken);
    }
}

MidiInEvents::~MidiInEvents() {
    delete notifier_;
    for (int fd : pipe_)
        if (fd >= 0) ::close(fd);
}

// A bounded ring for many writers and one reader: each slot's sequence says
// whether it is free for the writer whose turn it is (sequence == position)
// or filled for the reader (sequence == position + 1).
bool MidiInEvents::push(const MidiInRouter::Routed& routed) {
    size_t position = tail_.load(std::memory_order_relaxed);
    while (true) {
        Slot& slot = slots_[position % kCapacity];
        const size_t sequence = slot.sequence.load(std::memory_order_acquire);
        const auto difference = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position);
        if (difference == 0) {
            if (tail_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                slot.routed = routed;
                slot.sequence.store(position + 1, std::memory_order_release);
                break;
            }
        } else if (difference < 0) {
            return false;  // full
        } else {
            position = tail_.load(std::memory_order_relaxed);
        }
    }
    if (!wakeSent_.exchange(true, std::memory_order_acq_rel) && pipe_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(pipe_[1], &byte, 1);
    }
    return true;
}

std::vector<MidiInRouter::Routed> MidiInEvents::drain() {
    // Cleared first: an event pushed from here on wakes the loop again.
    wakeSent_.store(false, std::memory_order_release);
    std::vector<MidiInRouter::Routed> events;
    while (true) {
        Slot& slot = slots_[head_ % kCapacity];
        if (slot.sequence.load(std::memory_order_acquire) != head_ + 1) break;
        events.push_back(slot.routed);
        slot.sequence.store(head_ + kCapacity, std::memory_order_release);
        ++head_;
    }
    return events;
}

void MidiInEvents::woken() {
    char bytes[64];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    emit arrived();
}
