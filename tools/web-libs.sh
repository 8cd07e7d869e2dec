#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Builds libmodplug (the page's music) for WebAssembly from Debian's own source package, once,
# into the prefix given as $1. The page is a device of its own and needs no other library. The stamp file holds a digest of this script's commands (its
# comment lines left out, so a changed comment costs no rebuild): the libraries are reused while
# it matches, and built anew when the recipe below changes.
# Needs emscripten (emcmake, emconfigure, emmake); sourced tools/deps.sh installs it.
set -euo pipefail
# emscripten's JavaScript optimizer (run when a configure check links at -Oz) finds its parser in
# Debian's node modules.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
prefix=$(realpath -m "$1")
stamp="$prefix/.built"
recipe=$(grep -v '^[[:space:]]*#' "$0" | sha256sum | cut -d' ' -f1)
[ "$(cat "$stamp" 2>/dev/null)" = "$recipe" ] && exit 0

work="$prefix.work"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources" "$work/src"

# A private source list made from the system's own entries (deb -> deb-src), so that the
# system's apt configuration stays untouched and no mirror is named here.
found=0
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -e 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources/$(basename "$f")"
  found=1
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n -e 's/^deb \(.*\)/deb-src \1/p' "$f" >"$work/apt/sources/$(basename "$f")"
  found=1
done
[ "$found" = 1 ] || { echo "web-libs: no apt source entries found under /etc/apt" >&2; exit 1; }

apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources"
          -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
          -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o Debug::NoLocking=1
          -o APT::Sandbox::User=root)
echo "web-libs: fetching the source packages"
apt-get "${apt_opts[@]}" -qq update
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source libmodplug >/dev/null)

src_of() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1; }
modplug_src=$(src_of libmodplug)
[ -n "$modplug_src" ] || { echo "web-libs: the source package did not unpack" >&2; exit 1; }
jobs=${WEB_JOBS:-2}
# Small code for the page: -Oz, and no path of this machine in the objects (__FILE__ and the like).
small="-Oz -DNDEBUG -ffile-prefix-map=$work/src=."

# The game plays 31-sample modules only: the other trackers' and sequencers' loaders and the
# module writers stay out (playback itself is the same code either way).
modplug_flags="$small -DMODPLUG_BASIC_SUPPORT -DMODPLUG_NO_FILESAVE"
echo "web-libs: building libmodplug"
(cd "$modplug_src" && emconfigure ./configure --host=i686-pc-linux-gnu --build=x86_64-pc-linux-gnu \
   --prefix="$prefix" --disable-shared --enable-static \
   CFLAGS="$modplug_flags" CXXFLAGS="$modplug_flags" &&
 emmake make -j"$jobs" && emmake make install) >"$work/modplug.log" 2>&1

for lib in libmodplug.a; do
  [ -f "$prefix/lib/$lib" ] || { echo "web-libs: $lib missing after the build (logs in $work)" >&2; exit 1; }
done
rm -rf "$work"
echo "$recipe" >"$stamp"
echo "web-libs: done, in $prefix"
