#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root, starts the
# installed program on a virtual display, looks at its window, and removes
# the scratch root again.
set -euo pipefail
bauordner=$1 fensterfoto=$2 ausgabe=$3
hier=$(cd "$(dirname "$0")" && pwd)
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

cpack --config "$bauordner/CPackConfig.cmake" -G DEB -B "$arbeit/paket" >/dev/null
paket=$(ls "$arbeit"/paket/dazodizi_*.deb)
abhaengig=$(dpkg-deb -f "$paket" Depends)
echo "Depends: $abhaengig"
for noetig in libqt6widgets6 libqt6gui6 libc6 qt6-qpa-plugins; do
    grep -q "$noetig" <<<"$abhaengig" || { echo "the package does not depend on $noetig" >&2; exit 1; }
done

wurzel=$arbeit/wurzel
dpkg-deb -x "$paket" "$wurzel"
for datei in usr/bin/dazodizi usr/bin/dazodizi-sim usr/share/applications/org.dazodizi.Dazodizi.desktop \
    usr/share/metainfo/org.dazodizi.Dazodizi.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/org.dazodizi.Dazodizi.svg \
    usr/share/icons/hicolor/48x48/apps/org.dazodizi.Dazodizi.png \
    usr/share/doc/dazodizi/copyright usr/share/doc/dazodizi/changelog.gz \
    usr/share/man/man1/dazodizi.1.gz usr/share/man/man1/dazodizi-sim.1.gz; do
    [ -e "$wurzel/$datei" ] || { echo "the package lacks /$datei" >&2; exit 1; }
done
grep -qx 'Exec=dazodizi' "$wurzel/usr/share/applications/org.dazodizi.Dazodizi.desktop"
# The manual pages follow the options the programs themselves list.
for option in --seed --generations --runs --jobs --until --load --dump --trace-draws --stats --plot --summary --animation --quiet; do
    zcat "$wurzel/usr/share/man/man1/dazodizi-sim.1.gz" | grep -qF -- "${option//-/\\-}" ||
        { echo "the manual page of dazodizi-sim lacks $option" >&2; exit 1; }
done
for option in --load --seed; do
    zcat "$wurzel/usr/share/man/man1/dazodizi.1.gz" | grep -qF -- "${option//-/\\-}" ||
        { echo "the manual page of dazodizi lacks $option" >&2; exit 1; }
done
"$wurzel/usr/bin/dazodizi-sim" --seed 1 --generations 3 --quiet >/dev/null 2>&1
# The Python module, where it was built, lies in Debian's path for modules,
# names what it needs, and works from there.
modul=$(find "$wurzel/usr/lib/python3/dist-packages/dazodizi" -name '_dazodizi.cpython-*.so' 2>/dev/null)
if [ -n "$modul" ]; then
    for noetig in python3-numpy python3-pandas python3-tqdm 'python3 (>= '; do
        grep -qF "$noetig" <<<"$abhaengig" || { echo "the package does not depend on $noetig" >&2; exit 1; }
    done
    grep -qF python3-distributed <<<"$(dpkg-deb -f "$paket" Recommends)" ||
        { echo "the package does not recommend python3-distributed" >&2; exit 1; }
    (cd "$arbeit" && PYTHONPATH=$wurzel/usr/lib/python3/dist-packages /usr/bin/python3 -c \
        'import dazodizi, pickle; assert dazodizi.__file__.startswith("'"$wurzel"'"); assert len(dazodizi.run(seed=1, generations=3)) == 4; assert pickle.loads(pickle.dumps(dazodizi.run)) is dazodizi.run')
fi

bash "$hier/../xvfb.sh" bash "$hier/fenster.sh" "$wurzel/usr/bin/dazodizi" "$fensterfoto" "$ausgabe"
