#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The settings files and game.dat as an ordinary player's game meets them where permissions
# matter: read-only, someone else's, in a read-only folder (where a game left is emptied from
# game.dat), a data folder not made yet; and on a disk with no room or no inode left, where a save
# fails with one line and leaves the old file (links, planted temporaries and things that are not
# regular files are the settings unit test's and kept_game.sh's, which meet them alike as any user).
# Each case lays out a data folder, runs the real game headless to its Exit entry as a user who is
# not root, and checks what the folder holds afterwards and what was said on stderr. Then the
# window's own file, window.dat, met the same ways by the windowed game under Xvfb.
set -u
bin=$(realpath "$1") src=$(realpath "$2")
fail=0
. "$(dirname "$0")/lib/common.sh"
# The player is an ordinary user that ./test makes (tools/test-user.sh); root lays out the cases.
needs privileges root setpriv strace Xvfb xdotool user:oxtavel-player
make_tmp
chmod 755 "$tmp"
player_uid=$(id -u oxtavel-player) player_gid=$(id -g oxtavel-player)
as_player() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid="$player_uid" --regid="$player_gid" --clear-groups -- "$@"
  else
    "$@"
  fi
}
# The game and its sounds must be reachable by the player, whatever folder the build is in.
copy_game "$tmp" && chmod -R a+rX "$tmp"
# Down three times from Play reaches Exit, which saves the six files.
printf 'tick 3\nkey DOWN\nkey DOWN\nkey DOWN\nkey START\ntick 2\n' >"$tmp/exit.txt"
chmod 644 "$tmp/exit.txt"
# Into the kept game, out of it with B, and the program's end (another program to the front).
printf 'tick 3\nstate\nkey B\ntick\nstate\ndeactivate\ntick 2\n' >"$tmp/leave.txt"
printf 'tick 2\nstate\n' >"$tmp/start.txt"
chmod 644 "$tmp/leave.txt" "$tmp/start.txt"
kept='oxtavel-game-1 side:B black:07 white:09 players:1 level:1 pieces:1 cursor:2,5 from:1,0 board:.W.WW.WWW/...W....B/.....W.../B....W.../..B....../........./........./........./.B.B.B.B.'

files="record.dat sound.dat career.dat keys.dat keys2.dat keys3.dat"
# What each file holds after Exit from an empty folder.
declare -A fresh=([record.dat]=00000 [sound.dat]=27442 [career.dat]=32102210 [keys.dat]=090090
                  [keys2.dat]=127293 [keys3.dat]=090090)

# Each case: lay_NAME builds $data (and $outside), check_NAME looks at the result ($err: stderr).
# A file that should have been saved with the defaults: say_fresh FILE...
say_fresh() {
  local f
  for f in "$@"; do
    [ "$(cat "$data/$f" 2>/dev/null)" = "${fresh[$f]}" ] || { echo "  $f holds '$(cat "$data/$f" 2>&1)'"; return 1; }
  done
}
others_fresh() {  # every file but the named one saved
  local f list=()
  for f in $files; do [ "$f" = "$1" ] || list+=("$f"); done
  say_fresh "${list[@]}"
}
said() { grep -q -- "$1" "$err" || { echo "  stderr lacks '$1':"; sed 's/^/    /' "$err"; return 1; }; }
no_temporaries() {
  local left
  left=$(find "$tmp/case" -name '*.dat.*' -o -name '.*oxtavel-*')
  [ -z "$left" ] || { echo "  left behind: $left"; return 1; }
}

lay_empty() { :; }
check_empty() { say_fresh $files && [ ! -s "$err" ]; }

lay_readonly_file() { printf 1 >"$data/record.dat"; chmod 444 "$data/record.dat"; }
check_readonly_file() {
  [ "$(cat "$data/record.dat")" = 1 ] && [ "$(stat -c %a "$data/record.dat")" = 444 ] && others_fresh record.dat \
    && said "record.dat not saved: it is read-only"
}

lay_someone_elses() { printf 00002 >"$data/keys2.dat"; }
own_someone_elses() { chown 0:0 "$data/keys2.dat" && chmod 600 "$data/keys2.dat"; }
check_someone_elses() {
  [ "$(cat "$data/keys2.dat")" = 00002 ] && others_fresh keys2.dat && said "keys2.dat not read" \
    && said "keys2.dat not saved: it could not be read"
}

lay_readonly_folder() {
  printf 1 >"$data/record.dat"
  for f in sound.dat career.dat keys.dat keys2.dat; do printf '%s' "${fresh[$f]}" >"$data/$f"; done
}
own_readonly_folder() { chmod 555 "$data"; }
check_readonly_folder() {
  [ "$(cat "$data/record.dat")" = 00001 ] && say_fresh sound.dat career.dat keys.dat keys2.dat \
    && [ ! -e "$data/keys3.dat" ] && said "keys3.dat not saved: cannot make a file in" && [ "$(wc -l <"$err")" = 1 ]
}

lay_missing_folder() { rmdir "$data"; data="$data/made/with/parents"; }
check_missing_folder() { say_fresh $files && [ "$(stat -c %u "$data")" = "$player_uid" ]; }

# A game left in a read-only folder: game.dat cannot go, but can be written: it is emptied, and the
# next start is at the main menu without a word. The settings beside it are rewritten in place.
lay_readonly_folder_game() {
  for f in $files; do printf '%s' "${fresh[$f]}" >"$data/$f"; done
  echo "$kept" >"$data/game.dat"
}
own_readonly_folder_game() { chmod 555 "$data"; }
script_readonly_folder_game=leave
check_readonly_folder_game() {
  [ -f "$data/game.dat" ] && [ ! -s "$data/game.dat" ] || { echo "  game.dat holds '$(cat "$data/game.dat")'"; return 1; }
  say_fresh $files && [ ! -s "$err" ] && grep -q '"inMenu":0' "$tmp/case/out.txt" || return 1
  (cd "$tmp/case" && as_player timeout 60 "$tmp/oxtavel" --headless --data-dir "$data" --script "$tmp/start.txt" \
     >"$tmp/case/again.txt" 2>"$err")
  grep -q '"inMenu":1,"bindingMode":0,"page":0,' "$tmp/case/again.txt" && [ ! -s "$err" ] \
    || { echo "  the next start: $(head -c 100 "$tmp/case/again.txt") $(cat "$err")"; return 1; }
}
# Neither removed nor written (read-only too): said once, and the game stays as it was.
lay_readonly_folder_readonly_game() { lay_readonly_folder_game; chmod 444 "$data/game.dat"; }
own_readonly_folder_readonly_game() { chmod 555 "$data"; }
script_readonly_folder_readonly_game=leave
check_readonly_folder_readonly_game() {
  [ "$(cat "$data/game.dat")" = "$kept" ] && say_fresh $files && [ "$(wc -l <"$err")" = 1 ] \
    && said "game.dat not removed (Permission denied) nor emptied (it is read-only)"
}

cases="empty readonly_file someone_elses readonly_folder missing_folder readonly_folder_game readonly_folder_readonly_game"
for name in $cases; do
  if [ "$name" = someone_elses ] && [ "$(id -u)" != 0 ]; then echo "skip: $name needs root to set up"; continue; fi
  rm -rf "$tmp/case"
  mkdir -p "$tmp/case/data" "$tmp/case/outside"
  data="$tmp/case/data" outside="$tmp/case/outside" err="$tmp/case/err.txt"
  "lay_$name"
  [ "$(id -u)" = 0 ] && chown -R "$player_uid:$player_gid" "$tmp/case"
  declare -F "own_$name" >/dev/null && "own_$name"
  # A FIFO or anything else that could hold the game up must not: the run has a time limit.
  script_var="script_$name"
  (cd "$tmp/case" && as_player timeout 60 "$tmp/oxtavel" --headless --data-dir "$data" \
     --script "$tmp/${!script_var:-exit}.txt" >"$tmp/case/out.txt" 2>"$err")
  code=$?
  if [ $code = 124 ]; then
    echo "FAIL: $name: the game hung"; fail=1
  elif [ $code != 0 ]; then
    echo "FAIL: $name: exit $code"; sed 's/^/    /' "$err"; fail=1
  elif "check_$name" && no_temporaries; then
    echo "ok: $name"
  else
    echo "FAIL: $name"; fail=1
  fi
done

# --- No room, no inode left: a data folder on a small file system of the test's own (a tmpfs in a
# mount namespace of its own) that is full to the last byte or the last inode. The game takes up
# its kept game, makes a move (the computer answers) and ends: every save fails with one line a
# file, however often it is tried, and the seven files are the very ones they were, byte for byte.
printf 'tick 3\ntap 42 244\ntick\ntap 42 166\ntick 3\ntap 68 244\ntick\ntap 68 192\ntick 3\nstate\ndeactivate\ntick 2\n' >"$tmp/full.txt"
chmod 644 "$tmp/full.txt"
for full in inodes space; do
  c="$tmp/full-$full"
  mkdir -p "$c/mnt"
  chmod 755 "$c"
  case $full in inodes) opts="size=4m,nr_inodes=16" ;; space) opts="size=256k,nr_inodes=64" ;; esac
  # shellcheck disable=SC2016
  unshare -m bash -c '
    set -u
    c=$1 opts=$2 full=$3 kept=$4 uid=$5 gid=$6 bin=$7
    mount -t tmpfs -o "$opts,mode=755" tmpfs "$c/mnt" || exit 1
    data=$c/mnt/data
    mkdir "$data" "$c/mnt/filler"
    # record.dat as a player may have written it by hand: a save would write 00001.
    printf 1 >"$data/record.dat"
    printf 27442 >"$data/sound.dat"; printf 32102210 >"$data/career.dat"
    printf 090090 >"$data/keys.dat"; printf 127293 >"$data/keys2.dat"; printf 090090 >"$data/keys3.dat"
    echo "$kept" >"$data/game.dat"
    chown -R "$uid:$gid" "$data"
    if [ "$full" = inodes ]; then
      i=0; while touch "$c/mnt/filler/$i" 2>/dev/null; do i=$((i + 1)); done
    else
      dd if=/dev/zero of="$c/mnt/filler/big" bs=4k 2>/dev/null
    fi
    (cd "$data" && ls -li --time-style=+%s.%N; md5sum ./*) >"$c/before.txt"
    (cd "$c" && setpriv --reuid="$uid" --regid="$gid" --clear-groups -- timeout 60 "$bin" --headless        --data-dir "$data" --script "$c/../full.txt" >"$c/out.txt" 2>"$c/err.txt")
    echo $? >"$c/code.txt"
    (cd "$data" && ls -li --time-style=+%s.%N; md5sum ./*) >"$c/after.txt"
    ls -A "$data" >"$c/listing.txt"
  ' full "$c" "$opts" $full "$kept" "$player_uid" "$player_gid" "$tmp/oxtavel"
  problems=()
  [ "$(cat "$c/code.txt" 2>/dev/null)" = 0 ] || problems+=("exit $(cat "$c/code.txt" 2>/dev/null): $(cat "$c/err.txt" 2>/dev/null)")
  grep -q '"inMenu":0,' "$c/out.txt" 2>/dev/null && grep -q '"count":\[[0-9]*,[0-9]*\]' "$c/out.txt" \
    || problems+=("the kept game was not played: $(head -c 200 "$c/out.txt" 2>/dev/null)")
  cmp -s "$c/before.txt" "$c/after.txt" || problems+=("the files changed: $(diff "$c/before.txt" "$c/after.txt" | head -8)")
  [ "$(wc -l <"$c/listing.txt" 2>/dev/null)" = 7 ] || problems+=("the folder holds: $(cat "$c/listing.txt" 2>/dev/null)")
  case $full in inodes) reason="cannot make a new file beside it in .*: No space left on device" ;;
                space) reason="cannot write it: No space left on device" ;; esac
  [ "$(wc -l <"$c/err.txt")" = 7 ] || problems+=("stderr is not seven lines: $(cat "$c/err.txt")")
  for f in $files; do grep -q "$f not saved: $reason" "$c/err.txt" || problems+=("no line for $f"); done
  [ "$(grep -c "game.dat not kept: $reason" "$c/err.txt")" = 1 ] || problems+=("game.dat is not said once")
  if [ ${#problems[@]} = 0 ]; then
    echo "ok: no $full left: every save fails with one line a file, nothing changed ($(sed -n 1p "$c/err.txt" | sed "s|$c/||"))"
  else
    echo "FAIL: no $full left:"; printf '    %s\n' "${problems[@]}"; fail=1
  fi
done

# --- durability: every file the game writes reaches the disk before it takes its name ---
# Traced system calls of a run that saves the six files, a frame and a recording: each file made
# beside its target is synced before the rename, and its folder after; the recording is synced
# before it is closed. (window.dat is written by the same code as the six files.)
mkdir -p "$tmp/durable/data"
printf 'tick 3\nshot frame.png\nkey DOWN\nkey DOWN\nkey DOWN\nkey START\ntick 2\n' >"$tmp/durable/exit.txt"
(cd "$tmp/durable" && strace -f -qq -e trace=openat,fsync,rename,close -o trace.txt \
   "$tmp/oxtavel" --headless --data-dir data --script exit.txt --record rec.txt >/dev/null 2>err.txt)
python3 - "$tmp/durable/trace.txt" <<'PY'
import re, sys
calls = [line.split(None, 1)[1] for line in open(sys.argv[1]) if line.split(None, 1)[1:]]
fds, synced, ok = {}, set(), True
want = {"record.dat", "sound.dat", "career.dat", "keys.dat", "keys2.dat", "keys3.dat", "frame.png"}
seen = set()
for i, call in enumerate(calls):
    m = re.match(r'openat\(AT_FDCWD, "([^"]+)", ([^)]*)\) = (\d+)', call)
    if m:
        fds[int(m.group(3))] = m.group(1)
        synced.discard(m.group(1))
        continue
    m = re.match(r'fsync\((\d+)\)\s+= 0', call)
    if m:
        synced.add(fds.get(int(m.group(1)), ""))
        continue
    m = re.match(r'close\((\d+)\)', call)
    if m and fds.get(int(m.group(1)), "").endswith("rec.txt"):
        seen.add("rec.txt")
        if fds[int(m.group(1))] not in synced:
            print("  the recording was closed unsynced"); ok = False
        continue
    m = re.match(r'rename\("([^"]+)", "([^"]+)"\) = 0', call)
    if m:
        name = m.group(2).rsplit("/", 1)[-1]
        folder = m.group(2).rsplit("/", 1)[0] if "/" in m.group(2) else "."
        seen.add(name)
        if m.group(1) not in synced:
            print("  %s renamed into place unsynced" % name); ok = False
        later = calls[i + 1:i + 4]
        if not any(re.match(r'openat\(AT_FDCWD, "%s", .*O_DIRECTORY' % re.escape(folder), c) for c in later) or \
           not any(c.startswith("fsync(") for c in later):
            print("  the folder of %s was not synced after the rename" % name); ok = False
missing = (want | {"rec.txt"}) - seen
if missing:
    print("  not seen written: %s" % " ".join(sorted(missing))); ok = False
sys.exit(0 if ok else 1)
PY
[ $? = 0 ] && echo "ok: every file written is synced before its rename, its folder after" \
  || { echo "FAIL: durability"; cat "$tmp/durable/err.txt"; fail=1; }

# --- window.dat: read and written as the six files are, by the windowed game ---
# Each case: wlay_NAME builds $data (and $outside), wopts_NAME gives the game's options, wcheck_NAME
# looks at the result. The game runs as the player until its window shows, then gets SIGTERM; a
# file that could hold the start-up up must not (the window has a time limit).
start_xvfb 240 280
wlay_dangling() { ln -s ../outside/a/b/prefs "$data/window.dat"; }
wcheck_dangling() {
  [ -L "$data/window.dat" ] && [ -z "$(ls -A "$outside")" ] \
    && said "window.dat not saved: it is a link to a file that does not exist"
}
wlay_fifo() { mkfifo "$data/window.dat"; }
wcheck_fifo() { [ -p "$data/window.dat" ] && said "window.dat not read (it is a FIFO"; }
wlay_readonly() { printf 'fullscreen 0\nscale 2\n' >"$data/window.dat"; chmod 444 "$data/window.dat"; }
wcheck_readonly() {
  printf 'fullscreen 0\nscale 2\n' | cmp -s - "$data/window.dat" && [ "$(stat -c %a "$data/window.dat")" = 444 ] \
    && said "window.dat not saved: it is read-only"
}
wlay_unreadable() { printf 'fullscreen 0\nscale 2\n' >"$data/window.dat"; chmod 200 "$data/window.dat"; }
wcheck_unreadable() {
  chmod 600 "$data/window.dat"
  printf 'fullscreen 0\nscale 2\n' | cmp -s - "$data/window.dat" && said "window.dat not read" \
    && ! grep -q "window.dat not saved" "$err"
}
wlay_too_large() { :; }
wopts_too_large="--scale 8"
wcheck_too_large() {
  # 240 x 320 at scale 2 is the largest that fits 1024 x 768 with a title bar: the scale in use.
  printf 'fullscreen 0\nscale 2\n' | cmp -s - "$data/window.dat" && said "scale 8 does not fit"
}
wlay_symlink() { printf 'fullscreen 0\nscale 2\n' >"$outside/prefs"; ln -s ../outside/prefs "$data/window.dat"; }
wcheck_symlink() {
  [ -L "$data/window.dat" ] && printf 'fullscreen 0\nscale 1\n' | cmp -s - "$outside/prefs" && [ ! -s "$err" ]
}
wlay_missing_folder() { rmdir "$data"; data="$data/made/with/parents"; }
wcheck_missing_folder() {
  printf 'fullscreen 0\nscale 1\n' | cmp -s - "$data/window.dat" && [ "$(stat -c %u "$data")" = "$player_uid" ]
}
for name in dangling fifo readonly unreadable too_large symlink missing_folder; do
  rm -rf "$tmp/case"
  mkdir -p "$tmp/case/data" "$tmp/case/outside"
  data="$tmp/case/data" outside="$tmp/case/outside" err="$tmp/case/err.txt"
  "wlay_$name"
  [ "$(id -u)" = 0 ] && chown -R "$player_uid:$player_gid" "$tmp/case"
  opts="wopts_$name"
  # shellcheck disable=SC2086
  (cd "$tmp/case" && exec setpriv --reuid="$player_uid" --regid="$player_gid" --clear-groups -- \
     timeout 120 "$tmp/oxtavel" ${!opts:---scale 1} --data-dir "$data" >/dev/null 2>"$err") &
  game=$!
  wid=$(shown_window)
  # The renderer may make the window anew just after it shows: the game is ended once it has settled.
  [ -n "$wid" ] && sleep 1
  # To the time limit's process, which hands the signal on to the game.
  kill -TERM $game
  wait $game; code=$?
  if [ -z "$wid" ]; then
    echo "FAIL: window.dat $name: no window (start-up held up)"; sed 's/^/    /' "$err"; fail=1
  elif [ $code != 0 ]; then
    echo "FAIL: window.dat $name: exit $code"; sed 's/^/    /' "$err"; fail=1
  elif "wcheck_$name" && no_temporaries; then
    echo "ok: window.dat $name"
  else
    echo "FAIL: window.dat $name"; sed 's/^/    /' "$err"; fail=1
  fi
done
exit $fail
