#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Every file of the source names its copyright and licence (an SPDX header, or .reuse/dep5), and
# every licence named has its text in LICENSES/: `reuse lint` finds the project compliant. It
# lints a copy of the source's own files, so build folders inside a checkout or an unpacked
# tarball do not count: in a git checkout what git tracks or would add, elsewhere every file
# outside the build folders.
set -u
src=$2 build=$3
. "$(dirname "$0")/lib/common.sh"
needs headless reuse tar
make_tmp
mkdir "$tmp/tree"
build=$(realpath "$build")
if command -v git >/dev/null && git -C "$src" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$src" && git ls-files --cached --others --exclude-standard -z) >"$tmp/files"
else
  (cd "$src" && find . -path ./.git -prune -o -path './build*' -prune -o -type f -print0) >"$tmp/files"
fi
(cd "$src" && tar --null -T "$tmp/files" --ignore-failed-read -cf - 2>/dev/null) | tar -C "$tmp/tree" -xf -
# A build folder inside the source that is not named build* is left out as well.
case $build/ in "$(realpath "$src")"/*) rm -rf "$tmp/tree/${build#"$(realpath "$src")"/}" ;; esac
(cd "$tmp/tree" && reuse lint) >"$tmp/lint.txt" 2>&1
code=$?
if [ $code = 0 ]; then
  tail -1 "$tmp/lint.txt"; echo "licence test passed"
else
  cat "$tmp/lint.txt"; echo "FAIL: reuse lint"; exit 1
fi
