#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpus of the MIDI file reader (valid-* and broken-* files).

Run with the system's Python, which has Debian's python3-mido: the files
written by mido are those the import tests read.
"""
import os
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "recorder"))
import smf_mido  # noqa: E402

OUT = os.path.join(HERE, "smf-corpus")


def header(kind, tracks, division, length=6):
    return b"MThd" + struct.pack(">IHHH", length, kind, tracks, division) + b"\0" * (length - 6)


def chunk(body, name=b"MTrk", length=None):
    return name + struct.pack(">I", len(body) if length is None else length) + body


def h(text):
    return bytes.fromhex(text.replace(" ", ""))


NOTES = h("00 90 3c 40  30 80 3c 00  00 ff 2f 00")

files = {
    # As the program exports them (the bytes the export tests expect).
    "valid-export-only-program": h(
        "4d546864 00000006 0001 0002 0078"
        "4d54726b 00000017 00ff0305 5069616e6f 00ff5103 07a120 00c21a 00ff2f00"
        "4d54726b 0000000d 00ff0305 4472756d73 00ff2f00"),
    "valid-export-piano-and-drums": h(
        "4d546864 00000006 0001 0002 0078"
        "4d54726b 00000024 00ff0305 5069616e6f 00ff5103 03d090 00c200 00923c64 48823c64 a478924064 00ff2f00"
        "4d54726b 00000012 00ff0305 4472756d73 1899245a a528ff2f00"),
    "valid-smpte-25": header(0, 1, 0xE728) + chunk(h("00 ff 51 03 03 d0 90  00 c0 07  8952 90 3c 40  00 ff 2f 00")),
    "valid-smpte-2997": header(0, 1, 0xE364) + chunk(h("00 c0 07  9735 90 3c 40  00 ff 2f 00")),
    "valid-chunks-meta-sysex": header(0, 1, 96, 8) + chunk(b"\1\2\3", b"XFIH") + chunk(h(
        "00 ff 01 03 61 62 63  00 90 3c 40  00 f0 03 7e 09 f7  00 f7 01 f8"
        "  60 3e 41  00 ff 7f 02 00 01  60 80 3c 00  00 ff 2f 00  99 99")),
    "valid-drums-only": header(0, 1, 96) + chunk(h("00 99 24 50  10 99 26 60  00 ff 2f 00")),
    "valid-program-after-notes": header(0, 1, 96) + chunk(h("00 91 3c 50  8140 c1 1e  00 81 3c 00  00 ff 2f 00")),
    "valid-cut-at-last-tick": header(0, 1, 10) + chunk(h("00 90 3c 40  83ff7e 90 3e 40  02 90 40 40  00 ff 2f 00")),
    "valid-no-end-of-track": header(1, 2, 96) + chunk(h("00 c0 05 00 90 3c 40")) + chunk(h("00 99 24 50")),
    # Gaps of 2^28 - 1 ticks at 29.97 frames a second, too long to count.
    "valid-smpte-huge-gaps": header(0, 1, 0xE3FF) + chunk(
        h("00 90 3c 40") + h("ff ff ff 7f ff 01 00") * 400 + h("00 90 3e 40  00 ff 2f 00")),
    "broken-empty": b"",
    "broken-wave-file": b"RIFF\x24\0\0\0WAVEfmt ",
    "broken-header-cut": header(0, 1, 96)[:10],
    "broken-header-4-bytes": header(0, 1, 96)[:4] + struct.pack(">I", 4) + h("0000 0001") + chunk(NOTES),
    "broken-header-huge": b"MThd" + struct.pack(">IHHH", 0xFFFFFFF0, 0, 1, 96) + chunk(NOTES),
    "broken-type-2": header(2, 1, 96) + chunk(NOTES),
    "broken-type-7": header(7, 1, 96) + chunk(NOTES),
    "broken-no-tracks": header(1, 0, 96),
    "broken-division-0": header(0, 1, 0) + chunk(NOTES),
    "broken-smpte-23": header(0, 1, 0xE928) + chunk(NOTES),
    "broken-track-missing": header(1, 2, 96) + chunk(NOTES),
    "broken-chunk-past-end": header(0, 1, 96) + chunk(NOTES, length=1000),
    "broken-chunk-header-cut": header(1, 2, 96) + chunk(NOTES) + b"MTr",
    "broken-running-status": header(0, 1, 96) + chunk(h("00 3c 40  00 ff 2f 00")),
    "broken-delta-5-bytes": header(0, 1, 96) + chunk(h("ff ff ff ff 7f 90 3c 40  00 ff 2f 00")),
    "broken-note-cut": header(0, 1, 96) + chunk(h("00 90 3c 40  00 90 3c")),
    "broken-meta-past-track": header(0, 1, 96) + chunk(h("00 ff 01 7f 41 41")),
    "broken-sysex-past-track": header(0, 1, 96) + chunk(h("00 f0 8f ff ff 7f 41")),
    "broken-velocity-192": header(0, 1, 96) + chunk(h("00 90 3c c0  00 ff 2f 00")),
    "broken-status-f4": header(0, 1, 96) + chunk(h("00 f4  00 ff 2f 00")),
    "broken-tempo-2-bytes": header(0, 1, 96) + chunk(h("00 ff 51 02 07 a1  00 ff 2f 00")),
    "broken-second-track-cut": header(1, 2, 96) + chunk(NOTES) + chunk(h("00 90 3c")),
    "broken-only-controllers": header(0, 1, 96) + chunk(h("00 b0 07 64  00 e0 00 40  00 ff 2f 00")),
    "broken-huge-delta-times": header(0, 1, 96) + chunk(h("ff ff ff 7f 90 3c 40  ff ff ff 7f 80 3c 40  00 ff 2f 00")),
}

os.makedirs(OUT, exist_ok=True)
for name, data in files.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
# Written by mido, with running status.
with tempfile.TemporaryDirectory() as tmp:
    for kind, write in smf_mido.WRITERS.items():
        path = os.path.join(tmp, kind)
        write(path)
        with open(path, "rb") as f, open(os.path.join(OUT, "valid-mido-" + kind), "wb") as out:
            out.write(f.read())
print(len(os.listdir(OUT)), "files in", OUT)
