#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Counts how often the real window's main thread wakes up under Xvfb: 5 s on the still main menu,
# then 5 s of a one-player game waiting for the player with its cursor blinking. A wake-up is a
# context switch of the main thread (voluntary and involuntary, from /proc/PID/task/PID/status);
# SDL's and the mixer's own threads are other tasks and are not counted. Prints wake-ups a second
# and the whole process's CPU share of one core for each phase.
# Usage: bench/wakeups.sh [path/to/oxtavel]   (default: build/oxtavel, a release build)
set -u
bin=${1:-build/oxtavel}
seconds=${SECONDS_PER_PHASE:-5}
tmp=$(mktemp -d)
n=97
while [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=
trap '[ -n "$game" ] && kill -9 $game 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
export DISPLAY=:$n SDL_AUDIODRIVER=dummy
"$bin" --scale 2 --data-dir "$tmp" >/dev/null 2>&1 &
game=$!
wid=
for _ in $(seq 100); do
  wid=$(xdotool search --name '^PocketOxtavel$' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "wakeups.sh: the window did not appear" >&2; exit 1; }
sleep 2
switches() { awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s }' /proc/$game/task/$game/status; }
cputicks() { awk '{ print $14 + $15 }' /proc/$game/stat; }
hz=$(getconf CLK_TCK)
measure() {
  local s0 c0 s1 c1
  s0=$(switches); c0=$(cputicks); sleep "$seconds"; s1=$(switches); c1=$(cputicks)
  awk -v s=$((s1 - s0)) -v c=$((c1 - c0)) -v hz="$hz" -v t="$seconds" \
    'BEGIN { printf "%.1f wake-ups/s, %.1f%% of one core", s / t, 100 * c / hz / t }'
}
echo "main menu, nothing moving: $(measure)"
xdotool key --window "$wid" Return; sleep 0.3; xdotool key --window "$wid" Return; sleep 1
echo "one-player game, cursor blinking: $(measure)"
