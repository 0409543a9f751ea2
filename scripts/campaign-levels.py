#!/usr/bin/env python3
"""Rebuilds the campaign: assets/levels/Levels.json, its figures and its curve.

The campaign comes in blocks of ten levels. Levels 1-30 are the hand-drawn
starter campaign (scripts/starter-levels.py). Every later block has a recipe
file in assets/levels/recipes/, named after its levels (0031-0040.json): its
keys are a recipe of `quillmere-levels generate`, and each entry of its
"stages" list covers one level ("levels": [n, n]) and overrides keys of the
recipe for it (the pass band, the size or shape, the tiles, the goals, ...).
The tenth level of a block is its hard one, the first the breather after
the hard level before it.

For every block the script generates its levels (a level whose band cannot be
met is tried again with the next seeds), then plays each one with both bots
of `quillmere-levels simulate` (the hint bot and the casual one, 200 plays
each). A block is cached in build/campaign-cache under the hash of its
recipe, so after editing one recipe file only that block is made again.
Then it checks that no two neighbouring levels share a layout, writes
Levels.json and LevelsRepository.json (the figures of both bots beside every
level), validates the catalogue and draws docs/difficulty-curve.svg with
`quillmere-levels report`, which prints the campaign's figures.

Run it from anywhere after building the tool (build/bin/quillmere-levels, or
the program named by $QUILLMERE_LEVELS_TOOL):
    scripts/campaign-levels.py [--jobs N] [--last N] [--fresh]
    scripts/campaign-levels.py --draft 2051-2100   # recipe files from the plan below, for new blocks
--jobs (default 8) blocks are made at once, one core each. --fresh ignores
the cache (after changing the tool or the rules). The run prints the time it
took; a whole rebuild takes minutes (README.md gives the figures), and one
that finds its blocks in the cache seconds.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import runpy
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
RECIPES = os.path.join(ROOT, 'assets', 'levels', 'recipes')
CATALOGUE = os.path.join(ROOT, 'assets', 'levels', 'Levels.json')
REPOSITORY = os.path.join(ROOT, 'assets', 'levels', 'LevelsRepository.json')
CURVE = os.path.join(ROOT, 'docs', 'difficulty-curve.svg')
BLOCK = 10
STARTER_LEVELS = 30
PLAYS = 200
# Tries of a level that cannot meet its band: each with the next recipe seed.
RETRIES = 4
# Bumped when the meaning of a recipe changes, so that old cached blocks go.
CACHE_VERSION = 2
# Kinds that stay where the file puts them (holes, ice, portals, bombs,
# dynamite, locks, turtles): with the board's size they make its layout, as
# every other cell is shuffled when the level starts.
FIXED_KINDS = {1, 19, 20, 21, 22, 23, 24, 25, 26, 28}


def tool():
    return os.environ.get('QUILLMERE_LEVELS_TOOL', os.path.join(ROOT, 'build', 'bin', 'quillmere-levels'))


def starter_levels():
    # Runs the starter script's definitions (not its main) and takes its list.
    return runpy.run_path(os.path.join(ROOT, 'scripts', 'starter-levels.py'))['LEVELS']


def read_blocks(recipes):
    """(first, last, [(level, recipe), ...], file name) for every recipe file, in level order."""
    blocks = []
    for name in sorted(os.listdir(recipes)):
        if not name.endswith('.json'):
            continue
        with open(os.path.join(recipes, name)) as f:
            recipe = json.load(f)
        base = {k: v for k, v in recipe.items() if k not in ('levels', 'stages', 'comment')}
        first, last = recipe['levels']
        stages = []
        covered = first
        for stage in recipe.get('stages', [{'levels': [first, last]}]):
            a, b = stage['levels']
            if a != covered or b > last:
                sys.exit(f'{name}: stage {a}-{b} does not follow on from level {covered - 1}')
            merged = dict(base)
            merged.update({k: v for k, v in stage.items() if k not in ('levels', 'comment')})
            for n in range(a, b + 1):
                stages.append((n, merged))
            covered = b + 1
        if covered != last + 1:
            sys.exit(f'{name}: the stages end at {covered - 1}, not {last}')
        blocks.append((first, last, stages, name))
    blocks.sort()
    return blocks


class Progress:
    """One line on stderr: a bar over the levels of the run, blocks made and cached."""

    def __init__(self, total):
        self.total, self.done, self.made, self.cached = total, 0, 0, 0
        self.lock = threading.Lock()
        self.started = time.time()
        self.tty = sys.stderr.isatty()
        self.shown = -1

    def add(self, levels, cached):
        with self.lock:
            self.done += levels
            if cached:
                self.cached += 1
            else:
                self.made += 1
            width = 40
            filled = self.done * width // max(self.total, 1)
            line = (f'[{"#" * filled}{" " * (width - filled)}] {self.done}/{self.total} levels, '
                    f'{self.made} blocks made, {self.cached} cached, {time.time() - self.started:.0f} s')
            if self.tty:
                sys.stderr.write('\r' + line + ('\n' if self.done >= self.total else ''))
            elif self.done * 10 // max(self.total, 1) != self.shown or self.done >= self.total:
                self.shown = self.done * 10 // max(self.total, 1)
                sys.stderr.write(line + '\n')
            sys.stderr.flush()


def run(args):
    done = subprocess.run(args, capture_output=True, text=True)
    return done.returncode, done.stdout, done.stderr


def generate_level(number, recipe, work, log, cache, fresh):
    """The level of one stage: the recipe's candidate in band, or with the next seeds.

    Levels are cached one by one too, so a block that failed on one level
    makes only that one again once its recipe is mended."""
    key = hashlib.sha1(json.dumps([CACHE_VERSION, number, recipe], sort_keys=True).encode()).hexdigest()
    cached = os.path.join(cache, 'levels', f'{number:04d}-{key}.json')
    if not fresh and os.path.exists(cached):
        with open(cached) as f:
            return json.load(f)
    level = search_level(number, recipe, work, log)
    os.makedirs(os.path.dirname(cached), exist_ok=True)
    with open(cached + '.part', 'w') as f:
        json.dump(level, f, separators=(',', ':'))
    os.replace(cached + '.part', cached)
    return level


def search_level(number, recipe, work, log):
    for retry in range(RETRIES):
        tried = dict(recipe)
        tried['seed'] = recipe.get('seed', 0) + 7919 * retry
        path = os.path.join(work, f'recipe-{number}.json')
        out = os.path.join(work, f'level-{number}.json')
        with open(path, 'w') as f:
            json.dump(tried, f)
        code, _, err = run([tool(), 'generate', '--from', str(number), '--count', '1', '--recipe', path,
                            '--out', out, '--threads', '1'])
        log.append(err)
        if code == 0:
            with open(out) as f:
                return json.load(f)['levels'][0]
        if code != 1:
            raise RuntimeError(f'level {number}: generate failed ({code})\n{err}')
    raise RuntimeError(f'level {number}: no candidate in its band after {RETRIES} seeds\n' + ''.join(log[-RETRIES:]))


def simulate(levels, work, plays):
    """Both bots' figures of `levels`: the repository's level records, in order."""
    path = os.path.join(work, 'block.json')
    repository = os.path.join(work, 'block-repository.json')
    with open(path, 'w') as f:
        f.write('{"levels":[\n' + ',\n'.join(json.dumps(l, separators=(',', ':')) for l in levels) + '\n]}\n')
    code, _, err = run([tool(), 'simulate', path, '--plays', str(plays), '--casual-plays', str(plays),
                        '--threads', '1', '--repository', repository])
    if code != 0:
        raise RuntimeError(f'simulate failed ({code})\n{err}')
    with open(repository) as f:
        return json.load(f)['levels']


def block_key(kind, content, plays):
    return hashlib.sha1(json.dumps([CACHE_VERSION, kind, content, plays], sort_keys=True).encode()).hexdigest()


def make_block(block, cache, plays, fresh):
    """(levels, figures, cached) of one block; the starter block is given its levels."""
    first, last, stages, name = block
    key = block_key(name, stages, plays)
    cached = os.path.join(cache, f'{first:04d}-{last:04d}-{key}.json')
    if not fresh and os.path.exists(cached):
        with open(cached) as f:
            made = json.load(f)
        return made['levels'], made['figures'], True
    log = []
    with tempfile.TemporaryDirectory() as work:
        levels = [stage if name == 'starter' else generate_level(n, stage, work, log, cache, fresh) for n, stage in stages]
        figures = simulate(levels, work, plays)
    os.makedirs(cache, exist_ok=True)
    with open(cached + '.part', 'w') as f:
        json.dump({'levels': levels, 'figures': figures}, f, separators=(',', ':'))
    os.replace(cached + '.part', cached)
    return levels, figures, False


def layout(level):
    fixed = tuple((i, c['tile']) for i, c in enumerate(level['tiles']) if c['tile'] in FIXED_KINDS)
    kept = level['keepItemsOnInitialPositions'] and tuple(c['tile'] for c in level['tiles'])
    return (level['width'], level['height'], fixed, kept,
            json.dumps(level['splits'], sort_keys=True), json.dumps(level['fences'], sort_keys=True))


def write_levels(path, levels):
    with open(path + '.part', 'w') as f:
        f.write('{"levels":[\n' + ',\n'.join(json.dumps(l, separators=(',', ':')) for l in levels) + '\n]}\n')
    os.replace(path + '.part', path)


# The plan that drafts the recipe files of new blocks (--draft); the files,
# not this plan, make the campaign, and a designer edits them freely.

# Pass bands by place in the block: the breather, a climb with a rest in the
# middle, the hard tenth. Neighbouring bands lie at most 35 points apart at
# their far ends; the harder tiers lower the climb and the hard level.
BANDS = [
    [[85, 95], [72, 90], [66, 86], [60, 82], [58, 80], [64, 84], [54, 76], [50, 72], [45, 64], [30, 44]],
    [[85, 95], [70, 88], [64, 84], [58, 80], [55, 77], [60, 82], [50, 72], [46, 68], [41, 60], [26, 40]],
    [[85, 95], [68, 88], [62, 82], [56, 78], [52, 74], [58, 80], [48, 70], [44, 64], [37, 56], [22, 36]],
]
# Average swipes a candidate may take (the hint bot's, over all its plays):
# short levels, the hard one a little longer.
MAX_STEPS = [50, 80, 80, 80, 80, 80, 80, 80, 80, 100]
# Feature mixes, one per block in turn: every special tile, taught by the
# starter levels, comes back mixed with others.
MIXES = [
    ('coins and ice', [('Coin', [1, 3]), ('Ice', [1, 3])], {}),
    ('hard ice and portals', [('HardIce', [1, 3], [2, 4]), ('PortalBlue', 2)], {}),
    ('bombs among stones', [('Bomb', [1, 2], [10, 20])], {}),
    ('dynamite and ice', [('DynamiteHorizontal', [0, 1], [10, 20]), ('DynamiteVertical', [0, 1], [10, 20]), ('Ice', [1, 2])], {}),
    ('locks and coins', [('Lock', [1, 2], [8, 24]), ('Coin', [1, 2])], {}),
    ('turtles', [('Turtle', [1, 2])], {}),
    ('black stones and a split', [('BlackStone', [1, 3])], {'splits': [1, 1]}),
    ('fences and hard ice', [('HardIce', [1, 2], [2, 3])], {'fences': [2, 4]}),
    ('portals, bombs and fences', [('PortalOrange', 2), ('Bomb', [1, 1], [12, 20])], {'fences': [1, 2]}),
    ('turtles, locks and dynamite', [('Turtle', [1, 1]), ('Lock', [1, 1], [8, 20]), ('DynamiteVertical', [0, 1], [10, 20])], {}),
    ('a split, ice and bombs', [('Ice', [1, 2]), ('Bomb', [1, 1], [10, 20])], {'splits': [1, 1]}),
    ('black stones, portals and coins', [('BlackStone', [1, 2]), ('PortalBlue', 2), ('Coin', [1, 2])], {}),
    ('everything a little', [('Ice', [0, 1]), ('HardIce', [0, 1], [2, 3]), ('Bomb', [0, 1], [12, 20]), ('Lock', [0, 1], [8, 20]),
                             ('Turtle', [0, 1]), ('Coin', [0, 2])], {'fences': [0, 2]}),
]
# Board outlines ("X" a hole) for the levels that are not plain rectangles.
SHAPES = [
    ["X....X", "......", "......", "......", "......", "X....X"],
    [".....", ".....", "..X..", ".....", "....."],
    ["XX..XX", "X....X", "......", "......", "X....X", "XX..XX"],
    ["......", "..XX..", "......", "......", "..XX..", "......"],
    ["X.....X", ".......", ".......", "...X...", ".......", ".......", "X.....X"],
    [".......", ".X...X.", ".......", ".......", ".X...X."],
    ["..X..", ".....", ".....", ".....", ".....", "..X.."],
    ["XX....XX", "X......X", "........", "........", "X......X", "XX....XX"],
]
# Board sizes by place in the block: (width, height, holes) spans.
SIZES = [([5, 6], [5, 6], [0, 1]), ([4, 5], [4, 5], [0, 1]), ([5, 6], [5, 7], [0, 2]), ([4, 6], [4, 5], [0, 1]),
         ([6, 7], [6, 7], [0, 2]), ([5, 5], [5, 6], [0, 2]), ([5, 6], [4, 6], [0, 1]), ([6, 8], [6, 7], [0, 3]),
         ([4, 5], [5, 6], [0, 1]), ([6, 7], [6, 8], [0, 2])]
# Goals by place, each a choice of lists; the block number picks one. The
# breather asks little, the hard level three or four kinds.
GOALS = [
    [[('Quad', [2, 4])], [('Penta', [1, 2])], [('Tri', [4, 6]), ('Quad', [1, 2])]],
    [[('Quad', [2, 4]), ('Penta', 1)], [('Penta', [2, 3])], [('Tri', [4, 8]), ('Penta', [1, 2])]],
    [[('Penta', [2, 3])], [('Quad', [3, 5]), ('Penta', [1, 2])], [('Gem', 1)]],
    [[('Quad', [3, 5]), ('Penta', [1, 2])], [('Gem', [1, 2])], [('Tri', [4, 8]), ('Quad', [2, 4])]],
    None,  # a high gem: see HIGH_GEMS
    [[('Penta', [2, 3]), ('Gem', 1)], [('Quad', [3, 4]), ('Gem', 1)], [('Penta', [3, 4])]],
    [[('Gem', [1, 2]), ('Penta', [1, 2])], [('Tri', [6, 8]), ('Penta', [2, 3])], [('Gem', 1), ('Quad', [2, 3])]],
    [[('Quad', [4, 6]), ('Penta', [2, 3])], [('Gem', 2)], [('Penta', [2, 3]), ('Gem', 1)]],
    None,  # a high gem
    [[('Tri', [6, 8]), ('Quad', [3, 4]), ('Penta', [2, 3])], [('Quad', [3, 5]), ('Penta', [2, 3]), ('Gem', 1)],
     [('Tri', [5, 8]), ('Quad', [3, 4]), ('Penta', [1, 2]), ('Gem', 1)]],
]
# High gems, in turn: two of the kind start on the board and are the goal,
# beside a small goal of low gems.
HIGH_GEMS = ['Hex', 'Sapphire', 'Drop', 'Circle', 'Diamond', 'Heart', 'Spiral', 'Star', 'Octa', 'Eggem']


def draft_block(first):
    """The recipe file of the block that starts at `first` (31, 41, ...), from the plan."""
    b = (first - 1) // BLOCK
    tier = min(2, (b - 3) // 20)
    mix_name, mix_tiles, mix_keys = MIXES[(b - 3) % len(MIXES)]
    stages = []
    for p in range(BLOCK):
        n = first + p
        stage = {'levels': [n, n], 'passBand': BANDS[tier][p], 'maxSteps': MAX_STEPS[p]}
        shape_every = 3 if b % 2 else 4
        if (p + b) % shape_every == 0 and p not in (0, 1):
            shape = SHAPES[(b * 3 + p) % len(SHAPES)]
            stage['shape'] = shape
            cells = sum(row.count('.') for row in shape)
        else:
            w, h, holes = SIZES[(p + b) % BLOCK]
            stage.update({'width': w, 'height': h, 'holes': holes})
            cells = (w[0] + w[1]) * (h[0] + h[1]) // 4
        # The dial: free cells make a level easy, and the pass rate falls
        # steeply once stones fill about half the board.
        tiles = [{'tile': 'Stone', 'count': [0 if p == 0 else cells // 5, cells * 7 // 10]}]
        # The breather keeps to one special of the mix; the rest have all of it.
        for entry in (mix_tiles[:1] if p == 0 else mix_tiles):
            kind = {'tile': entry[0], 'count': entry[1]}
            if len(entry) > 2:
                kind['data'] = entry[2]
            tiles.append(kind)
        stage.update(mix_keys if p != 0 or 'splits' in mix_keys else {})
        if GOALS[p] is None:
            high = HIGH_GEMS[(b * 2 + p // 8) % len(HIGH_GEMS)]
            tiles.append({'tile': high, 'count': 2})
            small = [('Quad', [2, 3])] if p == 4 else [('Penta', [1, 2])]
            goals = small + [(high, 2)]
        else:
            goals = GOALS[p][(b + p) % len(GOALS[p])]
        stage['tiles'] = tiles
        stage['goals'] = [{'tile': t, 'goal': g} for t, g in goals]
        if p == 9:
            stage['attempts'] = 90
        stages.append(stage)
    return {'comment': f'levels {first}-{first + BLOCK - 1}: {mix_name}', 'levels': [first, first + BLOCK - 1],
            'seed': 5000 + b, 'plays': PLAYS, 'attempts': 60, 'dial': 'Stone',
            'goals': [{'tile': 'Crystal', 'goal': 1}], 'stages': stages}


def draft(span, recipes, force):
    a, b = (int(x) for x in span.split('-'))
    if (a - 1) % BLOCK or b % BLOCK or a <= STARTER_LEVELS or b < a:
        sys.exit(f'--draft takes whole blocks after the starter levels, like 31-100, not {span}')
    for first in range(a, b + 1, BLOCK):
        path = os.path.join(recipes, f'{first:04d}-{first + BLOCK - 1:04d}.json')
        if os.path.exists(path) and not force:
            print(f'kept {path}', file=sys.stderr)
            continue
        with open(path, 'w') as f:
            json.dump(draft_block(first), f, indent=1)
            f.write('\n')
        print(f'wrote {path}', file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--jobs', type=int, default=8, help='blocks made at once, one core each (default 8)')
    parser.add_argument('--last', type=int, help='build only levels 1 to LAST (whole blocks)')
    parser.add_argument('--fresh', action='store_true', help='ignore the cache of made blocks')
    parser.add_argument('--plays', type=int, default=PLAYS, help=f'plays per level and bot (default {PLAYS})')
    parser.add_argument('--recipes', default=RECIPES, help='folder of the block recipe files')
    parser.add_argument('--no-starter', action='store_true', help='the recipes begin the campaign (for trying recipes out)')
    parser.add_argument('--catalogue', default=CATALOGUE, help='the level file to write')
    parser.add_argument('--repository', default=REPOSITORY, help='the figures file to write')
    parser.add_argument('--svg', default=CURVE, help='the difficulty curve to draw ("" for none)')
    parser.add_argument('--cache', default=os.path.join(os.environ.get('QUILLMERE_BUILD_DIR', os.path.join(ROOT, 'build')),
                                                        'campaign-cache'), help='folder of the block cache')
    parser.add_argument('--draft', metavar='FIRST-LAST', help='write recipe files for these blocks from the plan and stop')
    parser.add_argument('--force', action='store_true', help='with --draft: overwrite existing recipe files')
    args = parser.parse_args()
    if args.draft:
        draft(args.draft, args.recipes, args.force)
        return
    started = time.time()

    blocks = []
    expected = 1
    if not args.no_starter:
        starter = starter_levels()
        if len(starter) != STARTER_LEVELS:
            sys.exit(f'the starter script holds {len(starter)} levels, not {STARTER_LEVELS}')
        for first in range(1, STARTER_LEVELS + 1, BLOCK):
            stages = [(n, starter[n - 1]) for n in range(first, first + BLOCK)]
            blocks.append((first, first + BLOCK - 1, stages, 'starter'))
        expected = STARTER_LEVELS + 1
    for block in read_blocks(args.recipes):
        if block[0] != expected and args.no_starter and not blocks:
            expected = block[0]
        if block[0] != expected:
            sys.exit(f'{block[3]}: level {expected} has no recipe')
        blocks.append(block)
        expected = block[1] + 1
    if args.last is not None:
        blocks = [b for b in blocks if b[1] <= args.last]
        if not blocks or blocks[-1][1] != args.last:
            sys.exit(f'--last {args.last} does not end a block')
    total = sum(b[1] - b[0] + 1 for b in blocks)

    progress = Progress(total)

    def build(block):
        made = make_block(block, args.cache, args.plays, args.fresh)
        progress.add(block[1] - block[0] + 1, made[2])
        return made

    levels, figures, failures = [], [], []
    with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
        futures = [pool.submit(build, b) for b in blocks]
        for block, future in zip(blocks, futures):
            try:
                made, figured, _ = future.result()
            except RuntimeError as error:
                failures.append(f'{block[3]}: {error}')
                continue
            levels.extend(made)
            figures.extend(figured)
    if failures:
        print('\n'.join(failures), file=sys.stderr)
        sys.exit(f'{len(failures)} blocks could not be made; widen their recipes or bands')
    for n in range(1, len(levels)):
        if layout(levels[n - 1]) == layout(levels[n]):
            sys.exit(f'levels {n} and {n + 1} share one layout')
    write_levels(args.catalogue, levels)
    # Each play keeps its swipes and score; what it collected is summed up in
    # the level's own figures already, and per play it would double the file.
    for figure in figures:
        for play in figure.get('simulationData', []):
            play.pop('gemsCollected', None)
    with open(args.repository + '.part', 'w') as f:
        json.dump({'levels': figures, 'tournamentLevels': [], 'mode': 0}, f, separators=(',', ':'))
        f.write('\n')
    os.replace(args.repository + '.part', args.repository)
    subprocess.run([tool(), 'validate', args.catalogue], check=True, stdout=subprocess.DEVNULL)
    print(f'wrote {len(levels)} levels to {args.catalogue} and their figures to {args.repository} '
          f'in {time.time() - started:.0f} s', file=sys.stderr)
    if args.svg:
        subprocess.run([tool(), 'report', args.repository, '--svg', args.svg], check=True)


if __name__ == '__main__':
    main()
