#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# A game with a friend opened with --link, headless: this device moves only the side to move, the
# next link is printed after its move and opens on the other side with the move marked; the
# settings files and a kept game are never touched; links that are not games this device can
# open end the start with one line and exit 2, writing nothing.
set -u
bin=$(realpath "$1") src=$(realpath "$2")
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/kept.sh"
make_tmp
fail=0

address='https://example.org/pocketoxtavel/'
# Black up three on the left, White's right piece down two, Black's piece two to the right.
link="${address}#friend-1.Ab3_-x9Z.1.s.SNCJLR"

d="$tmp/a"
mkdir -p "$d"
printf '00002\n' >"$d/record.dat"
printf '07755\n' >"$d/sound.dat"
kept='oxtavel-game-1 side:B black:09 white:09 players:1 level:2 pieces:1 cursor:8,0 from:1,0 board:WWWWWWWWW/........./........./........./........./........./........./........./BBBBBBBBB'
printf '%s\n' "$kept" >"$d/game.dat"
(cd "$d" && md5sum record.dat sound.dat game.dat >"$tmp/before.md5")
# White lifts (0,0) and puts it on (4,0); then a tap on Black's (5,2) and on (4,2) must move nothing.
printf 'seed 1\ntick 2\nstate\ntap 16 36\ntick\ntap 16 140\ntick\nstate\ntap 68 166\ntick\ntap 68 140\ntick\nstate\n' >"$tmp/white.txt"
run "$d" "$tmp/white.txt" --link "$link" || { echo "FAIL: the run failed"; cat "$d/err.txt"; fail=1; }
first=$(grep '^{' "$d/out.txt" | sed -n 1p)
case $first in
  *'"inMenu":0,'*'"mode":1,'*'"side":1,'*'"cursor":[5,2],"selected":[5,0],'*'"board":["WWWWWWWW.",".........","........W",".........",".........","..B......",'*)
    echo "ok: the link opens at its last position, White to move, Black's move marked" ;;
  *) echo "FAIL: the opened game: $first"; fail=1 ;;
esac
next=$(grep -v '^{' "$d/out.txt")
[ "$next" = "${link}AL" ] && echo "ok: the next link is printed after the move" \
  || { echo "FAIL: the next link: '$next'"; fail=1; }
after=$(grep '^{' "$d/out.txt" | sed -n 2p) last=$(grep '^{' "$d/out.txt" | sed -n 3p)
[ "$(echo "$after" | sed 's/"cursor":[^]]*\],//')" = "$(echo "$last" | sed 's/"cursor":[^]]*\],//')" ] \
  && case $last in *'"lifted":0,'*) true ;; *) false ;; esac \
  && echo "ok: the friend's pieces cannot be lifted" || { echo "FAIL: Black moved on White's device: $last"; fail=1; }
(cd "$d" && md5sum -c --quiet "$tmp/before.md5") && echo "ok: the settings files and the kept game are untouched" \
  || { echo "FAIL: a file changed"; fail=1; }
[ -s "$d/err.txt" ] && { echo "FAIL: stderr:"; cat "$d/err.txt"; fail=1; }

# The friend opens the printed link: Black to move, White's move marked; no kept game is made.
e="$tmp/b"
mkdir -p "$e"
printf 'seed 2\ntick 2\nstate\n' >"$tmp/black.txt"
run "$e" "$tmp/black.txt" --link "$next" || { echo "FAIL: the friend's run failed"; cat "$e/err.txt"; fail=1; }
case $(cat "$e/out.txt") in
  *'"side":-1,'*'"cursor":[4,0],"selected":[0,0],'*) echo "ok: the friend sees the move" ;;
  *) echo "FAIL: the friend's game: $(cat "$e/out.txt")"; fail=1 ;;
esac
[ -e "$e/game.dat" ] && { echo "FAIL: a friend's game was kept in game.dat"; fail=1; }

# Links this device cannot open: one line each, exit 2, nothing written.
bad() {  # link expected-words
  local f="$tmp/bad" out rc
  rm -rf "$f" && mkdir -p "$f"
  out=$(cd "$f" && "$bin" --headless --data-dir "$f" --script "$tmp/black.txt" --link "$1" 2>&1 >/dev/null)
  rc=$?
  if [ $rc = 2 ] && [ "$(printf '%s\n' "$out" | wc -l)" = 1 ] && [[ $out == *"$2"* ]] && [ -z "$(ls -A "$f")" ]; then
    echo "ok: refused: $2"
  else
    echo "FAIL: '$1' (exit $rc): $out"; fail=1
  fi
}
bad "${address}#friend-1.Ab3_-x9Z.1.s.SNC" "not a link to a game"
bad "${address}#friend-2.Ab3_-x9Z.1.s.SN" "made by a newer version"
bad "${address}#friend-1.Ab3_-x9Z.1.s.SNSN" "move 2 starts from an empty cell"
bad "javascript:alert(1)#friend-1.Ab3_-x9Z.1.s.SN" "not a link to a game"
bad "${address}#friend-1.Ab3_-x9Z.1.s.$(printf 'A%.0s' $(seq 5000))" "too long"
exit $fail
