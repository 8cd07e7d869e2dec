#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The real SDL window under Xvfb, driven by real X input: menus, a one-player game with a mouse
# press-drag-release, leaving it, Exit. Every screenshot, reduced by the window's scale, must equal
# a headless frame of the same input. Also: a second start finds the first and exits 0.
set -u
bin=$1
framecmp=${FRAMECMP:?}
. "$(dirname "$0")/lib/common.sh"
needs desktop Xvfb xdotool import
make_tmp
fail=0
scale=2

# A display of our own, so tests can run beside a desktop.
start_xvfb 90 140

mkdir -p "$tmp/data" "$tmp/live" "$tmp/ref"

# The same input, headless, first: the live screenshots are checked against these frames.
{
  echo "seed 7"; echo "tick 2"; echo "shot $tmp/ref/main.png"
  echo "key START"; echo "tick 2"; echo "shot $tmp/ref/play.png"
  echo "key START"; echo "tick 2"
  echo "press 16 244"; echo "tick 2"; echo "drag 16 140"; echo "tick 2"; echo "release 16 140"; echo "tick 2"
  for i in $(seq 30); do echo "tick 10"; echo "shot $tmp/ref/game$i.png"; done
  echo "key B"; echo "tick 2"; echo "shot $tmp/ref/back.png"
} >"$tmp/same.txt"
"$bin" --headless --data-dir "$tmp/ref" --script "$tmp/same.txt" >/dev/null 2>"$tmp/headless.log" \
  || { echo "FAIL: headless run"; cat "$tmp/headless.log"; fail=1; }

start_game "$tmp/game.log" --scale $scale --seed 7 --data-dir "$tmp/data"
# Takes screenshots until one equals a headless frame (a loaded machine may draw late); the
# last one is compared once more so a mismatch says what differed.
shot() {
  local name=$1; shift
  for _ in $(seq 60); do
    import -window "$wid" "$tmp/live/$name.png"
    "$framecmp" "$tmp/live/$name.png" $scale "$@" >/dev/null 2>&1 && return 0
    sleep 0.25
  done
  "$framecmp" "$tmp/live/$name.png" $scale "$@" || fail=1
}

# A second start on the same display finds the first, brings it forward and exits 0.
timeout -k 2 10 "$bin" --data-dir "$tmp/data" >"$tmp/second.log" 2>&1
code=$?
[ $code = 0 ] && kill -0 $game_pid 2>/dev/null && echo "ok: second start exits 0, the first runs on" \
  || { echo "FAIL: second start: exit $code"; cat "$tmp/second.log"; fail=1; }

shot main "$tmp/ref/main.png"
key Return
shot play "$tmp/ref/play.png"
key Return
xdotool mousemove --window "$wid" $((16 * scale)) $((244 * scale)) mousedown 1; sleep 0.3
xdotool mousemove --window "$wid" $((16 * scale)) $((140 * scale)); sleep 0.3
xdotool mouseup 1; sleep 0.5
shot game "$tmp"/ref/game*.png
key x
shot back "$tmp/ref/back.png"
key Left Down Down Down
key Return
for _ in $(seq 300); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $game_pid 2>/dev/null; then echo "FAIL: the game did not end after Exit"; fail=1; else
  wait $game_pid; code=$?; game_pid=
  [ $code = 0 ] && echo "ok: Exit ends the game with code 0" || { echo "FAIL: exit code $code"; fail=1; }
fi
for f in record.dat sound.dat career.dat keys.dat keys2.dat keys3.dat; do
  [ -s "$tmp/data/$f" ] && echo "ok: $f written at Exit" || { echo "FAIL: $f not written"; fail=1; }
done

# SIGTERM, the desktop's way to end a program, saves every setting like the Exit entry: a level
# changed in the settings must be in record.dat afterwards.
mkdir -p "$tmp/data2"
"$bin" --scale 1 --data-dir "$tmp/data2" >"$tmp/game2.log" 2>&1 &
game_pid=$!
wait_window "$tmp/game2.log"
key Down
key Return
key Return
kill -TERM $game_pid
for _ in $(seq 300); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
wait $game_pid; code=$?; game_pid=
[ $code = 0 ] && echo "ok: SIGTERM ends the game with code 0" || { echo "FAIL: SIGTERM exit code $code"; fail=1; }
[ "$(cat "$tmp/data2/record.dat" 2>/dev/null)" = 00001 ] && echo "ok: SIGTERM saved the changed level" \
  || { echo "FAIL: record.dat after SIGTERM: '$(cat "$tmp/data2/record.dat" 2>/dev/null)'"; fail=1; }

[ $fail = 0 ] && echo "window test passed"
exit $fail
