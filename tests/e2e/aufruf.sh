#!/usr/bin/env bash
# The program's answers to its command line: help and version without a
# display, no display, a bad seed, world file, stop condition or --param
# refused before any window, and an argument it passes over.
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
pruefe 0 "--param <NAME=WERT>  Setzt einen Parameter" "${ohne_anzeige[@]}" "$programm" --help
pruefe 0 "Welt von 80 mal 24 Feldern" "${ohne_anzeige[@]}" "$programm" -h
pruefe 0 "^dazodizi [0-9]" "${ohne_anzeige[@]}" "$programm" --version
pruefe 0 "^dazodizi [0-9]" "${ohne_anzeige[@]}" "$programm" -v

# A bad seed or world file: the message, status 2 and no window, with or
# without a display.
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
zeile() { printf '0:0:0:0:0%.0s ' $(seq 79); printf '0:0:0:0:0\n'; }
for _ in $(seq 24); do zeile; done >"$ordner/gut.txt"
: >"$ordner/leer.txt"
printf '0:0:0\0:0:0\n' >"$ordner/binaer.txt"
head -n 20 "$ordner/gut.txt" >"$ordner/kurz.txt"
{ sed -n 1,2p "$ordner/gut.txt"; printf '2:0:1:12:3 '; sed -n 3p "$ordner/gut.txt" | cut -d' ' -f2-; sed -n '4,$p' "$ordner/gut.txt"; } >"$ordner/bereich.txt"
mkdir "$ordner/ordner"
fall() { # expected text, arguments...
    local text=$1
    shift
    pruefe 2 "$text" "${ohne_anzeige[@]}" "$programm" "$@"
    pruefe 2 "$text" env QT_QPA_PLATFORM=offscreen timeout 10 "$programm" "$@"
}
fall "dazodizi: $ordner/fehlt.txt lässt sich nicht lesen: Datei oder Ordner gibt es nicht" --load "$ordner/fehlt.txt"
fall "dazodizi: $ordner/ordner lässt sich nicht lesen: ein Ordner" --load "$ordner/ordner"
fall "dazodizi: $ordner/leer.txt: die Datei endet nach 0 Reihen" --load "$ordner/leer.txt"
fall "dazodizi: $ordner/binaer.txt, Zeile 1: keine Weltdatei" --load "$ordner/binaer.txt"
fall "dazodizi: $ordner/kurz.txt, Zeile 20: die Datei endet nach 20 Reihen" --load "$ordner/kurz.txt"
fall "dazodizi: $ordner/bereich.txt, Zeile 3, Spalte 1: Zelle „2:0:1:12:3“: KULTUR 12 liegt außerhalb von 1 bis 9" --load "$ordner/bereich.txt"
fall "dazodizi: --seed takes a whole number from 0 to 18446744073709551615, not 'sieben'" --seed sieben
fall "dazodizi: --seed takes a whole number from 0 to 18446744073709551615, not '-1'" --seed=-1
fall "not '18446744073709551616'" --seed 18446744073709551616
fall "dazodizi: --seed is given more than once" --seed 1 --seed 2
fall "dazodizi: --seed needs a value" --seed
fall "dazodizi: --load needs a value" --load=
fall "dazodizi: --until: takes cultures<=K with K from 0 to 8, single-culture or empty, not 'cultures<=9'" --until 'cultures<=9'
fall "dazodizi: --until is given more than once" --until empty --until empty
fall "dazodizi: --param: no parameter is called 'age'; the parameters are max-age, male-draw, start, cultures, foreign-males" --param age=3
fall "dazodizi: --param: max-age takes 1 to 255, not '0'" --param max-age=0
fall "dazodizi: --param: max-age is given twice" --param max-age=3 --param max-age=4
printf '# generation 0\n# parameters: max-age=5 male-draw=15 start=1:1:1 cultures=9 foreign-males=on\n' >"$ordner/benannt.txt"
cat "$ordner/gut.txt" >>"$ordner/benannt.txt"
fall "dazodizi: --param: max-age=6 contradicts $ordner/benannt.txt, whose world was made with max-age=5" --load "$ordner/benannt.txt" --param max-age=6

# The seed used is named; any other argument is named on one line and the
# window starts all the same: it is closed from outside once its messages are
# there and it waits in its event loop (its main thread in poll), which a
# program that ended by itself never does.
meldungen="$ordner/meldungen"
wartet_im_ereignisloop() { grep -q poll "/proc/$1/wchan" 2>/dev/null; }
# Starts the program with the arguments, waits (every 20 ms, at most a
# minute) until it waits for events with the line $1 in its messages, and
# ends it: true if it had not ended by itself.
starten_und_schliessen() {
    local zeile=$1
    shift
    QT_QPA_PLATFORM=offscreen "$programm" "$@" 2>"$meldungen" &
    local pid=$! _
    for _ in $(seq 3000); do
        grep -qx -- "$zeile" "$meldungen" && wartet_im_ereignisloop "$pid" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.02
    done
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    [ $? -eq 143 ]
}
if ! starten_und_schliessen "dazodizi: seed 5" --load "$ordner/gut.txt" --seed 5 --tempo 3; then
    echo "FAIL: with an argument the program ended by itself"
    fehler=1
fi
if [ "$(grep -c '^dazodizi:' "$meldungen")" -ne 2 ] || ! grep -qx "dazodizi: seed 5" "$meldungen" ||
    ! grep -qx "dazodizi: das Programm übergeht: --tempo 3" "$meldungen"; then
    echo "FAIL: with an argument the program said: $(cat "$meldungen")"
    fehler=1
fi
# A stop condition is the program's own, not passed over.
if ! starten_und_schliessen "dazodizi: seed 6" --seed 6 --until single-culture ||
    [ "$(grep -c '^dazodizi:' "$meldungen")" -ne 1 ]; then
    echo "FAIL: with --until the program said: $(cat "$meldungen")"
    fehler=1
fi
starten_und_schliessen "dazodizi: seed [0-9]*" ||
    { echo "FAIL: the program ended by itself: $(cat "$meldungen")"; fehler=1; }
grep -qx "dazodizi: seed [0-9]*" "$meldungen" || { echo "FAIL: no seed named: $(cat "$meldungen")"; fehler=1; }
exit $fehler
