#!/usr/bin/env bash
# Runs a fuzz target a fixed number of times from its committed corpus; new
# inputs go to a scratch directory, so the committed corpus stays as it is.
set -euo pipefail
ziel=$1 korpus=$2 laeufe=$3 laenge=$4
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
cd "$arbeit"
"$ziel" -runs="$laeufe" -seed=1 -max_len="$laenge" -timeout=10 -print_final_stats=1 "$arbeit" "$korpus"
