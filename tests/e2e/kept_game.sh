#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# A game in progress is kept in game.dat at every end but the player's own and taken up at the
# next start: headless on one data folder (kept, taken up, left, gone); damaged game.dat files of
# every kind we can list (the usual start, one line on stderr, the file left as it was); a recording
# that began with a kept game replays to the same states. The real window is kept_game_window.sh.
set -u
bin=$(realpath "$1") src=$(realpath "$2")
framecmp=${FRAMECMP:?}
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/kept.sh"
make_tmp
fail=0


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

[ $fail = 0 ] && echo "kept game test passed"
exit $fail
