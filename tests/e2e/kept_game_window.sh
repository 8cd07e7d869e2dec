#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# A kept game in the real window under Xvfb: a two-player game ended by SIGTERM shows the same
# board again at the next start, the frame equal to the headless frame of the same game; a
# one-player game killed outright (SIGKILL) 300 ms after a move and the computer's answer is taken
# up at the next start after both.
set -u
bin=$(realpath "$1") src=$(realpath "$2")
framecmp=${FRAMECMP:?}
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/kept.sh"
needs desktop Xvfb xdotool import
make_tmp
fail=0


# --- The real window under Xvfb: a two-player game ended by SIGTERM is on the screen again at the
# next start, the frame equal to the headless frame of the same game.
start_xvfb 90 140
scale=2
d="$tmp/window"
mkdir -p "$d" "$tmp/ref" "$tmp/live"
# Black (8,0) to (4,0), White (0,8) to (3,8), Black (8,2) to (4,2): the stylus, as in the window.
moves='press 16 244|drag 16 140|release 16 140|press 224 36|drag 224 114|release 224 114|press 68 244|drag 68 140|release 68 140'
# Frames over a whole blink of the cursor, shown and hidden.
blink_shots() { for i in $(seq 12); do echo "tick 20"; echo "shot $1$i.png"; done; }
{
  printf 'seed 7\ntick 2\nkey START\ntick 2\nkey DOWN\nkey START\ntick 2\n'
  blink_shots "$tmp/ref/start"
  echo "$moves" | tr '|' '\n' | sed 's/$/\ntick 2/'
  blink_shots "$tmp/ref/end"
  echo state
} >"$tmp/ref/two.txt"
run "$tmp/ref" "$tmp/ref/two.txt" || { echo "FAIL: the headless two-player game failed"; fail=1; }
# Waits until the window shows one of the frames (a loaded machine may draw late); says what
# differed otherwise.
shows() {  # what frame...
  local what=$1
  shift
  for _ in $(seq 60); do
    import -window "$wid" "$tmp/live/shot.png"
    "$framecmp" "$tmp/live/shot.png" $scale "$@" >/dev/null 2>&1 && return 0
    sleep 0.25
  done
  echo "FAIL: $what:"; "$framecmp" "$tmp/live/shot.png" $scale "$@"; fail=1; return 1
}
start_game "$d.log" --scale $scale --seed 7 --data-dir "$d"
key Return          # Play
key Down Return     # 2 players
shows "the two-player game does not start" "$tmp"/ref/start*.png
IFS='|' read -r -a steps <<<"$moves"
for step in "${steps[@]}"; do
  set -- $step
  case $1 in
    press) xdotool mousemove --window "$wid" $(($2 * scale)) $(($3 * scale)) mousedown 1 ;;
    drag) xdotool mousemove --window "$wid" $(($2 * scale)) $(($3 * scale)) ;;
    release) xdotool mouseup 1 ;;
  esac
  sleep 0.4
done
shows "the three moves are not on the board" "$tmp"/ref/end*.png
kill -TERM $game_pid
for _ in $(seq 300); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
wait $game_pid; code=$?; game_pid=
[ $code = 0 ] && echo "ok: SIGTERM in a game exits 0" || { echo "FAIL: SIGTERM exit $code"; cat "$d.log"; fail=1; }
cmp -s "$d/game.dat" "$tmp/ref/game.dat" && echo "ok: SIGTERM kept the game the headless run keeps" \
  || { echo "FAIL: game.dat after SIGTERM:"; cat "$d/game.dat" "$tmp/ref/game.dat"; fail=1; }
[ -s "$d/record.dat" ] || { echo "FAIL: the settings were not saved beside it"; fail=1; }
# The frames of that game taken up headless, the cursor shown and hidden.
mkdir -p "$tmp/ref/up"
cp "$d/game.dat" "$tmp/ref/up/"
{ echo "seed 7"; blink_shots "$tmp/ref/up/f"; } >"$tmp/ref/up.txt"
run "$tmp/ref/up" "$tmp/ref/up.txt" || { echo "FAIL: the headless start with the game failed"; fail=1; }
"$bin" --scale $scale --seed 7 --data-dir "$d" >"$d.log2" 2>&1 &
game_pid=$!
wait_window "$d.log2"
shows "the next start does not show the kept game" "$tmp"/ref/up/f*.png &&
  echo "ok: the next start shows the same board as the headless frame"
key Escape          # the Exit key: the player leaves the game
for _ in $(seq 100); do [ -e "$d/game.dat" ] || break; sleep 0.1; done
[ -e "$d/game.dat" ] && { echo "FAIL: leaving by Exit kept game.dat"; fail=1; } || echo "ok: Exit leaves the game and removes game.dat"
kill -TERM $game_pid
for _ in $(seq 300); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
wait $game_pid; game_pid=
[ -e "$d/game.dat" ] && { echo "FAIL: a game was kept after the player left it"; fail=1; }

# --- Killed outright 300 ms after a move and the computer's answer: nothing ran at the end, and
# the next start is in the game after both, as the headless run of the same moves keeps it.
d="$tmp/killed"
mkdir -p "$d" "$tmp/ref/one" "$tmp/ref/after"
{
  printf 'seed 7\ntick 2\nkey START\ntick 2\nkey START\ntick 2\n'
  blink_shots "$tmp/ref/one/start"
  printf 'press 16 244\ntick 2\ndrag 16 140\ntick 2\nrelease 16 140\ntick 2\n'
} >"$tmp/ref/one.txt"
run "$tmp/ref/one" "$tmp/ref/one.txt" || { echo "FAIL: the headless one-player game failed"; fail=1; }
start_game "$d.log" --scale $scale --seed 7 --data-dir "$d"
key Return          # Play
key Return          # 1 player
shows "the one-player game does not start" "$tmp"/ref/one/start*.png
xdotool mousemove --window "$wid" $((16 * scale)) $((244 * scale)) mousedown 1
sleep 0.4
xdotool mousemove --window "$wid" $((16 * scale)) $((140 * scale))
sleep 0.4
xdotool mouseup 1
sleep 0.3
kill -KILL $game_pid
wait $game_pid 2>/dev/null; game_pid=
if cmp -s "$d/game.dat" "$tmp/ref/one/game.dat" && grep -q 'side:B .*board:.*/B......../' "$d/game.dat"; then
  echo "ok: killed 300 ms after the move, game.dat holds the move and the computer's answer"
else
  echo "FAIL: game.dat after SIGKILL: $(cat "$d/game.dat" 2>&1), the headless run keeps $(cat "$tmp/ref/one/game.dat")"; fail=1
fi
[ -z "$(find "$d" -name '.*oxtavel-*')" ] || { echo "FAIL: a temporary file stayed: $(ls -A "$d")"; fail=1; }
cp "$tmp/ref/one/game.dat" "$tmp/ref/after/"
{ echo "seed 7"; blink_shots "$tmp/ref/after/f"; } >"$tmp/ref/after.txt"
run "$tmp/ref/after" "$tmp/ref/after.txt" || { echo "FAIL: the headless start with the killed game failed"; fail=1; }
start_game "$d.log2" --scale $scale --seed 7 --data-dir "$d"
shows "the start after the kill is not in the game after both moves" "$tmp"/ref/after/f*.png &&
  echo "ok: the start after the kill shows the game after both moves"
kill -TERM $game_pid
for _ in $(seq 300); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
wait $game_pid; game_pid=

[ $fail = 0 ] && echo "kept game window test passed"
exit $fail
