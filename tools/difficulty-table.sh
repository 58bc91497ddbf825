#!/bin/sh
# Measures how hard each level is for the player-like bot and saves the difficulty report as a
# Markdown table, with the run's settings and the processor time it took.
#
#   tools/difficulty-table.sh [RUNS [SEED [OUT]]]
#
# RUNS plays per level (20 by default), SEED the report's seed (1), OUT the table's file
# (build/difficulty.md). Uses the release build (make build-release) unless BOTTLE_RANGE names
# another executable.
set -eu

runs=${1:-20}
seed=${2:-1}
out=${3:-build/difficulty.md}
exe=${BOTTLE_RANGE:-build/release/bottle-range}

if [ ! -x "$exe" ]; then
    echo "difficulty-table: no executable at $exe (make build-release first)" >&2
    exit 2
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
start=$(date +%s.%N)
"$exe" --headless --difficulty-report --runs "$runs" --seed "$seed" 2>/dev/null >"$report"
end=$(date +%s.%N)

mkdir -p "$(dirname "$out")"
{
    echo "Difficulty for the player-like bot: $runs plays per level, seed $seed."
    echo
    echo "| Level | Won | Seconds left | Bullets spare | Three stars |"
    echo "|---:|---:|---:|---:|---:|"
    # "level N: won P%, seconds left S, bullets spare B, three stars T%"
    sed -e 's/^level \([0-9]*\): won \([^,]*\), seconds left \([^,]*\), bullets spare \([^,]*\), three stars \(.*\)$/| \1 | \2 | \3 | \4 | \5 |/' "$report"
    echo
    awk -v s="$start" -v e="$end" 'BEGIN { printf "Measured in %.1f s.\n", e - s }'
} >"$out"
cat "$out"
