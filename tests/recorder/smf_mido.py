#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads and writes Standard MIDI Files with mido, a reader the program does not share.

  smf_mido.py read FILE          prints the file as JSON: type, division, the tracks'
                                 names and every message with its time in seconds
  smf_mido.py write KIND FILE    writes one of the files of WRITERS
"""
import json
import sys

import mido


def read(path):
    f = mido.MidiFile(path)
    tracks = []
    for track in f.tracks:
        name = None
        for msg in track:
            if msg.type == "track_name":
                name = msg.name
                break
        tracks.append({"name": name, "events": len(track)})
    # Iterating a MidiFile merges the tracks and turns delta ticks into
    # seconds through the tempo map.
    messages = []
    tempos = []
    now = 0.0
    for msg in f:
        now += msg.time
        if msg.type == "set_tempo":
            tempos.append({"time": now, "tempo": msg.tempo})
        if msg.is_meta:
            continue
        m = {"time": now, "type": msg.type, "channel": msg.channel}
        for key in ("note", "velocity", "program", "control", "value", "pitch"):
            if hasattr(msg, key):
                m[key] = getattr(msg, key)
        messages.append(m)
    per_track = []
    for i, track in enumerate(f.tracks):
        per_track.append(
            [{"type": m.type, "channel": m.channel} for m in track if not m.is_meta])
    return {
        "type": f.type,
        "ticks_per_beat": f.ticks_per_beat,
        "tracks": tracks,
        "tempos": tempos,
        "messages": messages,
        "per_track": per_track,
        "length": f.length,
    }


def type0_tempo_change(path):
    # 480 ticks a quarter; 120 bpm, then 240 bpm from 1 s on (tick 960).
    f = mido.MidiFile(type=0, ticks_per_beat=480)
    t = mido.MidiTrack()
    t.append(mido.MetaMessage("set_tempo", tempo=500000, time=0))
    t.append(mido.Message("program_change", channel=0, program=40, time=0))
    t.append(mido.Message("note_on", channel=0, note=60, velocity=90, time=0))
    t.append(mido.Message("note_on", channel=0, note=60, velocity=0, time=480))   # 0.5 s
    t.append(mido.Message("note_on", channel=0, note=62, velocity=100, time=0))   # 0.5 s
    t.append(mido.MetaMessage("set_tempo", tempo=250000, time=480))               # 1.0 s
    t.append(mido.Message("note_on", channel=0, note=62, velocity=0, time=480))   # 1.25 s -> 13
    t.append(mido.Message("note_on", channel=9, note=38, velocity=70, time=480))  # 1.5 s
    t.append(mido.Message("note_off", channel=0, note=64, velocity=0, time=96))   # 1.55 s -> 16
    t.append(mido.MetaMessage("end_of_track", time=0))
    f.tracks.append(t)
    f.save(path)


def type1_conductor(path):
    # A conductor track with the tempo map, a piano track on channel 2 (index
    # 1) whose program comes with its notes, a drum track, a strings track on
    # channel 5 that the melody leaves out, and controllers.
    f = mido.MidiFile(type=1, ticks_per_beat=96)
    conductor = mido.MidiTrack()
    conductor.append(mido.MetaMessage("track_name", name="Tempo", time=0))
    conductor.append(mido.MetaMessage("set_tempo", tempo=600000, time=0))   # 0.6 s a quarter
    conductor.append(mido.MetaMessage("set_tempo", tempo=300000, time=192))  # from 1.2 s on
    f.tracks.append(conductor)
    piano = mido.MidiTrack()
    piano.append(mido.MetaMessage("track_name", name="Piano", time=0))
    piano.append(mido.Message("program_change", channel=1, program=5, time=0))
    piano.append(mido.Message("control_change", channel=1, control=7, value=100, time=0))
    piano.append(mido.Message("note_on", channel=1, note=72, velocity=80, time=16))   # 0.1 s -> 1
    piano.append(mido.Message("note_on", channel=1, note=76, velocity=81, time=0))    # 0.1 s -> 1
    piano.append(mido.Message("note_on", channel=1, note=72, velocity=0, time=80))    # 0.6 s -> 6
    piano.append(mido.Message("note_on", channel=1, note=76, velocity=0, time=0))
    piano.append(mido.Message("program_change", channel=1, program=6, time=192))     # 1.5 s -> 15
    piano.append(mido.Message("note_on", channel=1, note=79, velocity=82, time=0))   # 1.5 s -> 15
    piano.append(mido.Message("pitchwheel", channel=1, pitch=100, time=0))
    f.tracks.append(piano)
    drums = mido.MidiTrack()
    drums.append(mido.Message("note_on", channel=9, note=36, velocity=120, time=0))   # 0 s -> 0
    drums.append(mido.Message("note_on", channel=9, note=42, velocity=101, time=40))  # 0.25 s -> 3 (2.5 up)
    drums.append(mido.Message("note_off", channel=9, note=42, velocity=0, time=344))  # 1.2 + 0.6 s -> 18
    f.tracks.append(drums)
    strings = mido.MidiTrack()
    strings.append(mido.Message("program_change", channel=4, program=48, time=0))
    strings.append(mido.Message("note_on", channel=4, note=55, velocity=60, time=200))  # after the piano part starts
    f.tracks.append(strings)
    f.save(path)


WRITERS = {"type0-tempo-change": type0_tempo_change, "type1-conductor": type1_conductor}

if __name__ == "__main__":
    if sys.argv[1] == "read":
        json.dump(read(sys.argv[2]), sys.stdout)
    elif sys.argv[1] == "write":
        WRITERS[sys.argv[2]](sys.argv[3])
    else:
        sys.exit("usage: smf_mido.py read FILE | write KIND FILE")
