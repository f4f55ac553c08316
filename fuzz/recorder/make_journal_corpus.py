#!/usr/bin/env python3
"""Writes the seed corpus of the recording journal's reader (valid-* and broken-* files)."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "journal-corpus")


def fnv1a(data, h=2166136261):
    for b in data:
        h ^= b
        h = (h * 16777619) & 0xFFFFFFFF
    return h


def header(track=1, slot=0, piano=64, drum=64, started=1765600000000000000, files=None, version=1):
    files = files or [(-1, 0, 0)] * 5
    h = b"VemoTake" + struct.pack("<HBBBBH", version, track, slot, piano, drum, 0) + struct.pack("<q", started)
    for size, mtime, inode in files:
        h += struct.pack("<qqQ", size, mtime, inode)
    return h + struct.pack("<I", fnv1a(h))


def record(head, index, kind, a, b, value):
    body = bytes([ord(kind), a, b]) + struct.pack("<I", value & 0xFFFFFFFF)
    check = fnv1a(body[:3] + body[3:] + struct.pack("<Q", index) + head[144:148]) & 0xFF
    return body[:3] + bytes([check]) + body[3:]


def ev(status, data1, tick):
    return status + data1 * 256 + tick * 65536


def journal(events, track=1, slot=0, states=(), **kw):
    """events: list of event words; states: list of (position, slot, piano, drum) put before that event."""
    head = header(track, slot, **kw)
    out, index = head, 0
    for pos, e in enumerate(events):
        for at, s, p, d in states:
            if at == pos:
                out += record(head, index, "S", s, 0, p + d * 256)
                index += 1
        out += record(head, index, "E", 0, 0, e)
        index += 1
    return out


played = [ev(0xC2, 5, 0)]
for i in range(1, 30):
    played.append(ev(0x92 if i % 2 else 0x82, 60 + (i // 2) % 12, i * 2))
played.append(ev(0x99, 38, 70))
sample = journal(played, states=[(10, 3, 100, 90)])
track2 = journal([ev(0xC4, 0, 0), ev(0x94, 64, 1), ev(0x99, 36, 1), ev(0x84, 64, 9)], track=2, slot=4,
                 files=[(54, 1765600000000000000, 1234)] + [(-1, 0, 0)] * 4)

files = {
    "valid-program-change-only": journal([ev(0xC2, 0, 0)]),
    "valid-played-and-moved-slot": sample,
    "valid-track-2": track2,
    "valid-last-tick": journal([ev(0xC2, 0, 0), ev(0x92, 60, 32767)]),
    "broken-empty": b"",
    "broken-cut-in-header": sample[:100],
    "broken-cut-in-record": sample[:-3],
    "broken-zero-tail": sample + bytes(16),
    "broken-garbage": bytes(range(256)) * 4,
    "broken-version-2": header(version=2) + sample[148:],
    "broken-track-3": journal([ev(0xC2, 0, 0)], track=3),
    "broken-slot-5": journal([ev(0xC2, 0, 0)], slot=5),
    "broken-velocity-200": journal([ev(0xC2, 0, 0)], piano=200),
    "broken-header-checksum": sample[:20] + b"\x7f" + sample[21:],
    "broken-record-check": sample[:148 + 13] + b"\x3d" + sample[148 + 14:],
    "broken-other-channel": journal([ev(0xC2, 0, 0), ev(0x94, 60, 1)]),
    "broken-note-first": journal([ev(0x92, 60, 0)]),
    "broken-tick-back": journal([ev(0xC2, 0, 0), ev(0x92, 60, 5), ev(0x82, 60, 4)]),
    "broken-system-message": journal([ev(0xC2, 0, 0), ev(0xF2, 60, 1)]),
    "broken-tick-beyond-last": journal([ev(0xC2, 0, 0), ev(0x92, 60, 0x8000)]),
    "broken-state-slot-7": journal([ev(0xC2, 0, 0), ev(0x92, 60, 1)], states=[(1, 7, 64, 64)]),
    "broken-no-events": header() + record(header(), 0, "S", 1, 0, 64 + 64 * 256),
    "broken-unknown-kind": header() + record(header(), 0, "X", 0, 0, 0),
}

os.makedirs(HERE, exist_ok=True)
for name, data in files.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
