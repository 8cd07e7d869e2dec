#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Damaged files and missing devices: sounds, music and settings damaged in every way we can list,
# no audio device at all. The game must start, play, exit with code 0, write nothing outside its
# data folder, and leave valid settings behind.
set -u
bin=$(realpath "$1") src=$(realpath "$2")
. "$(dirname "$0")/lib/common.sh"
make_tmp
fail=0
script="$tmp/play.txt"
cat >"$script" <<'SCRIPT'
seed 1
tick 2
key DOWN
key UP
key START
tick
key START
tick 2
tap 16 244
tick
tap 16 62
tick 2
key B
tick
key LEFT
tick
key UP
key START
tick
SCRIPT

damage() {  # kind path real-file
  local kind=$1 path=$2 real=$3
  rm -rf "$path"
  case $kind in
    empty) : >"$path" ;;
    truncated) head -c 30 "$real" >"$path" ;;
    binary) head -c 4096 /dev/urandom >"$path" ;;
    huge) { head -c 40 "$real"; printf '\xf0\xff\xff\x7f'; head -c 100 /dev/urandom; } >"$path" ;;
    directory) mkdir -p "$path" ;;
    missing) ;;
  esac
}

run_game() {  # name dir [env...]
  local name=$1 dir=$2
  shift 2
  (cd "$tmp" && env "$@" "$dir/oxtavel" --headless --data-dir "$dir/data" --script "$script" >"$dir/out.txt" 2>"$dir/err.txt")
  local code=$?
  if [ $code = 0 ]; then echo "ok: $name"; else echo "FAIL: $name: exit $code"; tail -5 "$dir/err.txt"; fail=1; fi
}

for kind in empty truncated binary huge directory missing; do
  dir="$tmp/$kind"
  copy_game "$dir" bare && mkdir "$dir/data"
  for f in souspont sblam smenu sexpl smiss; do damage $kind "$dir/Sounds/$f.wav" "$src/assets/Sounds/$f.wav"; done
  damage $kind "$dir/Musics/mainmenu.tkm" "$src/assets/Musics/mainmenu.tkm"
  before=$(cd "$dir" && find . -path ./data -prune -o -print | sort)
  run_game "sounds and music $kind" "$dir" SDL_AUDIODRIVER=dummy
  after=$(cd "$dir" && find . -path ./data -prune -o -print | grep -v '^./out.txt$\|^./err.txt$' | sort)
  [ "$before" = "$after" ] || { echo "FAIL: $kind: files written beside the game"; diff <(echo "$before") <(echo "$after"); fail=1; }
done

# Damaged settings files: garbage in, valid digits out.
dir="$tmp/settings"
copy_game "$dir" && mkdir "$dir/data"
printf 'abc\n' >"$dir/data/record.dat"
head -c 500 /dev/urandom >"$dir/data/sound.dat"
printf '99999999999999999999999' >"$dir/data/career.dat"
printf '\n\n\n' >"$dir/data/keys.dat"
printf '%s' '-5' >"$dir/data/keys2.dat"
mkdir "$dir/data/keys3.dat"
run_game "damaged settings" "$dir" SDL_AUDIODRIVER=dummy
for f in record.dat sound.dat career.dat keys.dat keys2.dat; do
  grep -qE '^[0-9]+$' "$dir/data/$f" && echo "ok: $f rewritten as digits" || { echo "FAIL: $f: $(head -c 40 "$dir/data/$f" | od -c | head -2)"; fail=1; }
done
[ -d "$dir/data/keys3.dat" ] && echo "ok: a folder in place of keys3.dat is left alone" || { echo "FAIL: keys3.dat"; fail=1; }

# No audio device at all: silence, and the game plays on.
dir="$tmp/nosound"
copy_game "$dir" && mkdir "$dir/data"
run_game "no audio device" "$dir" SDL_AUDIODRIVER=no-such-driver
exit $fail
