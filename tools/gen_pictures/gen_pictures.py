#!/usr/bin/env python3
"""Draws every picture of the game's interface and writes them as RGBA PNG files under assets/UI/Sprites/.

Usage:
    python3 tools/gen_pictures/gen_pictures.py [--out DIR] [--only SUBSTRING ...] [--jobs N] [--list]

Standard library only. Output is deterministic: running it twice gives identical files. The sprite README (a table of
every file with its size and purpose) is rewritten on every full run.
"""

import argparse
import multiprocessing
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from registry import PICTURES  # noqa: E402
import pics_ui  # noqa: E402,F401  (registers pictures)
import pics_items  # noqa: E402,F401
import pics_cars  # noqa: E402,F401
import pics_hud  # noqa: E402,F401
import pics_scenes  # noqa: E402,F401

DEFAULT_OUT = os.path.normpath(os.path.join(HERE, '..', '..', 'assets', 'UI', 'Sprites'))


def _render(job):
    index, out_dir = job
    path, w, h, _desc, fn = PICTURES[index]
    t0 = time.time()
    cv = fn()
    if (cv.w, cv.h) != (w, h):
        raise RuntimeError('%s: drawn at %dx%d but registered as %dx%d' % (path, cv.w, cv.h, w, h))
    dest = os.path.join(out_dir, path)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    cv.save_png(dest)
    return path, time.time() - t0, os.path.getsize(dest)


def write_readme(out_dir):
    lines = [
        '# UI sprites',
        '',
        'Every picture of the interface, drawn by `tools/gen_pictures/gen_pictures.py` (do not edit by hand: change the',
        'generator and run it again). All files are 8-bit RGBA PNG with transparency. Sizes are width x height in pixels.',
        '',
        'Nine-slice borders, where given, are the margins that must not stretch. Fills (`bars/*_fill.png`) are meant to',
        'be drawn as horizontal filled images inside the inner area of their frame.',
        '',
        '| File | Size | Purpose |',
        '|---|---|---|',
    ]
    for path, w, h, desc, _fn in sorted(PICTURES, key=lambda p: p[0]):
        lines.append('| `%s` | %dx%d | %s |' % (path, w, h, desc.replace('|', '/')))
    lines.append('')
    with open(os.path.join(out_dir, 'README.md'), 'w', encoding='utf-8') as fh:
        fh.write('\n'.join(lines))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--out', default=DEFAULT_OUT, help='output folder (default: assets/UI/Sprites of this repository)')
    ap.add_argument('--only', nargs='*', default=None, help='draw only pictures whose path contains one of these')
    ap.add_argument('--jobs', type=int, default=min(8, os.cpu_count() or 1), help='worker processes (default: up to 8)')
    ap.add_argument('--list', action='store_true', help='print path and size of every picture and exit')
    ap.add_argument('--cpp-table', action='store_true',
                    help='print the picture table of tests/assets/pictures/pictures_test.cpp and exit')
    args = ap.parse_args()

    paths = [p[0] for p in PICTURES]
    dupes = sorted({p for p in paths if paths.count(p) > 1})
    if dupes:
        sys.exit('duplicate picture paths: %s' % ', '.join(dupes))

    if args.cpp_table:
        for path, w, h, _d, _f in sorted(PICTURES, key=lambda p: p[0]):
            print('    {"%s", %d, %d},' % (path, w, h))
        return

    if args.list:
        for path, w, h, _d, _f in sorted(PICTURES, key=lambda p: p[0]):
            print('%s %d %d' % (path, w, h))
        return

    chosen = [i for i, p in enumerate(PICTURES) if not args.only or any(s in p[0] for s in args.only)]
    if not chosen:
        sys.exit('no picture matches %s' % ' '.join(args.only))
    os.makedirs(args.out, exist_ok=True)
    jobs = [(i, args.out) for i in chosen]
    # Big pictures first so the pool does not end waiting on one of them.
    jobs.sort(key=lambda j: -(PICTURES[j[0]][1] * PICTURES[j[0]][2]))
    t0 = time.time()
    total = 0
    if args.jobs > 1 and len(jobs) > 1:
        with multiprocessing.Pool(args.jobs) as pool:
            results = pool.imap_unordered(_render, jobs)
            for path, secs, size in results:
                total += size
                print('%-44s %6.1fs %8d bytes' % (path, secs, size), flush=True)
    else:
        for job in jobs:
            path, secs, size = _render(job)
            total += size
            print('%-44s %6.1fs %8d bytes' % (path, secs, size), flush=True)
    if not args.only:
        write_readme(args.out)
    print('%d pictures, %.1f MB, %.0f s' % (len(jobs), total / 1e6, time.time() - t0))


if __name__ == '__main__':
    main()
