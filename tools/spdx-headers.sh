#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
#
# Puts the copyright and licence header on every file of the project that can carry one, in that
# file's own comment syntax, and leaves files that have one alone (run it as often as you like).
# Files that cannot carry a header (generated pictures, sounds, music, expected replay results)
# are listed in .reuse/dep5 instead; the header goes after a "#!" line, an XML declaration or an
# HTML doctype, so nothing a program reads changes. Any other kind of file is named and the run
# fails: give it a style below, or a stanza in .reuse/dep5.
#   tools/spdx-headers.sh          every file git knows (tracked, and new files not ignored)
#   tools/spdx-headers.sh FILE...  only these
set -euo pipefail
cd "$(dirname "$0")/.."
holder="2026 The PocketOxtavel developers"
# Split so that licence scanners do not read these lines as this file's own header.
cr_tag="SPDX-FileCopyright""Text:" id_tag="SPDX-License-""Identifier:"

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files --cached --others --exclude-standard | sort -u)
fi

# The licence of a file: the AppStream metadata is CC0-1.0, everything else MIT.
licence() {
  case $1 in
    *.metainfo.xml|*.metainfo.xml.in) echo CC0-1.0 ;;
    *) echo MIT ;;
  esac
}

# The comment syntax of a file: "prefix|suffix", "dep5" for files listed there, or nothing.
style() {
  case $1 in
    assets/*.bmp|assets/*/*.wav|assets/*/*.tkm|assets/Web/*.png|*/.gitkeep|tests/replays/*.expected) echo dep5 ;;
    dist/web/LICENSE|*.webmanifest) echo dep5 ;;
    LICENSE|LICENSES/*|.reuse/dep5) echo dep5 ;;
    debian/changelog|debian/copyright|debian/source/format) echo dep5 ;;
    debian/control|debian/rules|debian/tests/control|debian/upstream/metadata|debian/README.source) echo '# |' ;;
    debian/source/lintian-overrides|debian/*.lintian-overrides) echo '# |' ;;
    *.cpp|*.h|*.js|*.c) echo '// |' ;;
    *.sh|*.py|*.cmake|*.cmake.in|CMakeLists.txt|.gitignore|*.desktop|*.desktop.in|tests/replays/*.txt) echo '# |' ;;
    dist/release-notes.txt|tests/unit/include_rules_pending.txt) echo '# |' ;;
    *.css) echo '/* | */' ;;
    *.md|*.html|*.xml|*.xml.in) echo '<!-- | -->' ;;
    *.6|*.6.in) echo '.\" |' ;;
    *)
      # Executables without an extension: shell scripts by their first line.
      if head -1 "$1" 2>/dev/null | grep -q '^#!.*\(sh\|bash\)'; then echo '# |'; fi ;;
  esac
}

missing=()
changed=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  s=$(style "$f")
  [ "$s" = dep5 ] && continue
  if [ -z "$s" ]; then missing+=("$f"); continue; fi
  head -15 "$f" | grep -q "$id_tag" && continue
  pre=${s%%|*} post=${s#*|}
  header="${pre}$cr_tag $holder${post}"$'\n'"${pre}$id_tag $(licence "$f")${post}"
  first=$(head -1 "$f")
  tmpf=$(mktemp)
  case $first in
    '#!'*|'<?xml'*|'<!DOCTYPE'*|'<!doctype'*)
      { printf '%s\n%s\n' "$first" "$header"; tail -n +2 "$f"; } >"$tmpf" ;;
    *) { printf '%s\n' "$header"; cat "$f"; } >"$tmpf" ;;
  esac
  # Same file, same mode: only the bytes change.
  cat "$tmpf" >"$f"
  rm -f "$tmpf"
  echo "header: $f"
  changed=$((changed + 1))
done
echo "spdx-headers: $changed file(s) given a header"
if [ ${#missing[@]} -gt 0 ]; then
  printf 'spdx-headers: no header style for %s: add one to tools/spdx-headers.sh or a stanza to .reuse/dep5\n' "${missing[@]}" >&2
  exit 1
fi
