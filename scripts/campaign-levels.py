#!/usr/bin/env python3
"""Rebuilds assets/levels/Levels.json, the 300-level campaign, and its figures.

Levels 1-30 are the hand-drawn starter campaign (scripts/starter-levels.py).
Levels 31-300 come from the recipes in assets/levels/recipes/: each file
covers the levels of its "levels" range [first, last]; its keys are a recipe
of `quillmere-levels generate`, and each entry of its "stages" list covers
part of the range ("levels": [first, last]) and overrides keys of the recipe
for those levels (the pass band, the size, the tiles, the goals, ...).

Then it checks that no two neighbouring levels share a layout, validates the
file, simulates every level with the hint bot (200 plays, every core) into
assets/levels/LevelsRepository.json and draws docs/difficulty-curve.svg.

Run it from anywhere after building the tool (build/bin/quillmere-levels, or
the program named by $QUILLMERE_LEVELS_TOOL):
    scripts/campaign-levels.py [--jobs N] [--last N] [--fresh] [--only-generate]
Generation is deterministic; a stage whose band cannot be met stops the run.
Stages are cached in build/campaign-cache by their recipe, so a rerun after
editing one recipe only generates what changed (--fresh after changing the
tool itself). A full run from an empty cache takes about three minutes on 15
cores (generation about 2.5 minutes, the 300-level simulation 20 to 30 s);
the simulation's own time is printed at the end.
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
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
RECIPES = os.path.join(ROOT, 'assets', 'levels', 'recipes')
CATALOGUE = os.path.join(ROOT, 'assets', 'levels', 'Levels.json')
REPOSITORY = os.path.join(ROOT, 'assets', 'levels', 'LevelsRepository.json')
CURVE = os.path.join(ROOT, 'docs', 'difficulty-curve.svg')
LEVEL_COUNT = 300
PLAYS = 200
# Kinds that stay where the file puts them (holes, ice, portals, bombs,
# dynamite, locks, turtles): with the board's size they make its layout, as
# every other cell is shuffled when the level starts.
FIXED_KINDS = {1, 19, 20, 21, 22, 23, 24, 25, 26, 28}


def tool():
    return os.environ.get('QUILLMERE_LEVELS_TOOL', os.path.join(ROOT, 'build', 'bin', 'quillmere-levels'))


def starter_levels():
    # Runs the starter script's definitions (not its main) and takes its list.
    return runpy.run_path(os.path.join(ROOT, 'scripts', 'starter-levels.py'))['LEVELS']


def stages():
    """(first, last, recipe) for every stage of every recipe file, in level order."""
    result = []
    for name in sorted(os.listdir(RECIPES)):
        if not name.endswith('.json'):
            continue
        with open(os.path.join(RECIPES, name)) as f:
            recipe = json.load(f)
        base = {k: v for k, v in recipe.items() if k not in ('levels', 'stages', 'comment')}
        first, last = recipe['levels']
        covered = first
        for stage in recipe.get('stages', [{'levels': [first, last]}]):
            a, b = stage['levels']
            if a != covered or b > last:
                sys.exit(f'{name}: stage {a}-{b} does not follow on from level {covered - 1}')
            merged = dict(base)
            merged.update({k: v for k, v in stage.items() if k not in ('levels', 'comment')})
            result.append((a, b, merged, name))
            covered = b + 1
        if covered != last + 1:
            sys.exit(f'{name}: the stages end at {covered - 1}, not {last}')
    expected = 31
    for a, b, _, name in result:
        if a != expected:
            sys.exit(f'{name}: level {expected} has no recipe')
        expected = b + 1
    if expected != LEVEL_COUNT + 1:
        sys.exit(f'the recipes end at level {expected - 1}, not {LEVEL_COUNT}')
    return result


def cache_dir():
    return os.path.join(os.environ.get('QUILLMERE_BUILD_DIR', os.path.join(ROOT, 'build')), 'campaign-cache')


def generate(stage, threads, fresh):
    first, last, recipe, name = stage
    # Generation is deterministic, so a stage whose recipe did not change is
    # taken from the cache of the last run (--fresh after changing the tool).
    key = hashlib.sha1(json.dumps([first, last, recipe], sort_keys=True).encode()).hexdigest()
    cached = os.path.join(cache_dir(), key + '.json')
    if not fresh and os.path.exists(cached):
        with open(cached) as f:
            return json.load(f), ''
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, 'recipe.json')
        out = os.path.join(work, 'levels.json')
        with open(path, 'w') as f:
            json.dump(recipe, f)
        run = subprocess.run([tool(), 'generate', '--from', str(first), '--count', str(last - first + 1),
                              '--recipe', path, '--out', out, '--threads', str(threads)],
                             capture_output=True, text=True)
        log = run.stderr
        sys.stderr.write(log)
        sys.stderr.flush()
        if run.returncode != 0:
            return None, f'{name} levels {first}-{last}: generate failed ({run.returncode})\n{log}'
        with open(out) as f:
            made = json.load(f)['levels']
        os.makedirs(cache_dir(), exist_ok=True)
        with open(cached, 'w') as f:
            json.dump(made, f)
        return made, log


def layout(level):
    fixed = tuple((i, c['tile']) for i, c in enumerate(level['tiles']) if c['tile'] in FIXED_KINDS)
    kept = level['keepItemsOnInitialPositions'] and tuple(c['tile'] for c in level['tiles'])
    return (level['width'], level['height'], fixed, kept,
            json.dumps(level['splits'], sort_keys=True), json.dumps(level['fences'], sort_keys=True))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--jobs', type=int, default=max(1, (os.cpu_count() or 1) // 3),
                        help='recipe stages generated at once (each uses cores / jobs threads)')
    parser.add_argument('--last', type=int, default=LEVEL_COUNT,
                        help='build only levels 1 to LAST (a whole number of recipe files)')
    parser.add_argument('--fresh', action='store_true', help='ignore the cache of generated stages')
    parser.add_argument('--only-generate', action='store_true', help='write Levels.json, skip the simulation')
    args = parser.parse_args()
    started = time.time()

    levels = list(starter_levels())
    plan = [s for s in stages() if s[0] <= args.last]
    threads = max(1, (os.cpu_count() or 1) // args.jobs)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda s: generate(s, threads, args.fresh), plan))
    failed = False
    for stage, (made, log) in zip(plan, results):
        if made is None:
            print(log, file=sys.stderr)
            failed = True
        else:
            levels.extend(made)
    if failed:
        sys.exit('some stages could not be generated; widen their recipes or bands')
    if len(levels) != args.last:
        sys.exit(f'made {len(levels)} levels, not {args.last}')
    for n in range(1, len(levels)):
        if layout(levels[n - 1]) == layout(levels[n]):
            sys.exit(f'levels {n} and {n + 1} share one layout')
    with open(CATALOGUE, 'w') as f:
        f.write('{"levels":[\n' + ',\n'.join(json.dumps(l, separators=(',', ':')) for l in levels) + '\n]}\n')
    print(f'wrote {len(levels)} levels to {CATALOGUE} in {time.time() - started:.0f} s', file=sys.stderr)

    subprocess.run([tool(), 'validate', CATALOGUE], check=True, stdout=subprocess.DEVNULL)
    if args.only_generate:
        return
    began = time.time()
    with open(os.devnull, 'w') as quiet:
        subprocess.run([tool(), 'simulate', CATALOGUE, '--plays', str(PLAYS), '--repository', REPOSITORY],
                       check=True, stdout=quiet)
    print(f'simulated {len(levels)} levels x {PLAYS} plays in {time.time() - began:.1f} s on {os.cpu_count()} cores',
          file=sys.stderr)
    subprocess.run([tool(), 'report', REPOSITORY, '--svg', CURVE], check=True, stdout=subprocess.DEVNULL)


if __name__ == '__main__':
    main()
