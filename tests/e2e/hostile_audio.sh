#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Sounds and music damaged, or replaced the way an adversary would: devices, FIFOs, links, huge,
# truncated and random files, other audio formats, malformed WAV and module headers. Each form
# goes in place of all five effects and of the music at once; the game runs menus, a game and Exit
# under a short time limit and must exit 0 with the same state lines as with the real files, write
# nothing beside itself, and (where the form is sure to be damage) name each file on stderr.
set -u
bin=$(realpath "$1") src=$(realpath "$2")
. "$(dirname "$0")/lib/common.sh"
make_tmp
chmod 755 "$tmp"
fail=0
limit=${LIMIT:-10}  # seconds per run; the real files take about one on a loaded machine with sanitizers
sounds="souspont sblam smenu sexpl smiss"
realwav="$src/assets/Sounds/sblam.wav" realmod="$src/assets/Musics/mainmenu.tkm"
script="$tmp/play.txt"
write_play_script "$script"

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

# A WAV: fields of its format chunk, then how many sample bytes it holds and how many its data
# chunk claims. wav TAG CHANNELS RATE BITS FMT_LENGTH HELD CLAIMED
wav() {
  local tag=$1 ch=$2 rate=$3 bits=$4 fmtlen=$5 held=$6 claimed=$7
  local align=$((ch * bits / 8))
  local pad=$((fmtlen > 16 && fmtlen < 64 ? fmtlen - 16 : 0))  # a huge format chunk only claims
  printf 'RIFF'; le32 $((36 + pad + held)); printf 'WAVEfmt '; le32 "$fmtlen"
  le16 "$tag"; le16 "$ch"; le32 "$rate"; le32 $((rate * align)); le16 "$align"; le16 "$bits"
  head -c "$pad" /dev/zero
  printf 'data'; le32 "$claimed"; head -c "$held" /dev/urandom
}

# Flips one bit in each of 12 bytes spread over the file, the same ones on every run.
bitflip() {
  local path=$1 size i at byte
  size=$(stat -c %s "$path")
  RANDOM=7
  for i in $(seq 12); do
    at=$(((RANDOM * 32768 + RANDOM) % size))
    byte=$(od -An -tu1 -j "$at" -N1 "$path" | tr -d ' ')
    printf "\\x$(printf %02x $((byte ^ (1 << (i % 8)))))" | dd of="$path" bs=1 seek="$at" conv=notrunc status=none
  done
}

# Puts the damaged form in place of the file at path; real is the game's own file of that kind.
damage() {  # form path real
  local form=$1 path=$2 real=$3
  case $form in
    empty) : >"$path" ;;
    truncated) head -c $(($(stat -c %s "$real") / 2)) "$real" >"$path" ;;
    truncated-header) head -c 30 "$real" >"$path" ;;
    claims-huge) { head -c 40 "$real"; printf '\xf0\xff\xff\x7f'; head -c 100 /dev/urandom; } >"$path" ;;
    random) head -c 4096 /dev/urandom >"$path" ;;
    bitflipped) cp "$real" "$path" && bitflip "$path" ;;
    missing) ;;
    unreadable) cp "$real" "$path" && chmod 000 "$path" ;;
    directory) mkdir "$path" ;;
    fifo) mkfifo "$path" ;;
    huge) truncate -s 200M "$path" ;;
    dev-zero) ln -s /dev/zero "$path" ;;
    dev-urandom) ln -s /dev/urandom "$path" ;;
    link-to-fifo) mkfifo "$path.target" && ln -s "$path.target" "$path" ;;
    module-signature) { head -c 1080 /dev/urandom; printf 'M.K.'; head -c 60000 /dev/urandom; } >"$path" ;;
    module-huge-samples) { head -c 1084 "$realmod"; } >"$path" ;;  # header only: samples beyond the end
    module-for-sound) cp "$realmod" "$path" ;;
    wav-for-music) cp "$realwav" "$path" ;;
    midi) printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\14\0\220\74\100\140\200\74\0\0\377\57\0' >"$path" ;;
    ogg) { printf 'OggS\0\2'; head -c 4000 /dev/urandom; } >"$path" ;;
    flac) { printf 'fLaC\0\0\0\42'; head -c 4000 /dev/urandom; } >"$path" ;;
    mp3) { printf 'ID3\3\0\0\0\0\0\0\377\373\220\144'; head -c 4000 /dev/urandom; } >"$path" ;;
    wav-0-channels) wav 1 0 22050 16 16 2000 2000 >"$path" ;;
    wav-9-channels) wav 1 9 22050 16 16 2000 2000 >"$path" ;;
    wav-data-beyond-file) wav 1 1 22050 16 16 2000 2000000000 >"$path" ;;
    wav-12-bits) wav 1 1 22050 12 16 2000 2000 >"$path" ;;
    wav-rate-0) wav 1 1 0 16 16 2000 2000 >"$path" ;;
    wav-rate-1mhz) wav 1 1 1000000 16 16 2000 2000 >"$path" ;;
    wav-float) wav 3 1 22050 16 16 2000 2000 >"$path" ;;
    wav-format-chunk-short) wav 1 1 22050 16 8 2000 2000 >"$path" ;;
    wav-format-chunk-huge) wav 1 1 22050 16 4000000000 2000 2000 >"$path" ;;
    wav-no-samples) wav 1 1 22050 16 16 0 0 >"$path" ;;
    wav-no-data) { wav 1 1 22050 16 16 0 0 | head -c 4; le32 28; wav 1 1 22050 16 16 0 0 | head -c 36 | tail -c +9; } >"$path" ;;
    wav-riff-beyond-file) { wav 1 1 22050 16 16 2000 2000 | head -c 4; le32 2000000000; wav 1 1 22050 16 16 2000 2000 | tail -c +9; } >"$path" ;;
    *) echo "unknown form $form"; exit 2 ;;
  esac
}

# The real files first: what every damaged run must print, and no complaint at all.
ref="$tmp/real"
copy_game "$ref" && mkdir "$ref/data"
play_copy "$ref" SDL_AUDIODRIVER=dummy
code=$?
if [ $code != 0 ] || [ "$(grep -c '^{' "$ref/out.txt")" != 4 ] || [ -s "$ref/err.txt" ]; then
  echo "FAIL: the real files: exit $code"; cat "$ref/err.txt"; exit 1
fi

# Form, and whether every file is sure to be refused ("named") or may play ("may-play").
cases="
empty named
truncated named
truncated-header named
claims-huge named
random named
bitflipped may-play
missing named
unreadable named
directory named
fifo named
link-to-fifo named
huge named
dev-zero named
dev-urandom named
module-signature named
module-huge-samples named
module-for-sound named
wav-for-music named
midi named
ogg named
flac named
mp3 named
wav-0-channels named
wav-9-channels named
wav-data-beyond-file named
wav-12-bits named
wav-rate-0 named
wav-rate-1mhz named
wav-float named
wav-format-chunk-short named
wav-format-chunk-huge named
wav-no-samples named
wav-no-data named
wav-riff-beyond-file named
"

while read -r form expect; do
  [ -z "$form" ] && continue
  dir="$tmp/$form"
  copy_game "$dir" bare && mkdir "$dir/data"
  for f in $sounds; do
    real="$src/assets/Sounds/$f.wav"
    case $form in module-for-sound) damage "$form" "$dir/Sounds/$f.wav" "$real" ;;
      wav-for-music) cp "$real" "$dir/Sounds/" ;;
      *) damage "$form" "$dir/Sounds/$f.wav" "$real" ;; esac
  done
  case $form in module-for-sound) cp "$realmod" "$dir/Musics/" ;;
    *) damage "$form" "$dir/Musics/mainmenu.tkm" "$realmod" ;; esac
  as_user=""
  if [ "$form" = unreadable ] && [ "$(id -u)" = 0 ]; then
    # Root reads anything: run this one as nobody, who owns the game's folders but not the files.
    as_user=$(id -u nobody 2>/dev/null) || { echo "skip: unreadable (no user nobody)"; continue; }
    chown -R "$as_user" "$dir/data" "$dir/Sounds" "$dir/Musics"
    chown root "$dir"/Sounds/*.wav "$dir/Musics/mainmenu.tkm"
  fi
  beside=$(cd "$dir" && find . -path ./data -prune -o -print | sort)
  start=$(date +%s%N)
  play_copy "$dir" SDL_AUDIODRIVER=dummy
  code=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  problems=""
  [ $code = 0 ] || problems+=" exit $code$([ $code = 124 ] && echo ' (timed out)');"
  cmp -s "$ref/out.txt" "$dir/out.txt" || problems+=" state lines differ from the real files;"
  grep -q 'ERROR: \|runtime error' "$dir/err.txt" && problems+=" sanitizer report;"
  [ "$beside" = "$(cd "$dir" && find . -path ./data -prune -o -print | grep -v '^./out.txt$\|^./err.txt$' | sort)" ] \
    || problems+=" files written beside the game;"
  if [ "$expect" = named ]; then
    files=""
    [ "$form" = module-for-sound ] || files="Musics/mainmenu.tkm"
    [ "$form" = wav-for-music ] || for f in $sounds; do files+=" Sounds/$f.wav"; done
    for f in $files; do
      n=$(grep -c "^oxtavel: .*/$f: .*; playing without it$" "$dir/err.txt")
      [ "$n" = 1 ] || problems+=" $n lines naming $f;"
    done
  fi
  lines=$(wc -l <"$dir/err.txt")
  [ "$lines" -le 6 ] || problems+=" $lines lines on stderr;"
  if [ -z "$problems" ]; then
    echo "ok: $form (${ms} ms)"
    sed -n 's#^oxtavel: .*/\(smenu.wav\|mainmenu.tkm\): \(.*\); playing without it$#    \1: \2#p' "$dir/err.txt"
  else
    echo "FAIL: $form:$problems"; head -c 2000 "$dir/err.txt"; fail=1
  fi
done <<<"$cases"
exit $fail
