#!/usr/bin/env python3
"""The starter campaign: levels 1-30 of assets/levels/Levels.json.

Boards are drawn as rows from the top, one symbol per cell:
  .  Empty        X  Disabled      1-9  gems Crystal (1) to Circle (9)
  c  Coin         s  Stone         k    BlackStone
  i  Ice          I  HardIce       b/r  PortalBlue / PortalOrange
  B  Bomb         H/V  Dynamite horizontal / vertical
  L  Lock         T  Turtle
Counters (bomb and dynamite fuses, lock and hard ice counts, turtle
directions) come from the level's `data` map by symbol, or per cell as
(x, y) -> [words]. The file stores cells column by column (index = x *
height + y), every key of the stored level form in its order.

scripts/campaign-levels.py puts these levels first in the catalogue. Run on
its own, this writes them alone as a level file (to try them out):
    scripts/starter-levels.py /tmp/Starter.json
    build/bin/quillmere-levels simulate /tmp/Starter.json
"""
import json
import sys

KINDS = {'.': 0, 'X': 1, 'c': 17, 's': 18, 'i': 19, 'b': 20, 'r': 21, 'B': 22, 'H': 23, 'V': 24,
         'L': 25, 'T': 26, 'k': 27, 'I': 28}
for g in range(9):
    KINDS[str(g + 1)] = 2 + g
DEFAULT_DATA = {'B': [64], 'H': [64], 'V': [64], 'L': [128], 'T': [0], 'I': [10]}
GEM = {'Crystal': 2, 'Tri': 3, 'Quad': 4, 'Penta': 5, 'Gem': 6}
SPLIT = {'h': 0, 'v': 1}  # h: between columns (stops left-right); v: between rows


def level(rows, goals, data=None, keep=False, splits=(), fences=(), nexts=()):
    data = data or {}
    height = len(rows)
    width = len(rows[0])
    assert all(len(r) == width for r in rows), rows
    tiles = []
    for x in range(width):
        for y in range(height):
            symbol = rows[y][x]
            words = data.get((x, y), data.get(symbol, DEFAULT_DATA.get(symbol, [])))
            tiles.append({'tile': KINDS[symbol], 'data': list(words)})
    return {
        'width': width, 'height': height, 'score': 0, 'stepCount': 0, 'started': False, 'ended': False,
        'failed': False, 'flowerLostOnFail': False, 'adWatched': False, 'adWatchedAndConsumed': False,
        'hammersUsed': 0, 'zapsUsed': 0, 'shufflesUsed': 0,
        'nexts': [GEM[n] for n in nexts],
        'tiles': tiles,
        'splits': [{'after': a, 'direction': SPLIT[d]} for a, d in splits],
        # fences: (x, y, 'h' lower edge | 'v' right edge)
        'fences': [{'index': x * height + y, 'direction': 0 if d == 'h' else 1} for x, y, d in fences],
        'goals': sorted(({'tile': GEM[t], 'collected': 0, 'goal': n} for t, n in goals), key=lambda g: g['tile']),
        'seed': 0, 'playback': [], 'tournamentId': '', 'tournamentTitle': '',
        'oneStarLimit': 0, 'twoStarLimit': 0, 'threeStarLimit': 0, 'loadResource': '',
        'keepItemsOnInitialPositions': keep, 'gemsCollected': [], 'undosTaken': 0,
    }


LEVELS = [
    # 1-4: plain boards, the squash itself; goals grow.
    level(["....",
           ".1.1",
           "....",
           "...."], [('Crystal', 4)], keep=True),
    level(["....",
           ".11.",
           "....",
           "...."], [('Crystal', 8)]),
    level([".....",
           ".1.1.",
           ".....",
           ".1.1.",
           "....."], [('Crystal', 10), ('Tri', 2)]),
    level(["X...X",
           ".....",
           "..1..",
           ".....",
           "X...X"], [('Tri', 4), ('Quad', 1)]),
    # 5-6: coins slide and squash away.
    level([".....",
           ".c.c.",
           "..1..",
           ".c.c.",
           "....."], [('Crystal', 10)], keep=True),
    level([".c..c",
           "...c.",
           "c.1..",
           ".c...",
           "...c."], [('Crystal', 12), ('Tri', 4)]),
    # 7-8: stones slide but never squash.
    level([".....",
           ".s...",
           "..1..",
           "...s.",
           "....."], [('Crystal', 12)], keep=True),
    level(["s...s",
           ".s...",
           "..1..",
           "...s.",
           "s...s"], [('Tri', 5), ('Quad', 2)]),
    # 9-10: ice blocks until a squash lands next to it.
    level([".....",
           ".....",
           ".i1i.",
           ".....",
           "....."], [('Crystal', 12)], keep=True),
    level(["i....i",
           ".i..i.",
           "..1...",
           "...1..",
           ".i..i.",
           "i....i"], [('Crystal', 14), ('Tri', 5)]),
    # 11-12: hard ice needs several squashes.
    level([".....",
           ".....",
           ".I1I.",
           ".....",
           "....."], [('Crystal', 14)], data={'I': [2]}, keep=True),
    level(["s....s",
           "..I...",
           ".1..I.",
           ".I..1.",
           "...I..",
           "s....s"], [('Tri', 6), ('Quad', 2)], data={'I': [3]}),
    # 13-14: portals carry tiles across the board.
    level(["b....",
           ".....",
           "..1..",
           ".....",
           "....b"], [('Crystal', 14)], keep=True),
    level(["b.....",
           "......",
           "s.1.rs",
           ".r.1..",
           "......",
           ".....b"], [('Tri', 7), ('Quad', 2)]),
    # 15-16: bombs count down and clear their neighbours.
    level([".....",
           ".....",
           "..B..",
           ".1...",
           "....."], [('Crystal', 14)], data={'B': [6]}, keep=True),
    level(["s....s",
           ".B..s.",
           "..1...",
           "...1..",
           ".s..B.",
           "s....s"], [('Tri', 7), ('Quad', 2)], data={(1, 1): [8], (4, 4): [14]}),
    # 17-18: dynamite clears a whole row or column.
    level(["......",
           "......",
           "..H...",
           "...1..",
           "......",
           "......"], [('Crystal', 16)], data={'H': [7]}, keep=True),
    level(["s....s",
           ".V..s.",
           "..1...",
           "...1..",
           ".s..H.",
           "s....s"], [('Tri', 8), ('Quad', 2)], data={'V': [9], 'H': [15]}),
    # 19-20: locks block until they open.
    level([".....",
           ".....",
           ".1L..",
           ".....",
           "....."], [('Crystal', 14)], data={'L': [6]}, keep=True),
    level(["s...s",
           ".L.L.",
           "..1..",
           ".L.L.",
           "s...s"], [('Quad', 3), ('Penta', 1)], data={(1, 1): [12], (3, 1): [24], (1, 3): [36], (3, 3): [48]}),
    # 21-22: turtles walk one cell per swipe.
    level(["......",
           "......",
           "..T...",
           "...1..",
           "......",
           "......"], [('Crystal', 16)], data={'T': [2]}, keep=True),
    level(["s.s.s",
           ".T...",
           "s.4.s",
           "...T.",
           "s.s.."], [('Quad', 2), ('Penta', 1)]),
    # 23-24: black stones never leave.
    level([".....",
           ".....",
           "..k..",
           ".1...",
           "....."], [('Crystal', 16)], keep=True),
    level(["k.k.k",
           ".k...",
           "k.4.k",
           "...k.",
           "k.k.."], [('Quad', 2), ('Penta', 1)]),
    # 25: a split cuts the board in two halves.
    level(["......",
           "......",
           ".1....",
           "....1.",
           "......",
           "......"], [('Crystal', 16), ('Tri', 5)], splits=[(2, 'h')], keep=True),
    # 26: fences bar single edges.
    level(["s.s.s",
           ".....",
           "s.4.s",
           ".....",
           "s.s.s"], [('Quad', 3), ('Penta', 1)], fences=[(1, 0, 'h'), (2, 1, 'v'), (1, 3, 'v'), (3, 2, 'h'), (3, 3, 'h')]),
    # 27-30: everything mixed, the goals grow; 30 is the first chest level.
    level(["s.s.s",
           ".i.s.",
           "s.4.s",
           ".s.i.",
           "s.c.s"], [('Tri', 6), ('Quad', 2), ('Penta', 1)]),
    level(["bs.ss",
           "sI.B.",
           "s.1.s",
           ".sBIs",
           "ss.sb"], [('Quad', 3), ('Penta', 1)], data={'I': [3], 'B': [12]}),
    level(["s.s.s",
           ".LsT.",
           "s.4.V",
           ".T.s.",
           "s.s.s"], [('Quad', 3), ('Penta', 1)], data={'L': [10], 'V': [12]}),
    level(["Xs...sX",
           ".isbbs.",
           "s.4.I.s",
           ".s.k.4.",
           "s.B...s",
           "..Isrr.",
           "X.s.c.X"], [('Crystal', 8), ('Tri', 4), ('Quad', 2), ('Penta', 2)], data={'I': [2], 'B': [12]},
          splits=[(3, 'v')], fences=[(2, 2, 'v')]),
]


def main():
    if len(sys.argv) != 2:
        sys.exit(f'usage: {sys.argv[0]} OUT.json')
    out = sys.argv[1]
    lines = [json.dumps(l, separators=(',', ':')) for l in LEVELS]
    with open(out, 'w') as f:
        f.write('{"levels":[\n' + ',\n'.join(lines) + '\n]}\n')
    print(f'wrote {len(LEVELS)} levels to {out}', file=sys.stderr)


if __name__ == '__main__':
    main()
