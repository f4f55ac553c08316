// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/smf.h"

// Placeholder until the reader and writer land.
namespace MyRec {

QByteArray smfFromMelody(const Melody&, int) { return {}; }

std::optional<ImportedMelody> melodyFromSmf(const QByteArray&, int, uint8_t, uint8_t, QString* error) {
    if (error) *error = QStringLiteral("not built yet");
    return std::nullopt;
}

}  // namespace MyRec
