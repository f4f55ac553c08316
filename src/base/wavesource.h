// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the wave recorder takes its sound from: "Source" in the "WAVE"
// section of Vemo.cfg.
struct WaveSource {
    enum class Kind {
        Program,  // what the embedded synthesizer renders, taken inside the program
        Input,    // the sound server's default recording source
        Named,    // a recording source of the sound server, by its name
    };
    Kind kind = Kind::Program;
    QString name;  // the source's name, for Named

    // "program" (also an empty text) and "input", ignoring letter case;
    // any other text names a source. Blanks at either end do not count.
    static WaveSource fromText(const QString& text) {
        const QString t = text.trimmed();
        if (t.isEmpty() || t.compare(QLatin1String("program"), Qt::CaseInsensitive) == 0) return {};
        if (t.compare(QLatin1String("input"), Qt::CaseInsensitive) == 0) return {Kind::Input, QString()};
        return {Kind::Named, t};
    }
    // The text the settings file holds for it.
    QString text() const {
        switch (kind) {
            case Kind::Program: break;
            case Kind::Input: return QStringLiteral("input");
            case Kind::Named: return name;
        }
        return QStringLiteral("program");
    }
    friend bool operator==(const WaveSource&, const WaveSource&) = default;
};
