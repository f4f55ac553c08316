// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <thread>
#include <vector>

#include "midi/midioutport.h"

// A port whose synthesizer ends its load when the test says so, from a
// thread of its own as the real one does (the real load is too quick to be
// caught at every step), and whose open, close and sound output can fail.
class LoadingPort final : public MidiOutPort {
public:
    bool prepare(uint8_t, std::function<void()> ready) override {
        ++prepares;
        if (loaded) return false;
        ready_ = std::move(ready);
        return true;
    }
    uint32_t open() override {
        ++opens;
        if (openResult != 0) return openResult;
        isOpen = true;
        return 0;
    }
    uint32_t send(MidiShortMessage m) override {
        if (!isOpen) return midiresult::kInvalidHandle;
        sent.push_back(m);
        return 0;
    }
    uint32_t close() override {
        if (log) log->push_back(QStringLiteral("port closes"));
        if (!isOpen) return midiresult::kInvalidHandle;
        if (closeResult != 0) return closeResult;
        isOpen = false;
        return 0;
    }
    bool outputLost() const override { return lost; }
    // The load ends, on another thread; `result` is what opening then gives.
    void finishLoad(uint32_t result = 0) {
        openResult = result;
        loaded = result == 0;
        std::thread([ready = ready_] {
            if (ready) ready();
        }).join();
    }

    std::function<void()> ready_;
    bool loaded = false;
    bool isOpen = false;
    bool lost = false;
    uint32_t openResult = 0;
    uint32_t closeResult = 0;
    int prepares = 0;
    int opens = 0;
    std::vector<MidiShortMessage> sent;
    QStringList* log = nullptr;  // what happened, in order
};
