#!/usr/bin/env bash
# The program's answers to its command line: help and version without a
# display, no display, and an argument it passes over.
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
ohne_anzeige=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
pruefe 0 "Usage: .*dazodizi \[options\]" "${ohne_anzeige[@]}" "$programm" --help
pruefe 0 "Welt von 80 mal 24 Feldern" "${ohne_anzeige[@]}" "$programm" -h
pruefe 0 "^dazodizi [0-9]" "${ohne_anzeige[@]}" "$programm" --version
pruefe 0 "^dazodizi [0-9]" "${ohne_anzeige[@]}" "$programm" -v

# Any other argument is named on one line and the window starts all the same;
# the window is closed from outside once it is up.
meldungen=$(mktemp)
trap 'rm -f "$meldungen"' EXIT
QT_QPA_PLATFORM=offscreen timeout -s TERM 3 "$programm" --seed 5 2>"$meldungen"
status=$?
if [ "$status" -ne 124 ]; then
    echo "FAIL: with an argument the program ended by itself (status $status)"
    fehler=1
fi
if [ "$(grep -c '^dazodizi:' "$meldungen")" -ne 1 ] ||
    ! grep -q "nimmt keine Argumente an und übergeht: --seed 5" "$meldungen"; then
    echo "FAIL: with an argument the program said: $(cat "$meldungen")"
    fehler=1
fi
exit $fehler
