#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A private PipeWire server with a null sink, reached as PulseAudio through
# pipewire-pulse, for the benchmarks that compare the two servers.
#   test-pipewire.sh start DIR   start pipewire, wireplumber and pipewire-pulse under DIR
#   test-pipewire.sh stop DIR    stop them
# Clients reach it with PULSE_SERVER=unix:DIR/pulse/native and record the
# monitor of the sink "vemo_null", as with test-pulse.sh. Nothing of the
# machine's own session is used: the runtime, configuration and state folders
# and the D-Bus session bus that WirePlumber asks for are all under DIR, and
# the system bus is pointed at nothing. DIR/server.pids lists the servers'
# processes (pipewire, pipewire-pulse, wireplumber) for whoever measures them.
set -u
cmd=${1:?start or stop}
dir=${2:?folder}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
export XDG_RUNTIME_DIR="$dir/runtime" PIPEWIRE_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/pulse"
export XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" XDG_DATA_HOME="$dir/data" HOME="$dir/home"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/no-system-bus"
export PULSE_SERVER="unix:$dir/pulse/native"
unset PIPEWIRE_REMOTE PIPEWIRE_CORE DISPLAY

stop() {
  local name
  for name in silence pipewire-pulse wireplumber pipewire dbus; do
    if [ -f "$dir/$name.pid" ]; then kill "$(cat "$dir/$name.pid")" 2>/dev/null; rm -f "$dir/$name.pid"; fi
  done
  rm -f "$dir/server.pids"
  return 0
}

# Runs a server in the background, its output in DIR/NAME.log.
spawn() {
  local name=$1
  shift
  "$@" >"$dir/$name.log" 2>&1 &
  echo $! >"$dir/$name.pid"
}

case "$cmd" in
  start)
    stop
    rm -rf "$dir"
    mkdir -p "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH" "$XDG_STATE_HOME" "$XDG_DATA_HOME" "$HOME" \
      "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d" "$XDG_CONFIG_HOME/wireplumber/main.lua.d" \
      "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
    chmod 700 "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"
    # The quantum a desktop's PipeWire allows on real hardware: Debian's
    # configuration raises the smallest one to 1024 frames inside a virtual
    # machine, which would measure the virtual machine rather than the server.
    cat >"$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/90-vemo-bench.conf" <<'EOF'
context.properties = {
    vm.overrides = { default.clock.min-quantum = 16 }
}
EOF
    mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire-pulse.conf.d"
    cat >"$XDG_CONFIG_HOME/pipewire/pipewire-pulse.conf.d/90-vemo-bench.conf" <<'EOF'
pulse.properties = {
    vm.overrides = { pulse.min.quantum = 16/48000 }
}
EOF
    # No sound card, camera or Bluetooth here: WirePlumber's monitors of them stay off.
    cat >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/60-vemo-bench.lua" <<'EOF'
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
EOF
    cat >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/60-vemo-bench.lua" <<'EOF'
bluez_monitor.enabled = false
EOF
    spawn dbus dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS"
    for _ in $(seq 50); do [ -S "$dir/bus" ] && break; sleep 0.1; done
    spawn pipewire pipewire
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
    spawn wireplumber wireplumber
    spawn pipewire-pulse pipewire-pulse
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    if ! pactl info >/dev/null 2>&1; then
      echo "PipeWire did not start; see the logs in $dir" >&2
      tail -n 20 "$dir"/*.log >&2
      stop
      exit 1
    fi
    pactl load-module module-null-sink sink_name=vemo_null rate=44100 channels=2 >/dev/null
    # WirePlumber links streams to the default sink: this one, once it shows.
    for _ in $(seq 100); do pactl list short sinks 2>/dev/null | grep -q vemo_null && break; sleep 0.1; done
    pactl set-default-sink vemo_null
    pactl set-default-source vemo_null.monitor
    for _ in $(seq 50); do [ "$(pactl get-default-sink 2>/dev/null)" = vemo_null ] && break; sleep 0.1; done
    if [ "$(pactl get-default-sink 2>/dev/null)" != vemo_null ]; then
      echo "PipeWire's null sink did not become the default; see the logs in $dir" >&2
      stop
      exit 1
    fi
    # As with test-pulse.sh: a silent stream keeps the sink running (and
    # WirePlumber from suspending it).
    spawn silence pacat --playback --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 /dev/zero
    timeout 1 parecord --raw --latency-msec=20 -d vemo_null.monitor /dev/null >/dev/null 2>&1
    cat "$dir/pipewire.pid" "$dir/pipewire-pulse.pid" "$dir/wireplumber.pid" >"$dir/server.pids"
    echo "PipeWire test server at $PULSE_SERVER"
    ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
