#!/usr/bin/env bash
# A data file of the tests named like one the program ships (Formulas,
# Fractals, Palettes, Help, UserInterface) is a copy of it, byte for byte:
# a copy that drifted let the tests pass on what the program does not
# ship. A test that needs other content names its file otherwise (the GUI
# tests' fixtures, which replace shipped files on purpose, are not data).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
FAILED=0
checked=0
while IFS= read -r -d '' copy; do
    # The name as a pattern of find that matches only itself.
    name=$(basename "$copy" | sed 's/[][*?\\]/\\&/g')
    while IFS= read -r -d '' shipped; do
        checked=$((checked + 1))
        if ! cmp -s "$copy" "$shipped"; then
            echo "shippedcopies: FAIL: ${copy#$ROOT/} differs from ${shipped#$ROOT/}"
            FAILED=1
        fi
    done < <(find "$ROOT/Formulas" "$ROOT/Fractals" "$ROOT/Palettes" "$ROOT/Help" "$ROOT/UserInterface" \
                  -type f -name "$name" -print0)
done < <(find "$ROOT/tests/data" -type f -print0)
echo "shippedcopies: $checked copies compared"
[ $FAILED -eq 0 ] && echo "shippedcopies: passed"
exit $FAILED
