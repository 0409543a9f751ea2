#!/usr/bin/env python3
"""The campaign script rebuilds a block the same way twice, and from its cache.

Usage: CampaignRebuildTest.py SCRIPT RECIPES_DIR (the tool comes from
$QUILLMERE_LEVELS_TOOL). A block of three levels with few plays keeps it short.
"""
import json
import os
import subprocess
import sys
import tempfile


def rebuild(script, recipes, work, cache, name):
    out = os.path.join(work, name)
    os.makedirs(out)
    done = subprocess.run([sys.executable, script, '--no-starter', '--recipes', recipes, '--plays', '20',
                           '--jobs', '1', '--cache', cache, '--svg', '',
                           '--catalogue', os.path.join(out, 'Levels.json'),
                           '--repository', os.path.join(out, 'LevelsRepository.json')],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f'{name}: the script failed ({done.returncode})\n{done.stderr}')
    with open(os.path.join(out, 'Levels.json')) as f:
        levels = f.read()
    with open(os.path.join(out, 'LevelsRepository.json')) as f:
        figures = f.read()
    return levels, figures, done.stderr


def main():
    script, recipes = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        first = rebuild(script, recipes, work, os.path.join(work, 'cache-1'), 'first')
        second = rebuild(script, recipes, work, os.path.join(work, 'cache-2'), 'second')
        cached = rebuild(script, recipes, work, os.path.join(work, 'cache-1'), 'cached')
        if first[0] != second[0] or first[1] != second[1]:
            failures.append('two fresh rebuilds of one block differ')
        if cached[0] != first[0] or cached[1] != first[1]:
            failures.append('the cached rebuild differs from the fresh one')
        if '1 blocks made, 0 cached' not in first[2] or '0 blocks made, 1 cached' not in cached[2]:
            failures.append('the progress line does not tell made from cached blocks:\n' + first[2] + cached[2])
        levels = json.loads(first[0])['levels']
        figures = json.loads(first[1])['levels']
        if len(levels) != 3 or len(figures) != 3:
            failures.append(f'{len(levels)} levels and {len(figures)} figures, not 3 and 3')
        for n, figure in enumerate(figures, 1):
            for key in ('simulatedPassPercentage', 'casualPassPercentage', 'winningPlayback'):
                if key not in figure:
                    failures.append(f'level {n} has no {key}')
        # A changed recipe makes its block again.
        with open(os.path.join(recipes, '0001-0003.json')) as f:
            recipe = json.load(f)
        recipe['seed'] += 1
        changed = os.path.join(work, 'changed')
        os.makedirs(changed)
        with open(os.path.join(changed, '0001-0003.json'), 'w') as f:
            json.dump(recipe, f)
        other = rebuild(script, changed, work, os.path.join(work, 'cache-1'), 'other')
        if '1 blocks made, 0 cached' not in other[2] or other[0] == first[0]:
            failures.append('a changed recipe was taken from the cache')
    if failures:
        sys.exit('\n'.join(failures))


if __name__ == '__main__':
    main()
