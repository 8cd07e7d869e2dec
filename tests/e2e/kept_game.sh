#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# A game in progress is kept in game.dat at every end but the player's own and taken up at the
# next start: headless on one data folder (kept, taken up, left, gone); damaged game.dat files of
# every kind we can list (the usual start, one line on stderr, the file left as it was); a recording
# that began with a kept game replays to the same states; and the real window under Xvfb ended by
# SIGTERM in a two-player game shows the same board again at the next start.
set -u
bin=$(realpath "$1") src=$(realpath "$2")
framecmp=${FRAMECMP:?}
. "$(dirname "$0")/lib/common.sh"
make_tmp
fail=0

# The state line without what a kept game leaves out (the last move's start cell and its marks).
kept_part() { sed 's/"selected":\[[^]]*\],//; s/,"marks":\[[^]]*\]//'; }
run() {  # dir script [more options]: state lines to $dir/out.txt, stderr to $dir/err.txt
  local dir=$1 script=$2
  shift 2
  (cd "$dir" && "$bin" --headless --data-dir "$dir" --script "$script" "$@" >"$dir/out.txt" 2>"$dir/err.txt")
}
main_menu='"inMenu":1,"bindingMode":0,"page":0,"item":0,'

# --- Headless, one data folder: a one-player game with captures, ended by the end of its script.
d="$tmp/journey"
mkdir -p "$d"
# The replay's first game, up to a move that captures (its first 43 lines from its seed on).
sed -n '/^seed /,$p' "$src/tests/replays/one_player.txt" | head -n 43 >"$tmp/play.txt"
run "$d" "$tmp/play.txt" || { echo "FAIL: the first run failed"; cat "$d/err.txt"; fail=1; }
last=$(tail -n 1 "$d/out.txt")
case $last in *'"inMenu":0,'*'"count":[7,9]'*) ;; *) echo "FAIL: the first run did not end in a game with captures: $last"; fail=1 ;; esac
[ -f "$d/game.dat" ] && echo "ok: the end of the script keeps the game" || { echo "FAIL: no game.dat"; fail=1; }
cp "$d/game.dat" "$tmp/kept.dat"
printf 'seed 9\ntick 2\nstate\nshot resumed.png\nkey B\ntick\nstate\n' >"$tmp/resume.txt"
run "$d" "$tmp/resume.txt" || { echo "FAIL: the second run failed"; cat "$d/err.txt"; fail=1; }
first=$(head -n 1 "$d/out.txt")
[ -n "$first" ] && [ "$(echo "$first" | kept_part)" = "$(echo "$last" | kept_part)" ] && echo "ok: the next start is in the same game" \
  || { echo "FAIL: the game taken up differs:"; echo "$last"; echo "$first"; fail=1; }
case $(tail -n 1 "$d/out.txt") in *'"inMenu":1,"bindingMode":0,"page":1,"item":0,'*) ;; *) echo "FAIL: B did not go back to the play page"; fail=1 ;; esac
[ -e "$d/game.dat" ] && { echo "FAIL: leaving the game kept game.dat"; fail=1; } || echo "ok: leaving the game removes game.dat"
[ -s "$d/err.txt" ] && { echo "FAIL: stderr:"; cat "$d/err.txt"; fail=1; }
printf 'seed 9\ntick 2\nstate\n' >"$tmp/start.txt"
run "$d" "$tmp/start.txt"
case $(cat "$d/out.txt") in *"$main_menu"*) echo "ok: the third start is at the main menu" ;; *) echo "FAIL: third start: $(cat "$d/out.txt")"; fail=1 ;; esac

# The usual start, for the damaged files to be compared with: into a new game and out of it again
# (a new game kept at the end would rightly write over a damaged file).
printf 'seed 9\ntick 2\nstate\nshot start.png\nkey START\ntick\nkey START\ntick 2\nstate\nkey B\ntick\nstate\n' >"$tmp/usual.txt"
mkdir -p "$tmp/usual"
run "$tmp/usual" "$tmp/usual.txt"
usual_frame=$(md5sum <"$tmp/usual/start.png")

# --- Damaged game.dat files: each start is the usual one, with one line on stderr naming the file,
# and the file is left as it was. (As root an unreadable file is read all the same: not listed.)
damage() {  # kind path
  local good; good=$(cat "$tmp/kept.dat")
  case $1 in
    empty) : >"$2" ;;
    truncated) head -c 40 "$tmp/kept.dat" >"$2" ;;
    digit-too-many) echo "$good" | sed 's/black:07/black:007/' >"$2" ;;
    count-off-by-one) echo "$good" | sed 's/white:09/white:08/' >"$2" ;;
    side-0) echo "$good" | sed 's/side:B/side:0/' >"$2" ;;
    one-side-only) echo "$good" | sed 's/black:07/black:00/; s/B/./g; s/side:./side:B/' >"$2" ;;
    binary) head -c "$(stat -c %s "$tmp/kept.dat")" /dev/urandom >"$2" ;;
    one-megabyte) { cat "$tmp/kept.dat"; head -c 1048576 /dev/zero | tr '\0' 'W'; } >"$2" ;;
    fifo) mkfifo "$2" ;;
    folder) mkdir "$2" ;;
    dangling-link) ln -s "$tmp/nowhere/game.dat" "$2" ;;
  esac
}
for kind in empty truncated digit-too-many count-off-by-one side-0 one-side-only binary one-megabyte fifo folder dangling-link; do
  d="$tmp/damaged-$kind"
  mkdir -p "$d"
  damage $kind "$d/game.dat"
  before=$(cd "$d" && ls -l --time-style=+%s.%N game.dat; [ -f game.dat ] && md5sum game.dat)
  run "$d" "$tmp/usual.txt"
  code=$?
  after=$(cd "$d" && ls -l --time-style=+%s.%N game.dat; [ -f game.dat ] && md5sum game.dat)
  lines=$(wc -l <"$d/err.txt")
  if [ $code != 0 ]; then echo "FAIL: $kind: exit $code"; cat "$d/err.txt"; fail=1
  elif ! cmp -s "$d/out.txt" "$tmp/usual/out.txt" || [ "$(md5sum <"$d/start.png")" != "$usual_frame" ]; then
    echo "FAIL: $kind: not the usual start"; head -c 300 "$d/out.txt"; fail=1
  elif [ "$lines" != 1 ] || ! grep -q "$d/game.dat" "$d/err.txt"; then
    echo "FAIL: $kind: stderr is not one line naming the file:"; head -5 "$d/err.txt"; fail=1
  elif [ "$before" != "$after" ]; then
    echo "FAIL: $kind: the file was changed"; echo "$before"; echo "$after"; fail=1
  else
    echo "ok: $kind: the usual start, said once ($(cut -c1-110 "$d/err.txt"))"
  fi
done

# --- A recording made from a start that took up a kept game: its head has the game's line, and
# its replay (in a fresh folder, and in a private one) goes through the same states.
d="$tmp/recorded"
mkdir -p "$d" "$tmp/replayed"
cp "$tmp/kept.dat" "$d/game.dat"
printf 'seed 11\ntick 2\nstate\ntap 42 244\ntick\ntap 42 166\ntick\nstate\ntap 146 244\ntick\ntap 146 192\ntick 3\nstate\nshot end.png\n' >"$tmp/session.txt"
run "$d" "$tmp/session.txt" --record "$tmp/recording.txt" || { echo "FAIL: the recorded run failed"; cat "$d/err.txt"; fail=1; }
grep -qxF "game $(cat "$tmp/kept.dat")" "$tmp/recording.txt" && echo "ok: the recording begins with the kept game" \
  || { echo "FAIL: no game line in the recording:"; head -5 "$tmp/recording.txt"; fail=1; }
[ "$(sed -n 3p "$tmp/recording.txt" | cut -d' ' -f1)$(sed -n 4p "$tmp/recording.txt" | cut -d' ' -f1)" = settingsgame ] \
  || { echo "FAIL: the head is not seed, settings, game"; head -4 "$tmp/recording.txt"; fail=1; }
run "$tmp/replayed" "$tmp/recording.txt" || { echo "FAIL: the replay failed"; cat "$tmp/replayed/err.txt"; fail=1; }
(cd "$tmp/replayed" && "$bin" --headless --script "$tmp/recording.txt" >private.txt 2>&1)
if cmp -s "$d/out.txt" "$tmp/replayed/out.txt" && cmp -s "$d/out.txt" "$tmp/replayed/private.txt" &&
   cmp -s "$d/end.png" "$tmp/replayed/end.png" && [ "$(wc -l <"$d/out.txt")" = 3 ]; then
  echo "ok: the recording replays to the same states and frame"
else
  echo "FAIL: the replay differs"; diff "$d/out.txt" "$tmp/replayed/out.txt" | head; fail=1
fi

# --- The real window under Xvfb: a two-player game ended by SIGTERM is on the screen again at the
# next start, the frame equal to the headless frame of the same game.
require_tools Xvfb xdotool import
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

[ $fail = 0 ] && echo "kept game test passed"
exit $fail
