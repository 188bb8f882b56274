#!/usr/bin/env bash
# The long run of the stranger's-moves test (tests/cli/stranger_moves.py):
# many more seeded sequences than make test plays, each in a scratch folder of
# its own with its own home and trash (the tester's are never touched).
#   scripts/stranger-moves.sh [COUNT [FIRST-SEED]] [OPTION...]
#       COUNT sequences (default 500) from FIRST-SEED (default 1000)
#   scripts/stranger-moves.sh --seed SEED [OPTION...]
#       one sequence again, every step printed (failing or not), its folder
#       kept
# An option goes to stranger_moves.py: --steps K (steps a sequence, default 12).
# BUILD names the build whose program runs (default build/test, the
# sanitizers' build of make test). The folders of failing sequences are kept
# and named at the end.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/test}
galvora=$build/bin/galvora
[ -x "$galvora" ] || { echo "no program at $galvora (build it first, or set BUILD)" >&2; exit 2; }
args=()
if [ "${1:-}" = --seed ]; then
  args=(--seed "$2"); shift 2
else
  count=500 first=1000
  case ${1:-} in [0-9]*) count=$1; shift ;; esac
  case ${1:-} in [0-9]*) first=$1; shift ;; esac
  args=(--first "$first" --count "$count")
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/stranger-moves.XXXXXX")
python3 "$root/tests/cli/stranger_moves.py" --galvora "$galvora" --work "$work" "${args[@]}" "$@"
status=$?
if [ -z "$(ls -A "$work")" ]; then
  rmdir "$work"
else
  echo "the folders of the failing or replayed sequences: $work"
fi
exit $status
