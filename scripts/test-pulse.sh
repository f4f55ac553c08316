#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A private PulseAudio server with a null sink for the audio tests.
#   test-pulse.sh start DIR   start it with its socket and state under DIR
#   test-pulse.sh stop DIR    stop it
# The tests reach it with PULSE_SERVER=unix:DIR/native and record the monitor
# of the sink "vemo_null".
set -u
cmd=${1:?start or stop}
dir=${2:?folder}
export PULSE_RUNTIME_PATH="$dir/runtime" PULSE_STATE_PATH="$dir/state" HOME="$dir/home"
export PULSE_SERVER="unix:$dir/native"
unset XDG_RUNTIME_DIR

stop() {
  if [ -f "$dir/silence.pid" ]; then kill "$(cat "$dir/silence.pid")" 2>/dev/null; rm -f "$dir/silence.pid"; fi
  pulseaudio --kill 2>/dev/null
  if [ -f "$dir/server.pid" ]; then kill "$(cat "$dir/server.pid")" 2>/dev/null; rm -f "$dir/server.pid"; fi
  return 0
}

case "$cmd" in
  start)
    stop
    rm -rf "$dir"; mkdir -p "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH" "$HOME"
    chmod 700 "$PULSE_RUNTIME_PATH"
    # As a desktop's server runs (real-time through rtkit): its sink thread
    # SCHED_RR, its main thread at nice -11.
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --disallow-exit \
      --realtime=yes --high-priority=yes \
      --log-target=file:"$dir/pulse.log" \
      --load="module-null-sink sink_name=vemo_null rate=44100 channels=2" \
      --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
      --load="module-always-sink" >/dev/null 2>&1 &
    echo $! > "$dir/server.pid"
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    if ! pactl info >/dev/null 2>&1; then echo "PulseAudio did not start; see $dir/pulse.log" >&2; cat "$dir/pulse.log" >&2; exit 1; fi
    pactl set-default-sink vemo_null
    pactl set-default-source vemo_null.monitor
    # The monitor delivers data only while the sink runs: keep a silent stream playing.
    pacat --playback --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 /dev/zero >/dev/null 2>&1 &
    echo $! > "$dir/silence.pid"
    # The first capture after a start comes out short; take it here.
    timeout 1 parecord --raw --latency-msec=20 -d vemo_null.monitor /dev/null >/dev/null 2>&1
    echo "PulseAudio test server at $PULSE_SERVER"
    ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
