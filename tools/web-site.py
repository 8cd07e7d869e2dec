#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
"""Assembles the deployable web page from the browser build.

Usage: web-site.py --build DIR --page DIR --icons DIR --out DIR --zip FILE --version X.Y.Z [--forbid PATH]...

Takes oxtavel.js and .wasm from the build folder and the page's own files from the page
folder (dist/web, with the icons from assets/Web), and writes into OUT (emptied first) only what
a browser fetches:

  index.html and sw.js         under their own names (a browser asks for them by name)
  NAME.HASH.EXT                every other file, named by its content, so that a file once
                               fetched never changes under its name and can be kept for good
  LICENSE                      the notice of the game and of the code it holds
  FILE.gz, FILE.br             compressed copies of every text and binary file that shrinks

then FILE, a zip of OUT with index.html at its root. The page's CSS and start-up script go into
index.html itself, so the first paint needs no second round trip. The assembly fails if any
file holds a --forbid path (the build machine's folders), and so does a missing reference.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import zipfile

COMPRESSED_KINDS = ('.html', '.js', '.wasm', '.data', '.webmanifest', '.css', '.txt')


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def versioned(name, data):
    stem, ext = os.path.splitext(name)
    return f'{stem}.{digest(data)}{ext}'


def replace_once(text, old, new, where):
    if text.count(old) != 1:
        sys.exit(f'web-site: expected {old!r} once in {where}, found it {text.count(old)} times')
    return text.replace(old, new)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--build', required=True)
    ap.add_argument('--page', required=True)
    ap.add_argument('--icons', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--zip', required=True)
    ap.add_argument('--version', required=True)
    ap.add_argument('--forbid', action='append', default=[])
    a = ap.parse_args()
    icons_dir = a.icons

    def read(folder, name):
        with open(os.path.join(folder, name), 'rb') as f:
            return f.read()

    files = {}  # name in the site -> bytes
    names = {}  # plain name -> name in the site

    def add(plain, data, keep_name=False):
        name = plain if keep_name else versioned(plain, data)
        files[name] = data
        names[plain] = name
        return name

    # The game: its code (which carries the sounds and music) first, then the script that names it.
    wasm = read(a.build, 'oxtavel.wasm')
    add('oxtavel.wasm', wasm)
    js = read(a.build, 'oxtavel.js').decode('utf-8')
    js = replace_once(js, '"oxtavel.wasm"', json.dumps(names['oxtavel.wasm']), 'oxtavel.js')
    add('oxtavel.js', js.encode('utf-8'))

    # The icons, and the manifest that names them.
    icons = sorted(f for f in os.listdir(icons_dir) if f.endswith('.png'))
    for icon in icons:
        add(icon, read(icons_dir, icon))
    manifest = json.loads(read(a.page, 'manifest.webmanifest'))
    for icon in manifest['icons']:
        if icon['src'] not in names:
            sys.exit(f'web-site: the manifest names {icon["src"]}, which is not in {icons_dir}')
        icon['src'] = names[icon['src']]
    add('manifest.webmanifest', (json.dumps(manifest, indent=1, ensure_ascii=False) + '\n').encode('utf-8'))

    # The page: every file it names by its site name; the code's size on its preload
    # link for the progress bar; its style sheet and start-up script inline.
    html = read(a.page, 'index.html').decode('utf-8')
    inline = ('loading.css', 'loading.js')

    def rename(m):
        ref = m.group(2)
        if ref in inline:
            return m.group(0)
        if ref not in names:
            sys.exit(f'web-site: index.html names {ref}, which the site does not have')
        return f'{m.group(1)}="{names[ref]}"'
    html = re.sub(r'\b(href|src)="(?!data:|https?:|#)([^"]+)"', rename, html)
    for plain, size in (('oxtavel.wasm', len(wasm)),):
        html = replace_once(html, f'<link rel="preload" href="{names[plain]}"',
                            f'<link rel="preload" href="{names[plain]}" data-size="{size}"', 'index.html')
    css = read(a.page, 'loading.css').decode('utf-8')
    html = replace_once(html, '<link rel="stylesheet" href="loading.css">', f'<style>\n{css}</style>', 'index.html')
    loader = read(a.page, 'loading.js').decode('utf-8')
    loader = replace_once(loader, "var SERVICE_WORKER = '';", "var SERVICE_WORKER = 'sw.js';", 'loading.js')
    html = replace_once(html, '<script src="loading.js"></script>', f'<script>\n{loader}</script>', 'index.html')
    add('index.html', html.encode('utf-8'), keep_name=True)
    add('LICENSE', read(a.page, 'LICENSE'), keep_name=True)

    # The offline worker: this version's files (the page as "./"), and a version that changes
    # with any of them, so that browsers fetch the new worker and with it the new files.
    cached = ['./'] + sorted(n for n in files if n not in ('index.html', 'LICENSE'))
    everything = hashlib.sha256()
    for n in sorted(files):
        everything.update(n.encode() + b'\0' + files[n])
    version = f'{a.version}-{everything.hexdigest()[:12]}'
    # The page names the version it is (its About box, the offer of a newer one): the same name as
    # its worker's, made from the page before the name was written into it.
    files['index.html'] = replace_once(files['index.html'].decode('utf-8'), '<meta name="oxtavel-version" content="">',
                                       f'<meta name="oxtavel-version" content="{version}">', 'index.html').encode('utf-8')
    worker = read(a.page, 'sw.js').decode('utf-8')
    worker = replace_once(worker, "const VERSION = '';", f"const VERSION = '{version}';", 'sw.js')
    worker = replace_once(worker, 'const FILES = [];', f'const FILES = {json.dumps(cached)};', 'sw.js')
    add('sw.js', worker.encode('utf-8'), keep_name=True)

    for name, content in files.items():
        for path in a.forbid:
            path = os.path.realpath(path)
            if path and path.encode() in content:
                sys.exit(f'web-site: {name} holds the build machine path {path}')

    # Written afresh: nothing of an earlier build stays.
    if os.path.isdir(a.out):
        shutil.rmtree(a.out)
    os.makedirs(a.out)
    brotli = shutil.which('brotli')
    for name, content in sorted(files.items()):
        path = os.path.join(a.out, name)
        with open(path, 'wb') as f:
            f.write(content)
        if not name.endswith(COMPRESSED_KINDS) and name != 'LICENSE':
            continue
        gz = gzip.compress(content, compresslevel=9, mtime=0)
        if len(gz) < len(content):
            with open(path + '.gz', 'wb') as f:
                f.write(gz)
        if brotli:
            subprocess.run([brotli, '-q', '11', '-f', '-o', path + '.br', path], check=True)
            if os.path.getsize(path + '.br') >= len(content):
                os.remove(path + '.br')

    # The zip: the folder as it is, index.html at its root, the same bytes from the same input.
    os.makedirs(os.path.dirname(os.path.abspath(a.zip)), exist_ok=True)
    tmp = a.zip + '.tmp'
    with zipfile.ZipFile(tmp, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name in sorted(os.listdir(a.out)):
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(os.path.join(a.out, name), 'rb') as f:
                z.writestr(info, f.read())
    os.replace(tmp, a.zip)
    sent = sum(os.path.getsize(os.path.join(a.out, n)) for n in os.listdir(a.out))
    print(f'web-site: {len(files)} files in {a.out} ({sent} bytes with the compressed copies), {a.zip}')


if __name__ == '__main__':
    main()
