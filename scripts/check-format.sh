#!/usr/bin/env bash
# Fails when a C++ file of the tree is not laid out as .clang-format says.
# The version is pinned: another clang-format may lay the same code out differently.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
    echo "check-format: $formatter is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
if ! "$formatter" --dry-run --Werror "${files[@]}" 2>"$report"; then
    grep -E '^[^ ].*(warning|error):' "$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    echo "check-format: the files above differ from .clang-format; run:" >&2
    echo "  git ls-files -- '*.h' '*.cpp' | xargs $formatter -i" >&2
    exit 1
fi
