#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Every polite way to end the game saves first and exits 0: each quit signal (SIGHUP, SIGINT,
# SIGTERM) and the window manager's close request, in the real window under Xvfb driven by X key
# events, also while the Controls screen waits for keys (the keys from before are kept) and while
# the About box is open (it goes too, as it does when the game is killed). A quit signal in the
# middle of a headless replay saves too, says the run was interrupted and exits 128 + the signal.
set -u
bin=$1
xwin=${XWIN:?}
. "$(dirname "$0")/lib/common.sh"
needs desktop Xvfb xdotool
make_tmp
fail=0

# A display of our own, so tests can run beside a desktop.
start_xvfb 90 140 -noreset

# Waits for a window with this exact name and prints its id (nothing after 10 s).
window_named() {
  local id=
  for _ in $(seq 100); do
    id=$("$xwin" find "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}


# Waits up to 20 s for the game to end; checks that it ended with code 0.
ended_with_0() {  # what
  wait_end; game_pid=
  [ $code = 0 ] && return 0
  echo "FAIL: $1: exit code $code"; fail=1; return 1
}

# Checks one settings file's first line.
holds() {  # what file expected
  local got; got=$(head -1 "$2" 2>/dev/null)
  [ "$got" = "$3" ] && return 0
  echo "FAIL: $1: $(basename "$2") holds '$got', not '$3'"; fail=1; return 1
}

# The way out: a signal's name, or "close" for the window manager's close button.
end_game() {
  if [ "$1" = close ]; then "$xwin" close "$wid"; else kill -"$1" $game_pid; fi
}

# The level changed on the Setting page (Easy -> Medium) is saved by every way out.
for way in HUP INT TERM close; do
  dir="$tmp/level-$way"
  start_game "$dir.log" --scale 1 --data-dir "$dir"
  key Down Return     # Setting
  key Return          # Easy -> Medium
  end_game $way
  ended_with_0 "$way" && holds "$way" "$dir/record.dat" 00001 && echo "ok: $way saves the level and exits 0"
done

# Leaving while Controls waits for keys: the keys from before stay, the rest is saved.
for way in close TERM; do
  dir="$tmp/controls-$way"
  mkdir -p "$dir"
  printf '176174' >"$dir/keys.dat"; printf '127132' >"$dir/keys2.dat"; printf '175173' >"$dir/keys3.dat"
  start_game "$dir.log" --scale 1 --data-dir "$dir"
  key Down Return     # Setting
  key Return          # Easy -> Medium
  key Down Down Return  # Controls
  key q w             # Left and Right given, four keys still asked for
  end_game $way
  ended_with_0 "controls $way" && holds "controls $way" "$dir/keys.dat" 176174 &&
    holds "controls $way" "$dir/keys2.dat" 127132 && holds "controls $way" "$dir/keys3.dat" 175173 &&
    holds "controls $way" "$dir/record.dat" 00001 && echo "ok: $way on Controls keeps the keys from before"
done

# The About box open: a close request or SIGTERM closes it and ends the game, settings saved.
# Its Done button closes it alone, and the game goes on.
for way in done close TERM; do
  dir="$tmp/about-$way"
  start_game "$dir.log" --scale 1 --data-dir "$dir"
  key Down Return     # Setting
  key Return          # Easy -> Medium
  xdotool key --window "$wid" ctrl+a
  about=$(window_named 'About PocketOxtavel')
  [ -n "$about" ] || { echo "FAIL: about $way: no About box"; fail=1; }
  if [ $way = done ]; then
    xdotool key --window "$about" Return
    for _ in $(seq 50); do "$xwin" find 'About PocketOxtavel' >/dev/null || break; sleep 0.1; done
    "$xwin" find 'About PocketOxtavel' >/dev/null && { echo "FAIL: about done: the box stays"; fail=1; }
    key Return        # the game goes on: Medium -> Hard
    way=TERM
  fi
  end_game $way
  expected=$([ "$dir" = "$tmp/about-done" ] && echo 00002 || echo 00001)
  if ended_with_0 "about $way" && holds "about $way" "$dir/record.dat" $expected; then
    sleep 0.5
    "$xwin" find 'About PocketOxtavel' >/dev/null \
      && { echo "FAIL: $dir: the About box outlived the game"; fail=1; } \
      || echo "ok: $(basename "$dir"): the box goes, the settings are saved, exit 0"
  fi
done

# The game killed outright while the About box is open: the box goes too, with every process
# that draws it, however the game ended.
dir="$tmp/about-KILL"
start_game "$dir.log" --scale 1 --data-dir "$dir"
xdotool key --window "$wid" ctrl+a
about=$(window_named 'About PocketOxtavel')
[ -n "$about" ] || { echo "FAIL: about KILL: no About box"; fail=1; }
killed=$game_pid
kill -KILL $game_pid; wait $game_pid 2>/dev/null; game_pid=
# The box's processes name the game's id: those of other games on the machine are not counted.
for _ in $(seq 50); do "$xwin" find 'About PocketOxtavel' >/dev/null || break; sleep 0.1; done
if "$xwin" find 'About PocketOxtavel' >/dev/null || pgrep -f -- "--about-box $killed\$" >/dev/null; then
  echo "FAIL: the About box outlived a killed game"; pgrep -af -- "--about-box $killed\$"; fail=1
else
  echo "ok: the About box goes with a killed game"
fi

# Headless: a quit signal in the middle of a long replay (within the scripts' 24 hours) saves,
# says the run was interrupted and exits 128 + the signal's number; a timedemo so stopped prints
# no figure.
for row in "HUP 129" "INT 130" "TERM 143"; do
  read -r way want <<<"$row"
  dir="$tmp/headless-$way"
  mkdir -p "$dir"
  printf 'seed 1\ntick 2\nkey DOWN\nkey START\ntick\nkey START\ntick\nstate\ntick 17000000\n' >"$dir/long.txt"
  "$bin" --headless --data-dir "$dir" --script "$dir/long.txt" >"$dir/out.txt" 2>"$dir/err.txt" &
  game_pid=$!
  for _ in $(seq 200); do [ -s "$dir/out.txt" ] && break; sleep 0.1; done
  kill -$way $game_pid
  wait_end; game_pid=
  if [ $code = "$want" ] && [ "$(wc -l <"$dir/err.txt")" = 1 ] && grep -q "interrupted by SIG$way" "$dir/err.txt" \
     && holds "headless $way" "$dir/record.dat" 00001; then
    echo "ok: $way during a replay saves, says so and exits $code"
  else
    echo "FAIL: headless $way: exit $code, wanted $want"; cat "$dir/err.txt"; fail=1
  fi
done
dir="$tmp/timedemo-INT"
mkdir -p "$dir"
printf 'tick 17000000\n' >"$dir/long.txt"
"$bin" --headless --timedemo --data-dir "$dir" --script "$dir/long.txt" >"$dir/out.txt" 2>"$dir/err.txt" &
game_pid=$!
sleep 2
kill -INT $game_pid
wait_end; game_pid=
if [ $code = 130 ] && [ ! -s "$dir/out.txt" ] && grep -q "timedemo was interrupted" "$dir/err.txt" \
   && grep -q "interrupted by SIGINT" "$dir/err.txt"; then
  echo "ok: an interrupted timedemo says so, prints no figure and exits 130"
else
  echo "FAIL: interrupted timedemo: exit $code"; cat "$dir/out.txt" "$dir/err.txt"; fail=1
fi

[ $fail = 0 ] && echo "ending test passed"
exit $fail
