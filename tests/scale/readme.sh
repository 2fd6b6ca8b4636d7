#!/usr/bin/env bash
# The README shows each scale-out recipe as it stands in scripts/schar: the
# code block after the line "<!-- scripts/schar/NAME -->" is the file.
set -uo pipefail
wurzel=$1
fehler=0
for rezept in "$wurzel"/scripts/schar/*.sh; do
    name=scripts/schar/$(basename "$rezept")
    block=$(awk -v marke="<!-- $name -->" '
        $0 == marke { gefunden = 1; next }
        gefunden && /^```/ { if (drin) exit; drin = 1; next }
        drin { print }' "$wurzel/README.md")
    if [ "$block" != "$(cat "$rezept")" ]; then
        echo "FAIL: the README does not show $name as it stands"
        fehler=1
    fi
done
exit $fehler
