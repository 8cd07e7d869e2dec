#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The settings files as an ordinary player's game meets them: read-only, linked, planted, dangling,
# someone else's, in a read-only folder, a FIFO in place of a file, a data folder not made yet.
# Each case lays out a data folder, runs the real game headless to its Exit entry as a user who is
# not root, and checks what the folder holds afterwards and what was said on stderr.
set -u
bin=$(realpath "$1") src=$(realpath "$2")
fail=0
. "$(dirname "$0")/lib/common.sh"
# The player is an ordinary user that ./test makes (tools/test-user.sh); root lays out the cases.
needs privileges root setpriv user:oxtavel-player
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
  left=$(find "$tmp/case" -name '*.dat.*' ! -name 'record.dat.tmp')
  [ -z "$left" ] || { echo "  left behind: $left"; return 1; }
}

lay_empty() { :; }
check_empty() { say_fresh $files && [ ! -s "$err" ]; }

lay_readonly_file() { printf 1 >"$data/record.dat"; chmod 444 "$data/record.dat"; }
check_readonly_file() {
  [ "$(cat "$data/record.dat")" = 1 ] && others_fresh record.dat && said "record.dat not saved: it is read-only"
}

lay_symlink() { printf 1 >"$outside/mine.dat"; ln -s "$outside/mine.dat" "$data/record.dat"; }
check_symlink() {
  [ -L "$data/record.dat" ] && [ "$(cat "$outside/mine.dat")" = 00001 ] && others_fresh record.dat \
    && [ "$(ls "$outside")" = mine.dat ] && [ ! -s "$err" ]
}

lay_planted_tmp() { printf keep >"$outside/victim"; ln -s "$outside/victim" "$data/record.dat.tmp"; }
check_planted_tmp() {
  [ "$(cat "$outside/victim")" = keep ] && [ -L "$data/record.dat.tmp" ] && [ ! -L "$data/record.dat" ] \
    && say_fresh $files
}

lay_dangling() { ln -s "$outside/made.dat" "$data/record.dat"; }
check_dangling() {
  [ ! -e "$outside/made.dat" ] && [ -L "$data/record.dat" ] && others_fresh record.dat \
    && said "record.dat not saved: it is a link to a file that does not exist"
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
    && [ ! -e "$data/keys3.dat" ] && said "keys3.dat not saved: cannot make a file in"
}

lay_fifo() { mkfifo "$data/sound.dat"; }
check_fifo() {
  [ -p "$data/sound.dat" ] && others_fresh sound.dat && said "sound.dat not read (it is a FIFO" \
    && said "sound.dat not saved"
}

lay_missing_folder() { rmdir "$data"; data="$data/made/with/parents"; }
check_missing_folder() { say_fresh $files && [ "$(stat -c %u "$data")" = "$player_uid" ]; }

cases="empty readonly_file symlink planted_tmp dangling someone_elses readonly_folder fifo missing_folder"
for name in $cases; do
  if [ "$name" = someone_elses ] && [ "$(id -u)" != 0 ]; then echo "skip: $name needs root to set up"; continue; fi
  rm -rf "$tmp/case"
  mkdir -p "$tmp/case/data" "$tmp/case/outside"
  data="$tmp/case/data" outside="$tmp/case/outside" err="$tmp/case/err.txt"
  "lay_$name"
  [ "$(id -u)" = 0 ] && chown -R "$player_uid:$player_gid" "$tmp/case"
  declare -F "own_$name" >/dev/null && "own_$name"
  # A FIFO or anything else that could hold the game up must not: the run has a time limit.
  (cd "$tmp/case" && as_player timeout 60 "$tmp/oxtavel" --headless --data-dir "$data" --script "$tmp/exit.txt" \
     >/dev/null 2>"$err")
  code=$?
  chmod -R u+w "$tmp/case" 2>/dev/null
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
exit $fail
