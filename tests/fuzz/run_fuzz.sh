#!/usr/bin/env bash
# Runs one fuzz target for a bounded time on its seed corpus. New inputs go to a scratch folder
# that is removed afterwards; an input that fails is kept in the working folder as failure-*.
set -euo pipefail
target=$1 seeds=$2 seconds=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$PWD/failure-$(basename "$target")-" "$scratch" "$seeds"
