#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Lighthouse 12.2.3 (its mobile profile: a phone's screen, 4x slower CPU, a throttled network
# simulated) on the assembled site, five runs on Debian's Chromium; prints every run's category
# scores and the median, with the median run's main metrics.
# Usage: bench/lighthouse.sh [RUNS]   (after ./web --build-only)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
version=12.2.3
dir=build-web/lighthouse
if [ "$(cat "$dir/.version" 2>/dev/null)" != "$version" ]; then
  mkdir -p "$dir"
  npm install --prefix "$dir" --no-audit --no-fund --no-save --silent -E "lighthouse@$version"
  echo "$version" >"$dir/.version"
fi
. tests/e2e/lib/common.sh
make_tmp
serve_web_site build-web/site
for i in $(seq "$runs"); do
  CHROME_PATH=/usr/bin/chromium "$dir/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" \
    --quiet --output=json --output-path="$tmp/run$i.json" \
    --chrome-flags="--headless=new --no-sandbox --disable-gpu" >/dev/null 2>"$tmp/run$i.log" ||
    { echo "lighthouse run $i failed"; tail -20 "$tmp/run$i.log"; exit 1; }
done
node - "$tmp" "$runs" <<'JS'
const fs = require('fs');
const [dir, runs] = process.argv.slice(2);
const reports = [];
for (let i = 1; i <= Number(runs); ++i) reports.push(JSON.parse(fs.readFileSync(`${dir}/run${i}.json`, 'utf8')));
const score = (r, c) => Math.round(r.categories[c].score * 100);
const cats = ['performance', 'accessibility', 'best-practices', 'seo'];
reports.forEach((r, i) => console.log(`run ${i + 1}: ` + cats.map((c) => `${c} ${score(r, c)}`).join(', ')));
const sorted = [...reports].sort((a, b) => score(a, 'performance') - score(b, 'performance'));
const mid = sorted[sorted.length >> 1];
console.log('median: ' + cats.map((c) => `${c} ${[...reports.map((r) => score(r, c))].sort((a, b) => a - b)[reports.length >> 1]}`).join(', '));
const a = mid.audits;
for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index', 'interactive']) {
  if (a[id]) console.log(`  ${a[id].title}: ${a[id].displayValue}`);
}
console.log(`  Lighthouse ${mid.lighthouseVersion}, ${mid.environment.hostUserAgent}`);
for (const c of cats.slice(1)) {
  const failing = mid.categories[c].auditRefs.filter((ref) => a[ref.id].score !== null && a[ref.id].score < 1 && ref.weight > 0);
  for (const ref of failing) console.log(`  ${c}: not passed: ${a[ref.id].title}`);
}
JS
