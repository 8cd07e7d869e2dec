#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Builds libmodplug (the page's music) for WebAssembly from Debian's own source package, once
# for each recipe and toolchain, into a cache outside the checkout, and makes $1 a link to the
# cached prefix. The page is a device of its own and needs no other library.
# Needs emscripten (emcmake, emconfigure, emmake); sourced tools/deps.sh installs it.
set -euo pipefail
# emscripten's JavaScript optimizer (run when a configure check links at -Oz) finds its parser in
# Debian's node modules.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
recipe=$(grep -v '^[[:space:]]*#' "$0" | sha256sum | cut -d' ' -f1)

# The cache, ${XDG_CACHE_HOME:-~/.cache}/pocketoxtavel/web-libs/KEY: KEY is a digest of this
# script's commands (its comment lines left out, so a changed comment costs no rebuild) and of the
# first line of `emcc --version`. Every checkout and every later run reuses an entry while both
# stay the same. An entry is built under a temporary name beside it (by this script run again
# with WEB_LIBS_BUILD_INTO set) and renamed once complete, so a build that fails or is stopped is
# never used; runs at the same time wait for each other. The three entries used last are kept.
if [ -z "${WEB_LIBS_BUILD_INTO:-}" ]; then
  link=$(realpath -ms "${1:?usage: tools/web-libs.sh PREFIX-LINK}")
  case ${XDG_CACHE_HOME:-} in
    /*) cache=$XDG_CACHE_HOME ;;
    *) cache=${HOME:?web-libs: the cache needs HOME or XDG_CACHE_HOME}/.cache ;;
  esac
  cache=$cache/pocketoxtavel/web-libs
  toolchain=$(emcc --version | sed -n 1p)
  key=$(printf '%s\n%s\n' "$recipe" "$toolchain" | sha256sum | cut -c1-32)
  mkdir -p "$cache"
  exec 9>"$cache/.lock"
  flock 9
  if [ ! -f "$cache/$key/.built" ]; then
    # What a stopped build left: no other build runs while this one holds the lock.
    rm -rf "$cache"/*.tmp "$cache"/*.tmp.work
    WEB_LIBS_BUILD_INTO="$cache/$key.tmp" bash "$0"
    mv -T "$cache/$key.tmp" "$cache/$key"
  fi
  touch "$cache/$key"
  find "$cache" -mindepth 1 -maxdepth 1 -type d -regextype egrep -regex '.*/[0-9a-f]{32}' -printf '%T@ %f\n' \
    | sort -rn | tail -n +4 | while read -r _ old; do rm -rf "${cache:?}/$old"; done
  # A prefix built in place by an older version of this script is replaced by the link; any other
  # folder of that name is left alone.
  if [ -e "$link" ] && [ ! -L "$link" ]; then
    if [ -n "$(find "$link" -mindepth 1 -maxdepth 1 ! -name .built ! -name bin ! -name include \
                 ! -name lib ! -name share)" ]; then
      echo "web-libs: $1 holds more than libraries; move it away first" >&2; exit 1
    fi
    rm -rf "$link"
  fi
  mkdir -p "$(dirname "$link")"
  ln -sfn "$cache/$key" "$link"
  echo "web-libs: $1 is $cache/$key"
  exit 0
fi
prefix=$WEB_LIBS_BUILD_INTO
stamp="$prefix/.built"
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
