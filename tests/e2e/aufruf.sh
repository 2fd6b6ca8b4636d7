#!/usr/bin/env bash
# The program's answers to a wrong start: no display, an argument it does not take.
set -uo pipefail
programm=$1
fehler=0

pruefe() { # expected status, expected text, command...
    local status=$1 text=$2
    shift 2
    local ausgabe
    ausgabe=$("$@" 2>&1)
    local ist=$?
    if [ "$ist" -ne "$status" ] || ! grep -q -- "$text" <<<"$ausgabe"; then
        echo "FAIL: $* gave status $ist and: $ausgabe (wanted status $status and '$text')"
        fehler=1
    fi
}

pruefe 1 "keine grafische Anzeige" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$programm"
pruefe 2 'unbekanntes Argument "--seed"' env QT_QPA_PLATFORM=offscreen "$programm" --seed 5
exit $fehler
