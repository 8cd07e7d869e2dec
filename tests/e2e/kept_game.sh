#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# A game in progress is kept in game.dat at every end but the player's own and taken up at the
# next start: headless on one data folder (kept, taken up, left, gone); damaged game.dat files of
# every kind we can list (the usual start, one line on stderr, the file left as it was); game.dat
# reached through links and other names, empty, or beside leftovers of killed saves (what is ours is
# written after each move, nothing else ever); a game taken up at other settings never changes the
# player's; a recording that began with a kept game replays to the same states. The real window is
# kept_game_window.sh; read-only folders, full disks and no inodes left are settings_files.sh's.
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
    crlf) sed 's/$/\r/' "$tmp/kept.dat" >"$2" ;;
    byte-order-mark) { printf '\357\273\277'; cat "$tmp/kept.dat"; } >"$2" ;;
    trailing-space) sed 's/$/ /' "$tmp/kept.dat" >"$2" ;;
    newer-version) sed 's/game-1/game-2/; s/$/ clock:0042/' "$tmp/kept.dat" >"$2" ;;
  esac
}
for kind in truncated digit-too-many count-off-by-one side-0 one-side-only binary one-megabyte fifo folder dangling-link \
            crlf byte-order-mark trailing-space newer-version; do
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
    echo "ok: $kind: the usual start, said once ($(cut -c1-150 "$d/err.txt"))"
  fi
done
# What each of these says names what an editor or a newer version did.
for kind in crlf:"CR LF" byte-order-mark:"byte-order mark" trailing-space:"spaces follow" newer-version:"newer version"; do
  grep -q "${kind#*:}" "$tmp/damaged-${kind%%:*}/err.txt" && echo "ok: ${kind%%:*} is named as such" \
    || { echo "FAIL: ${kind%%:*}: $(cat "$tmp/damaged-${kind%%:*}/err.txt")"; fail=1; }
done

# --- game.dat as a link, another name, empty, or beside leftovers of killed saves. Each case lays
# out $d (and $o, outside the data folder), runs a start that plays one move (a new game's, or the
# kept game's when one is taken up) and ends in the game, and checks what stderr says and which
# files changed, byte for byte. Only a file that holds a kept game or nothing is ours to write.
printf 'seed 9\ntick 2\nstate\nkey START\ntick\nkey START\ntick 2\ntap 16 244\ntick\ntap 16 140\ntick 2\nstate\n' >"$tmp/new-move.txt"
printf 'seed 9\ntick 2\nstate\ntap 42 244\ntick\ntap 42 166\ntick 2\nstate\n' >"$tmp/kept-move.txt"
notes='my precious notes'
old=$(date -d '2 minutes ago' +%Y%m%d%H%M.%S)
# lay_NAME: the layout; each sets $script and $said (the one line expected on stderr, empty: none).
lay_link_to_notes() { echo "$notes" >"$o/notes"; ln -s "$o/notes" "$d/game.dat"; script=new-move said="is a link to a file that is not a kept game"; }
lay_hard_link_to_notes() { echo "$notes" >"$o/notes"; ln "$o/notes" "$d/game.dat"; script=new-move said="is a file with other names (hard links) that is not a kept game"; }
lay_link_to_nothing() { ln -s "$o/gone/game.dat" "$d/game.dat"; script=new-move said="it is a link to a file that does not exist"; }
lay_link_to_empty() { : >"$o/empty"; ln -s "$o/empty" "$d/game.dat"; script=new-move said=; }
lay_link_to_kept() { cp "$tmp/kept.dat" "$o/kept"; ln -s "$o/kept" "$d/game.dat"; script=kept-move said=; }
lay_hard_link_to_kept() { cp "$tmp/kept.dat" "$o/kept"; ln "$o/kept" "$d/game.dat"; script=kept-move said=; }
lay_empty() { : >"$d/game.dat"; script=new-move said=; }
lay_damaged() { sed 's/white:09/white:08/' "$tmp/kept.dat" >"$d/game.dat"; script=new-move said="the game starts afresh"; }
lay_leftovers() {
  local f
  for f in .game.dat.oxtavel-Ab12Cd .game.dat.oxtavel-Fresh1 game.dat.backup game.dat.Ab12Cd; do cp "$tmp/kept.dat" "$d/$f"; done
  touch -t "$old" "$d/.game.dat.oxtavel-Ab12Cd" "$d/game.dat.backup" "$d/game.dat.Ab12Cd"
  script=new-move said=
}
# The files that differ afterwards, "NAME:what it holds now" (kept: a kept game, notes, empty, gone),
# and whether the run took the kept game up.
declare -A changed=(
  [link_to_notes]="" [hard_link_to_notes]="" [link_to_nothing]=""
  [link_to_empty]="o/empty:kept" [link_to_kept]="o/kept:kept" [hard_link_to_kept]="o/kept:kept d/game.dat:kept"
  [empty]="d/game.dat:kept" [damaged]="d/game.dat:kept" [leftovers]="d/game.dat:kept d/.game.dat.oxtavel-Ab12Cd:gone"
)
# Every file under a case's folders, its type and its contents' sum, one a line.
snapshot() { (cd "$1" && find . -mindepth 1 ! -name out.txt ! -name err.txt | sort | while read -r f; do
  if [ -L "$f" ]; then echo "$f link $(readlink "$f")"; else echo "$f $(stat -c %F "$f") $([ -f "$f" ] && md5sum <"$f")"; fi
  done); }
holds_kept() { local game; game=$(cat "$1") && [ "${game%% *}" = oxtavel-game-1 ] && [ "$game" != "$(cat "$tmp/kept.dat")" ] \
  && [ "$(wc -c <"$1")" = "$(wc -c <"$tmp/kept.dat")" ]; }
for name in link_to_notes hard_link_to_notes link_to_nothing link_to_empty link_to_kept hard_link_to_kept empty damaged leftovers; do
  c="$tmp/names-$name" d="$tmp/names-$name/d" o="$tmp/names-$name/o"
  mkdir -p "$d" "$o"
  "lay_$name"
  before=$(snapshot "$c")
  run "$d" "$tmp/$script.txt"
  code=$?
  after=$(snapshot "$c")
  problems=()
  [ $code = 0 ] || problems+=("exit $code")
  if [ -n "$said" ]; then
    { [ "$(wc -l <"$d/err.txt")" = 1 ] && grep -q "$d/game.dat.*$said" "$d/err.txt"; } || problems+=("stderr is not the one line '$said'")
    case $said in *"keeps no game"*|*"is a link to"*|*"hard links"*|*"does not exist"*)
      grep -q "left as it is; this run keeps no game" "$d/err.txt" || problems+=("the line does not say the run keeps no game") ;; esac
  else
    [ -s "$d/err.txt" ] && problems+=("stderr: $(cat "$d/err.txt")")
  fi
  # Which files changed, and into what.
  want=${changed[$name]}
  expect_changed=$(for w in $want; do echo "./${w%%:*}"; done | sed 's|^\./d/|./d/|' | sort)
  got_changed=$(diff <(echo "$before") <(echo "$after") | sed -n 's/^[<>] \([^ ]*\) .*/\1/p' | sort -u)
  [ "$got_changed" = "$expect_changed" ] || problems+=("changed: [$(echo $got_changed)], expected [$(echo $expect_changed)]")
  for w in $want; do
    f="$c/${w%%:*}"
    case ${w#*:} in
      kept) holds_kept "$f" || problems+=("${w%%:*} does not hold the game after the move: $(head -c 120 "$f")") ;;
      gone) [ -e "$f" ] && problems+=("${w%%:*} is still there") ;;
    esac
  done
  # The data folder's own game.dat keeps what it is: a link stays a link, other names stay.
  case $name in link_*) [ -L "$d/game.dat" ] || problems+=("game.dat is no longer a link") ;;
                hard_link_*) [ "$(stat -c %h "$d/game.dat")" = 2 ] || problems+=("game.dat lost its other name") ;; esac
  # No new file of ours stays beside anything.
  [ -z "$(find "$c" -name '.*oxtavel-*' ! -name .game.dat.oxtavel-Fresh1)" ] || problems+=("a temporary file stayed: $(find "$c" -name '.*oxtavel-*')")
  # A start that took a kept game up is in it at once.
  case $name in *_kept) case $(head -n 1 "$d/out.txt") in *'"inMenu":0,'*) ;; *) problems+=("the kept game was not taken up") ;; esac ;; esac
  if [ ${#problems[@]} = 0 ]; then
    echo "ok: game.dat $name${said:+ (said: $(cut -c1-140 "$d/err.txt" | sed "s|$d/||"))}"
  else
    echo "FAIL: game.dat $name:"; printf '    %s\n' "${problems[@]}"; fail=1
  fi
done

# A replay's game line is written into its folder as game.dat: never through a link to the player's notes.
d="$tmp/names-replay/d" o="$tmp/names-replay/o"
mkdir -p "$d" "$o"
echo "$notes" >"$o/notes"
ln -s "$o/notes" "$d/game.dat"
{ echo "game $(cat "$tmp/kept.dat")"; printf 'tick 2\nstate\n'; } >"$tmp/game-line.txt"
run "$d" "$tmp/game-line.txt"
code=$?
[ $code = 1 ] && [ "$(cat "$o/notes")" = "$notes" ] && grep -q "game.dat: it leads to a file that holds something else" "$d/err.txt" \
  && echo "ok: a replay's game line is not written through a link to other content" \
  || { echo "FAIL: a replay's game line over a link: exit $code, notes '$(cat "$o/notes")', $(cat "$d/err.txt")"; fail=1; }

# --- A kept game at other settings than the player's: taken up, played and left, or ended in,
# the program's end saves the player's own level and pieces (Difficult, 18 pieces), not the game's
# (Easy, 9 pieces). deactivate ends the program as another program coming to the front does.
for ending in left ended-in-game; do
  d="$tmp/settings-$ending"
  mkdir -p "$d"
  printf 00002 >"$d/record.dat"
  printf 17442 >"$d/sound.dat"
  sed 's/level:1/level:0/' "$tmp/kept.dat" >"$d/game.dat"
  { printf 'seed 9\ntick 2\nstate\ntap 42 244\ntick\ntap 42 166\ntick 2\n'
    [ $ending = left ] && printf 'key B\ntick\n'
    printf 'state\ndeactivate\ntick 2\n'; } >"$tmp/settings-$ending.txt"
  run "$d" "$tmp/settings-$ending.txt"
  if [ "$(cat "$d/record.dat")" = 00002 ] && [ "$(cat "$d/sound.dat")" = 17442 ] && [ ! -s "$d/err.txt" ] &&
     [ "$(cat "$d/career.dat" "$d/keys.dat" "$d/keys2.dat" "$d/keys3.dat" | tr -d '\n')" = 32102210090090127293090090 ] &&
     case $(head -n 1 "$d/out.txt") in *'"level":0,"pieces":1,'*) true ;; *) false ;; esac; then
    echo "ok: a game taken up at other settings and $ending leaves the player's settings as they were"
  else
    echo "FAIL: settings after a resumed game $ending: record $(cat "$d/record.dat") sound $(cat "$d/sound.dat")"
    head -c 200 "$d/out.txt"; cat "$d/err.txt"; fail=1
  fi
done
[ -e "$tmp/settings-left/game.dat" ] && { echo "FAIL: leaving the resumed game kept game.dat"; fail=1; }
grep -q 'level:0 pieces:1' "$tmp/settings-ended-in-game/game.dat" \
  || { echo "FAIL: the game ended in lost its own settings: $(cat "$tmp/settings-ended-in-game/game.dat")"; fail=1; }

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
