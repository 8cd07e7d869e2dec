#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Measures the CPU the real window uses under Xvfb: 10 s on the still main menu, then 10 s of a
# one-player game with its blinking cursor. Prints each figure as a percentage of one core.
# Usage: bench/cpu.sh [path/to/oxtavel]   (default: build/oxtavel, a release build)
set -u
bin=${1:-build/oxtavel}
seconds=${SECONDS_PER_PHASE:-10}
tmp=$(mktemp -d)
n=97
while [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill -9 $game 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
sleep 1
export DISPLAY=:$n SDL_AUDIODRIVER=dummy
"$bin" --scale 2 --data-dir "$tmp" >/dev/null 2>&1 &
game=$!
sleep 2
ticks() { awk '{print $14 + $15}' /proc/$game/stat; }
hz=$(getconf CLK_TCK)
measure() {
  local a b
  a=$(ticks); sleep "$seconds"; b=$(ticks)
  awk -v d=$((b - a)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / hz / s }'
}
echo "main menu, nothing moving: $(measure)% of one core"
wid=$(xdotool search --name '^PocketOxtavel$' | head -1)
xdotool key --window "$wid" Return; sleep 0.3; xdotool key --window "$wid" Return; sleep 1
echo "one-player game, cursor blinking: $(measure)% of one core"
