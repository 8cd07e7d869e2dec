#!/usr/bin/env python3
"""One HTTP GET for the site test: prints "STATUS|TYPE|ENCODING|CACHE|ETAG" and writes the body
(as sent, still compressed) to BODY. Usage: ask.py URL BODY [ACCEPT-ENCODING [IF-NONE-MATCH]]"""
import sys
import urllib.error
import urllib.request

url, body = sys.argv[1:3]
headers = {'Accept-Encoding': sys.argv[3] if len(sys.argv) > 3 else 'identity'}
if len(sys.argv) > 4:
    headers['If-None-Match'] = sys.argv[4]
try:
    response = urllib.request.urlopen(urllib.request.Request(url, headers=headers), timeout=30)
except urllib.error.HTTPError as e:
    response = e
with open(body, 'wb') as f:
    f.write(response.read())
h = response.headers
print('|'.join([str(response.status), h.get('Content-Type', ''), h.get('Content-Encoding', ''),
                h.get('Cache-Control', ''), h.get('ETag', '')]))
