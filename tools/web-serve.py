#!/usr/bin/env python3
"""Serves the assembled web page (build-web/site) for trying it locally or from a phone.

Usage: web-serve.py SITE [--bind ADDR] [--port N]

Only the files directly in SITE are served, each with its type; "/" is index.html. Anything else
(a folder, a path with a slash in it, a hidden file, a compressed copy asked for by name) is 404.
A file with a compressed copy beside it (FILE.br, FILE.gz) is sent compressed to a browser that
accepts it. Versioned files (NAME.HASH.EXT) may be kept for good; index.html, the offline worker
and the licence notice are revalidated on every use (ETag). Port 0 picks a free port; the address
is printed once the server listens.
"""
import argparse
import email.utils
import hashlib
import http.server
import os
import re
import socket
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
}
VERSIONED = re.compile(r'^[A-Za-z0-9_-]+\.[0-9a-f]{12}\.[a-z]+$')


def content_type(name):
    if name == 'LICENSE':
        return 'text/plain; charset=utf-8'
    return TYPES.get(os.path.splitext(name)[1])


class Handler(http.server.BaseHTTPRequestHandler):
    site = '.'
    server_version = 'oxtavel-web'
    sys_version = ''
    protocol_version = 'HTTP/1.1'

    def log_message(self, fmt, *args):
        sys.stderr.write('%s "%s"\n' % (self.address_string(), fmt % args))

    def not_found(self):
        body = b'Not found\n'
        self.send_response(404)
        self.send_header('Content-Type', 'text/plain; charset=utf-8')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        if self.command != 'HEAD':
            self.wfile.write(body)

    def pick(self):
        """The file asked for, or None when it is not one the site serves."""
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        if not path.startswith('/'):
            return None
        name = path[1:] or 'index.html'
        if '/' in name or '\\' in name or name.startswith('.') or '%' in name:
            return None
        if name.endswith(('.gz', '.br')) or content_type(name) is None:
            return None
        full = os.path.join(self.site, name)
        return name if os.path.isfile(full) else None

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        name = self.pick()
        if name is None:
            return self.not_found()
        full = os.path.join(self.site, name)
        accepted = {p.split(';')[0].strip() for p in self.headers.get('Accept-Encoding', '').split(',')}
        encoding = None
        for enc, ext in (('br', '.br'), ('gzip', '.gz')):
            if enc in accepted and os.path.isfile(full + ext):
                encoding, full = enc, full + ext
                break
        with open(full, 'rb') as f:
            body = f.read()
        tag = '"%s%s"' % (hashlib.sha256(body).hexdigest()[:16], '-' + encoding if encoding else '')
        if VERSIONED.match(name):
            cache = 'public, max-age=31536000, immutable'
        else:
            cache = 'no-cache'
        if self.headers.get('If-None-Match') == tag:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Cache-Control', cache)
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return
        self.send_response(200)
        self.send_header('Content-Type', content_type(name))
        self.send_header('Content-Length', str(len(body)))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', cache)
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', email.utils.formatdate(os.path.getmtime(full), usegmt=True))
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        if self.command != 'HEAD':
            self.wfile.write(body)


def main():
    ap = argparse.ArgumentParser(description='Serves the assembled web page.')
    ap.add_argument('site')
    ap.add_argument('--bind', default='127.0.0.1')
    ap.add_argument('--port', type=int, default=8080)
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.site, 'index.html')):
        sys.exit(f'web-serve: no index.html in {a.site} (build it with ./web --build-only)')
    Handler.site = os.path.abspath(a.site)
    server_class = http.server.ThreadingHTTPServer
    if ':' in a.bind:
        server_class = type('Server6', (server_class,), {'address_family': socket.AF_INET6})
    server = server_class((a.bind, a.port), Handler)
    host, port = server.server_address[:2]
    shown = f'[{host}]' if ':' in host else host
    print(f'web: serving {a.site} on http://{shown}:{port}/ (Ctrl+C stops the server)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
