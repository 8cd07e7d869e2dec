#!/usr/bin/env python3
"""Lists the functions of a linked WebAssembly game that can be on the stack while it waits.

Usage: web-asyncify-list.py PROBE.wasm OUT.txt

PROBE.wasm is the game linked exactly as the page is, with full asyncify and function names
(--profiling-funcs); PROBE.js beside it tells which JavaScript function each (minified) import
is. The functions that can reach a waiting import (emscripten's default list of
asynchronous imports, and every EM_ASYNC_JS function) through direct calls, or through indirect
calls of the same signature as a function in the table, are written to OUT.txt one a line, in the
form emcc's ASYNCIFY_ONLY accepts. An indirect call can only reach a table function of its exact
signature (the engine traps otherwise), so the list holds every function that can wait; the rest
of the code is left uninstrumented.
"""
import ast
import os
import re
import shutil
import subprocess
import sys


def async_import_patterns():
    # The asynchronous imports emcc marks by default, from the emcc that builds the page.
    emcc = shutil.which('emcc')
    if not emcc:
        sys.exit('web-asyncify-list: emcc not found')
    source = open(os.path.join(os.path.dirname(os.path.realpath(emcc)), 'emcc.py')).read()
    m = re.search(r'^DEFAULT_ASYNCIFY_IMPORTS = (\[.*?\])', source, re.S | re.M)
    if not m:
        sys.exit('web-asyncify-list: no DEFAULT_ASYNCIFY_IMPORTS in emcc.py')
    return [p.split('.')[-1] for p in ast.literal_eval(m.group(1))]


def matches(pattern, name):
    return re.fullmatch('.*'.join(re.escape(part) for part in pattern.split('*')), name) is not None


def unescape(name):
    return re.sub(r'\\([0-9a-fA-F]{2})', lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params = tuple(re.findall(r'\(param (?:\$\S+ )?([^()]*)\)', text))
    params = tuple(t for group in params for t in group.split())
    results = tuple(t for group in re.findall(r'\(result ([^()]*)\)', text) for t in group.split())
    return params, results


def import_names(js_path):
    """The JavaScript function behind each import, by the import's (minified) name."""
    js = open(js_path, encoding='utf-8').read()
    m = re.search(r'asmLibraryArg\s*=\s*\{(.*?)\}', js, re.S)
    if not m:
        sys.exit(f'web-asyncify-list: no import table in {js_path}')
    return dict(re.findall(r'"([^"]+)"\s*:\s*([A-Za-z_$][\w$]*)', m.group(1)))


def main():
    probe, out = sys.argv[1:3]
    text = subprocess.run(['wasm-dis', probe], check=True, capture_output=True, text=True).stdout
    patterns = async_import_patterns()
    js_names = import_names(os.path.splitext(probe)[0] + '.js')

    def waits(base):
        # Library functions are "_name" in JavaScript; EM_ASYNC_JS ones keep their own name.
        name = js_names.get(base, base)
        return any(matches(p, n) for p in patterns for n in (name, name[1:] if name.startswith('_') else name))
    types = {}
    waiting = set()
    sig_of = {}
    calls = {}
    indirect = {}
    table = []
    current = None
    for line in text.splitlines():
        s = line.strip()
        if s.startswith('(type $'):
            name = s.split()[1]
            types[name] = signature(s[s.index('(func'):])
        elif s.startswith('(import '):
            m = re.match(r'\(import "([^"]*)" "([^"]*)" \(func (\$\S+)', s)
            if m and waits(m.group(2)):
                waiting.add(m.group(3))
        elif s.startswith('(elem '):
            body = re.sub(r'^.*?\(i32\.const -?\d+\)', '', s)
            table += re.findall(r'\$[^\s()]+', body)
        elif s.startswith('(func $'):
            current = s.split()[1]
            sig_of[current] = signature(s)
            calls[current] = set()
            indirect[current] = set()
        elif current is not None:
            for m in re.finditer(r'\((?:return_)?call (\$[^\s()]+)', s):
                calls[current].add(m.group(1))
            for m in re.finditer(r'\((?:return_)?call_indirect (?:\$\S+ )?\(type (\$[^\s()]+)\)', s):
                indirect[current].add(types[m.group(1)])
    if not waiting:
        sys.exit('web-asyncify-list: the probe imports nothing that waits')
    # Table functions by signature: the targets an indirect call may have.
    by_sig = {}
    for f in table:
        if f in sig_of:
            by_sig.setdefault(sig_of[f], set()).add(f)
    # Everything that can reach a waiting import, to a fixed point.
    reach = set(waiting)
    changed = True
    while changed:
        changed = False
        waiting_sigs = {sig for sig, fs in by_sig.items() if fs & reach}
        for f in calls:
            if f not in reach and (calls[f] & reach or indirect[f] & waiting_sigs):
                reach.add(f)
                changed = True
    listed = sorted(unescape(f[1:]) for f in reach if f in calls)
    # emcc reads '.' as ' ', '#' as '&' and '?' as ',' in these lists, and binaryen splits them at
    # commas and cannot parse brackets that do not pair up (operator<, operator()...): a name's
    # own '.', '#', '?', ',' and brackets become the wildcard '*' (a wider match only instruments
    # more), then spaces and '&' are written as emcc expects.
    patterns = sorted({re.sub(r'[.#?,()<>\[\]{}]', '*', name).replace(' ', '.').replace('&', '#')
                       for name in listed})
    with open(out, 'w') as f:
        for pattern in patterns:
            f.write(pattern + '\n')
    print(f'web-asyncify-list: {len(listed)} of {len(calls)} functions can wait')


if __name__ == '__main__':
    main()
