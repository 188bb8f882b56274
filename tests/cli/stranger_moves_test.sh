#!/usr/bin/env bash
# What proves a file guards every route by which a stranger's profile could
# replace, append to or read a file of the user's, so it is tested as a rule:
# seeded random sequences of the moves a stranger's profile and the world can
# make over a user's album that a merged record names without proof, with
# scripts in every place a run runs them (the oracle, the hooks, the pages,
# the completion), the user's word for one run, the trash emptied, settings
# changed and folders of the user's where the program's were, the rule
# checked after each step (stranger_moves.py lists the moves and the checks).
# This is the short run, of fixed seeds that lean in turn towards each kind
# of move; scripts/stranger-moves.sh plays many more. A failing sequence
# prints its seed, its steps and what failed, and plays again alone with
#   python3 tests/cli/stranger_moves.py --galvora BUILD/bin/galvora --work DIR --seed SEED
source "$(dirname "$0")/batch_support.sh" "$1"
python3 "$(dirname "$0")/stranger_moves.py" --galvora "$galvora" --work "$tmp/w" --first 1 --count 30
