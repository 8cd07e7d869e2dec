#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Installs into a temporary prefix, validates the desktop files, and runs the installed game
# headless from another folder: data from the installed tree, settings in the user's data folder.
set -u
bin=$1 src=$2 build=$3
. "$(dirname "$0")/lib/common.sh"
needs install cmake desktop-file-validate appstreamcli man
make_tmp
fail=0
# An install from a build that lacks a built file stops before it copies anything.
icon="$build/icons/48.png"
mv "$icon" "$tmp/48.png" || exit 1
cmake --install "$build" --prefix "$tmp/half" >"$tmp/half.log" 2>&1
code=$?
mv "$tmp/48.png" "$icon"
# (CMake wraps its message: the words are looked for across lines.)
if [ $code != 0 ] && [ -z "$(find "$tmp/half" -type f 2>/dev/null)" ] \
   && tr -s '\n ' '  ' <"$tmp/half.log" | grep -q "48.png is not built"; then
  echo "ok: a build without its icons installs nothing"
else
  echo "FAIL: install from a build without its icons: exit $code"; cat "$tmp/half.log"; find "$tmp/half" -type f | head; fail=1
fi
cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
app=org.pocketoxtavel.PocketOxtavel
for f in bin/oxtavel share/games/oxtavel/Sounds/smenu.wav share/games/oxtavel/Musics/mainmenu.tkm \
         share/applications/$app.desktop share/metainfo/$app.metainfo.xml share/man/man6/oxtavel.6 \
         share/icons/hicolor/16x16/apps/$app.png share/icons/hicolor/512x512/apps/$app.png \
         share/icons/hicolor/scalable/apps/$app.svg share/doc/PocketOxtavel/LICENSE; do
  [ -e "$tmp/prefix/$f" ] && echo "ok: installed $f" || { echo "FAIL: missing $f"; fail=1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/prefix/share/applications/$app.desktop" && echo "ok: desktop entry" || fail=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$tmp/prefix/share/metainfo/$app.metainfo.xml" && echo "ok: metainfo" || fail=1
fi
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$tmp/prefix/share/man/man6/oxtavel.6" 2>/dev/null | grep -q -- "--data-dir" \
    && echo "ok: man page" || { echo "FAIL: man page does not render the options"; fail=1; }
  # Found by the package's name as well.
  MANWIDTH=80 man -M "$tmp/prefix/share/man" 6 pocketoxtavel 2>/dev/null | grep -q -- "--data-dir" \
    && echo "ok: man pocketoxtavel" || { echo "FAIL: man pocketoxtavel does not find the page"; fail=1; }
fi
# One version everywhere: the project's, as CMake wrote it into the build folder.
. "$build/release.env"
[ "$("$tmp/prefix/bin/oxtavel" --version)" = "oxtavel $OXTAVEL_VERSION" ] && echo "ok: --version" \
  || { echo "FAIL: --version prints $("$tmp/prefix/bin/oxtavel" --version), not $OXTAVEL_VERSION"; fail=1; }
grep -q "^\.TH OXTAVEL 6 \".*\" \"PocketOxtavel $OXTAVEL_VERSION\"" "$tmp/prefix/share/man/man6/oxtavel.6" \
  && echo "ok: man page version" || { echo "FAIL: man page version"; fail=1; }
grep -q "<release version=\"$OXTAVEL_VERSION\" date=\"$OXTAVEL_RELEASE_DATE\">" "$tmp/prefix/share/metainfo/$app.metainfo.xml" \
  && echo "ok: AppStream release entry" || { echo "FAIL: AppStream release entry"; fail=1; }
mkdir -p "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
printf 'tick 3\nstate\nkey DOWN\nkey DOWN\nkey DOWN\nkey START\ntick 2\n' >script.txt
HOME="$tmp/home" XDG_DATA_HOME= "$tmp/prefix/bin/oxtavel" --headless --script script.txt >out.txt 2>err.txt
code=$?
[ $code = 0 ] && echo "ok: installed game ran" || { echo "FAIL: exit $code"; cat err.txt; fail=1; }
grep -q '"inMenu":1' out.txt && echo "ok: state from installed game" || { echo "FAIL: no state"; fail=1; }
[ ! -e "$tmp/home/.local/share/oxtavel/sound.dat" ] && echo "ok: a replay leaves the player's settings alone" \
  || { echo "FAIL: the replay wrote into the user's data folder"; fail=1; }
# Plays the installed game live (no window: SDL's dummy video) from the current folder, with the
# environment given, and ends it by SIGTERM, which saves. The recording's head shows that the game
# has read its settings and runs its loop. Fails the test if it does not end.
play_live() {
  rm -f live.txt
  env "$@" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$tmp/prefix/bin/oxtavel" --record live.txt >live.out 2>&1 &
  local live=$!
  for _ in $(seq 200); do grep -q '^settings' live.txt 2>/dev/null && break; sleep 0.1; done
  kill -TERM $live
  for _ in $(seq 200); do kill -0 $live 2>/dev/null || break; sleep 0.1; done
  kill -9 $live 2>/dev/null && { echo "FAIL: the live game did not end on SIGTERM"; fail=1; }
  rm -f live.txt
}
# A session played live keeps its settings in the user's data folder.
play_live HOME="$tmp/home" XDG_DATA_HOME=
for f in record.dat sound.dat career.dat keys.dat keys2.dat keys3.dat; do
  [ -f "$tmp/home/.local/share/oxtavel/$f" ] && echo "ok: $f in the user's data folder" \
    || { echo "FAIL: $f not in ~/.local/share/oxtavel"; cat live.out; fail=1; }
done
# Without HOME, and with a relative XDG_DATA_HOME, nothing is written under the current folder.
mkdir -p "$tmp/nohome"
for xdg in unset relative; do
  cd "$tmp/nohome"
  if [ $xdg = unset ]; then play_live -u HOME -u XDG_DATA_HOME; else play_live -u HOME XDG_DATA_HOME=rel; fi
  rm -f live.out
  cd "$tmp/elsewhere"
  [ -z "$(ls -A "$tmp/nohome")" ] && echo "ok: no HOME, XDG_DATA_HOME $xdg: nothing written here" \
    || { echo "FAIL: no HOME, XDG_DATA_HOME $xdg"; ls -AR "$tmp/nohome"; fail=1; }
done
[ -z "$(ls "$tmp/prefix/bin" | grep -v '^oxtavel$')" ] && echo "ok: nothing written beside the executable" \
  || { echo "FAIL: files beside the installed executable"; ls "$tmp/prefix/bin"; fail=1; }
exit $fail
