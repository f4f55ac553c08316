#!/usr/bin/env python3
"""Writes the seed corpus of the melody file reader (valid-* and broken-* files)."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
TITLE = b" _PALVORINWORKS_ Vemo Studio V"


def image(elements, count=None, dims=1, lower=0, sig=b"RRRR", piano=64, drum=64):
    count = len(elements) if count is None else count
    head = sig + TITLE + bytes([piano, drum]) + struct.pack("<Hii", dims, count, lower)
    return head + b"".join(struct.pack("<i", e) for e in elements)


def ev(status, data1, tick):
    return struct.unpack("<i", struct.pack("<I", status + data1 * 256 + tick * 65536))[0]


notes = [ev(0xC2, 0, 0)]
for i in range(1, 40):
    notes.append(ev(0x92 if i % 2 else 0x82, 60 + (i // 2) % 12, i * 3))
notes.append(ev(0x99, 38, 120))
notes.append(0)
long100 = [ev(0xC4, 5, 0)] + [ev(0x94, 50 + i % 30, i) for i in range(1, 101)] + [0]
short10 = [ev(0xC4, 5, 0)] + [ev(0x94, 50 + i, i) for i in range(1, 11)] + [0]

files = {
    "valid-empty-recording": image([ev(0xC2, 26, 0), 0]),
    "valid-piano-and-drums": image(notes, piano=100, drum=90),
    "valid-short-over-long": image(short10) + image(long100)[len(image(short10)):],
    "valid-tick-zero-notes": image([ev(0xC2, 0, 0), ev(0x92, 60, 0), ev(0x82, 60, 0), 0]),
    "valid-other-signature": image([ev(0xC2, 0, 0), 0], sig=b"\0\0\0\0"),
    "valid-last-tick": image([ev(0xC2, 0, 0), ev(0x92, 60, 32767), 0]),
    "broken-empty": b"",
    "broken-short-header": image([ev(0xC2, 0, 0), 0])[:45],
    "broken-header-only": image([], count=2),
    "broken-count-one": image([0]),
    "broken-count-negative": image([ev(0xC2, 0, 0), 0], count=-1),
    "broken-count-huge": image([ev(0xC2, 0, 0), 0], count=0x7FFFFFFF),
    "broken-count-too-large": image([ev(0xC2, 0, 0), ev(0x92, 60, 1), 0], count=4),
    "broken-no-end-mark": image([ev(0xC2, 0, 0), ev(0x92, 60, 1)]),
    "broken-two-dimensions": image([ev(0xC2, 0, 0), 0], dims=2),
    "broken-lower-bound-one": image([ev(0xC2, 0, 0), 0], lower=1),
    "broken-status-below-0x80": image([ev(0xC2, 0, 0), ev(0x00, 0, 1), 0]),
    "broken-system-message": image([ev(0xC2, 0, 0), ev(0xF0, 60, 1), 0]),
    "broken-data-byte-0x80": image([ev(0xC2, 0, 0), ev(0x92, 0x80, 1), 0]),
    "broken-velocity-200": image([ev(0xC2, 0, 0), ev(0x92, 60, 1), 0], piano=200),
    "broken-negative-tick": image([ev(0xC2, 0, 0), ev(0x92, 60, 0x8000), 0]),
    "broken-count-above-most": image([ev(0xC2, 0, 0), 0], count=(1 << 20) + 2),
    "valid-crowded-tick": image([ev(0xC2, 0, 0)] + [ev(0x92 if i % 2 == 0 else 0x82, 40 + i % 40, 3) for i in range(300)] + [0]),
    "valid-first-event-with-a-tick": image([ev(0xC2, 0, 0x2000), ev(0x92, 60, 0x7FFF), 0]),
    "valid-unordered-ticks": image([ev(0xC2, 0, 0), ev(0x92, 60, 9), ev(0x82, 60, 2), ev(0xE2, 0x40, 5), 0]),
}

os.makedirs(HERE, exist_ok=True)
for name, data in files.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
