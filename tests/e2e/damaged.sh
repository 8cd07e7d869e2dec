#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Damaged settings files and no audio device at all (damaged sounds and music are hostile_audio.sh's
# table). The game must start, play, exit with code 0 and leave valid settings behind.
set -u
bin=$(realpath "$1") src=$(realpath "$2")
. "$(dirname "$0")/lib/common.sh"
make_tmp
fail=0
script="$tmp/play.txt"
write_play_script "$script"

played() {  # what dir [VAR=value...]
  local what=$1
  shift
  play_copy "$@"
  local code=$?
  if [ $code = 0 ]; then echo "ok: $what"; else echo "FAIL: $what: exit $code"; tail -5 "$1/err.txt"; fail=1; fi
}

# Damaged settings files: garbage in, valid digits out.
dir="$tmp/settings"
copy_game "$dir" && mkdir "$dir/data"
printf 'abc\n' >"$dir/data/record.dat"
head -c 500 /dev/urandom >"$dir/data/sound.dat"
printf '99999999999999999999999' >"$dir/data/career.dat"
printf '\n\n\n' >"$dir/data/keys.dat"
printf '%s' '-5' >"$dir/data/keys2.dat"
mkdir "$dir/data/keys3.dat"
played "damaged settings" "$dir" SDL_AUDIODRIVER=dummy
for f in record.dat sound.dat career.dat keys.dat keys2.dat; do
  grep -qE '^[0-9]+$' "$dir/data/$f" && echo "ok: $f rewritten as digits" || { echo "FAIL: $f: $(head -c 40 "$dir/data/$f" | od -c | head -2)"; fail=1; }
done
[ -d "$dir/data/keys3.dat" ] && echo "ok: a folder in place of keys3.dat is left alone" || { echo "FAIL: keys3.dat"; fail=1; }

# No audio device at all: silence, and the game plays on.
dir="$tmp/nosound"
copy_game "$dir" && mkdir "$dir/data"
played "no audio device" "$dir" SDL_AUDIODRIVER=no-such-driver
exit $fail
