#!/usr/bin/env bash
# Fails when a feature includes the presentation code of another feature. What several features
# draw lives in features/common, which, like the rest of the shell (app/, l10n/, utils/), takes
# of the features only their records (data/models, the layer below the shell); a screen or a
# part of a screen owned by one feature reaches another through the page registry. Only
# features/screens, which fills the registry, includes the screens of every feature.
set -euo pipefail
cd "$(dirname "$0")/../src"

found=$(
    grep -rnE --include='*.h' --include='*.cpp' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*"features/' features app l10n utils |
        awk -F: '{
            # The including side: its feature, or "shell" for common and the shell folders.
            split($1, path, "/")
            from = path[1] == "features" ? path[2] : "shell"
            if (from == "common") from = "shell"
            if (from == "screens") next
            if (match($3, /"features\/[a-z_]+\//) == 0) next
            to = substr($3, RSTART + 10, RLENGTH - 11)
            if (to == from || to == "common") next
            if (from == "shell" ? $3 !~ /\/data\/models\// : $3 ~ /\/presentation\//)
                print "  src/" $1 ":" $2 ": " $3
        }'
)
if [[ -n "$found" ]]; then
    echo "check-feature-includes: these includes cross from one feature into another's screens:" >&2
    echo "$found" >&2
    echo "check-feature-includes: move a shared component to features/common, or reach the" >&2
    echo "  other feature's screen through the page registry (app/page_registry.h)" >&2
    exit 1
fi
