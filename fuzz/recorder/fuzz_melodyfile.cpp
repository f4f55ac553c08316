// libFuzzer target: any bytes as a melody file.
#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "recorder/melodyfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const auto melody = MyRec::readMelody(device);
    if (melody) {
        // What the reader accepts is a melody the player can walk: the count
        // fits the bytes and the end mark is there.
        if (melody->events.size() < 2 || melody->events.back() != 0) std::abort();
        if (46 + 4 * melody->events.size() > size) std::abort();
    }
    return 0;
}
