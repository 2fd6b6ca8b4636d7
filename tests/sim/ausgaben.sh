#!/usr/bin/env bash
# Where the real binary writes its outputs: files, links, devices, pipes and
# standard output. After each case the contents are right and nothing else
# in the folder changed. The cases run in a mount namespace of their own with
# a /dev of their own, so that a runner that replaced /dev/stdout would break
# only that copy and not the machine running the tests.
set -uo pipefail
sim=$(realpath "$1")

if [ "${AUSGABEN_EIGENES_DEV:-}" != 1 ]; then
    if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
        AUSGABEN_EIGENES_DEV=1 exec unshare --mount --propagation private bash "$0" "$@"
    fi
    echo "no private mount namespace here (needs root): the cases run against the real /dev"
else
    mount -t tmpfs -o mode=755 dazodizi-dev /dev || exit 1
    mknod -m 666 /dev/null c 1 3
    ln -s /proc/self/fd /dev/fd
    ln -s /proc/self/fd/0 /dev/stdin
    ln -s /proc/self/fd/1 /dev/stdout
    ln -s /proc/self/fd/2 /dev/stderr
fi

ordner=$(mktemp -d)
trap 'chmod -R u+w "$ordner"; rm -rf "$ordner"' EXIT
chmod 755 "$ordner"
fehler=0
scheitern() { echo "FAIL: $*"; fehler=1; }

# The counts every case writes, and what a summary of the same run holds.
erwartet=$ordner/.erwartet
"$sim" --seed 5 --generations 3 --quiet >"$erwartet" 2>/dev/null || { echo "FAIL: no reference run"; exit 1; }
lauf() { "$sim" --seed 5 --generations 3 --quiet "$@" 2>>"$ordner/.meldungen"; }
# The modes of what is made here.
m=$(printf '%o' $((0666 & ~$(umask))))
dm=$(printf '%o' $((0777 & ~$(umask))))

# The folder's names, kinds, modes and link targets, without the reference.
bild() { (cd "$1" && find . -mindepth 1 ! -name .erwartet ! -name .meldungen -printf '%p %y %m %l\n' | sort); }
# A case in a folder of its own: `vorher` is what the folder held before,
# `nachher` what it must hold after, besides what was there.
fall() { # name
    fallname=$1
    fall=$ordner/$1
    mkdir "$fall"
    cd "$fall" || exit 1
}
pruefen() { # expected status, actual status, file that must hold the counts or "", expected new entries...
    local soll=$1 ist=$2 ziel=$3
    shift 3
    [ "$ist" -eq "$soll" ] || scheitern "$fallname: status $ist, not $soll"
    [ -z "$ziel" ] || cmp -s "$ziel" "$erwartet" || scheitern "$fallname: $ziel does not hold the counts"
    local nachher
    nachher=$(bild "$fall")
    local soll_bild
    soll_bild=$(printf '%s\n' "${vorher[@]}" "$@" | grep -v '^$' | sort)
    [ "$nachher" = "$soll_bild" ] || scheitern "$fallname: the folder holds
$nachher
and not
$soll_bild"
    cd "$ordner" || exit 1
}

fall bestehend
echo alt >f.csv && chmod 600 f.csv
vorher=("./f.csv f 600 ")
lauf --stats f.csv
pruefen 0 $? f.csv "./f.csv-metadata.json f $m "

fall neu
vorher=()
lauf --stats neu.csv
pruefen 0 $? neu.csv "./neu.csv f $m " "./neu.csv-metadata.json f $m "

fall link
echo alt >f.csv && ln -s f.csv l
vorher=("./f.csv f $m " "./l l 777 f.csv")
lauf --stats l
pruefen 0 $? f.csv "./f.csv-metadata.json f $m "

fall kette
mkdir unten && echo alt >unten/f.csv && ln -s unten/f.csv l1 && ln -s l1 l2
vorher=("./unten d $dm " "./unten/f.csv f $m " "./l1 l 777 unten/f.csv" "./l2 l 777 l1")
lauf --stats l2
pruefen 0 $? unten/f.csv "./unten/f.csv-metadata.json f $m "

fall haengend
ln -s ziel.csv d
vorher=("./d l 777 ziel.csv")
lauf --stats d
pruefen 0 $? ziel.csv "./ziel.csv f $m " "./ziel.csv-metadata.json f $m "

fall null
vorher=()
lauf --stats /dev/null
pruefen 0 $? ""
[ -c /dev/null ] || scheitern "/dev/null is no longer a device"

fall strich
vorher=()
lauf --stats - >"$ordner/strich.out"
pruefen 0 $? "$ordner/strich.out"

for name in /dev/stdout /dev/fd/1 /proc/self/fd/1; do
    fall "pipe${name//\//_}"
    vorher=()
    lauf --stats "$name" | cat >"$ordner/pipe.out"
    pruefen 0 "${PIPESTATUS[0]}" "$ordner/pipe.out"

    # On a regular file: written where the descriptor stands, so what the
    # shell appended to stays, and nothing is made beside the file.
    fall "datei${name//\//_}"
    echo davor >davor.txt
    vorher=("./davor.txt f $m ")
    lauf --stats "$name" >>davor.txt
    status=$?
    { echo davor; cat "$erwartet"; } | cmp -s - davor.txt || scheitern "$fallname: davor.txt is not its line and the counts"
    pruefen 0 $status ""
done
[ "$(readlink /dev/stdout)" = /proc/self/fd/1 ] || scheitern "/dev/stdout is no longer the link it was"

fall fifo
mkfifo rohr
vorher=("./rohr p $m ")
timeout 60 cat rohr >"$ordner/fifo.out" &
leser=$!
lauf --stats rohr
status=$?
wait "$leser"
pruefen 0 $status "$ordner/fifo.out"

fall ordner
mkdir sub
vorher=("./sub d $dm ")
"$sim" --quiet --stats sub 2>"$ordner/err"
pruefen 2 $? ""
grep -q 'cannot write sub: it is a directory' "$ordner/err" || scheitern "ordner: $(cat "$ordner/err")"

# Root may write anywhere, so the folder without write permission is tried
# as nobody.
fall schreibgeschuetzt
mkdir zu && echo alt >zu/f.csv && chmod 666 zu/f.csv && chmod 555 zu
vorher=("./zu d 555 " "./zu/f.csv f 666 ")
als=()
[ "$(id -u)" -eq 0 ] && als=(setpriv --reuid=65534 --regid=65534 --clear-groups)
"${als[@]}" "$sim" --seed 5 --generations 3 --quiet --stats zu/neu.csv --summary zu/f.csv 2>"$ordner/err"
status=$?
[ "$(cat zu/f.csv)" = alt ] || scheitern "schreibgeschuetzt: zu/f.csv changed"
pruefen 1 $status ""
grep -q 'Permission denied' "$ordner/err" || scheitern "schreibgeschuetzt: $(cat "$ordner/err")"

fall zweimal_standard
vorher=()
"$sim" --quiet --stats - --summary /dev/stdout >"$ordner/zweimal.out" 2>"$ordner/err"
pruefen 2 $? ""
grep -q 'options --stats and --summary both name standard output' "$ordner/err" || scheitern "zweimal: $(cat "$ordner/err")"
[ ! -s "$ordner/zweimal.out" ] || scheitern "zweimal: something went to standard output"

exit $fehler
