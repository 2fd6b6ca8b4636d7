"""Every object file the module is linked from was compiled as
position-independent code. A build whose flags make the compiler reach a
symbol directly (the sanitizers' do) cannot link a shared module from one
that was not, while this configuration links it either way: so the flags
are read from the build itself.

lageunabhaengig.py NINJA BUILD_DIR MODULE
"""
import json
import os
import shlex
import subprocess
import sys

ninja, bau, modul = sys.argv[1:4]
eingaben = subprocess.run([ninja, "-C", bau, "-t", "inputs", os.path.relpath(modul, bau)],
                          check=True, capture_output=True, text=True).stdout.split()
objekte = [e for e in eingaben if e.endswith(".o")]
befehle = {}
with open(os.path.join(bau, "compile_commands.json"), encoding="utf-8") as f:
    for eintrag in json.load(f):
        teile = shlex.split(eintrag["command"])
        if "-o" in teile:
            ziel = os.path.join(eintrag["directory"], teile[teile.index("-o") + 1])
            befehle[os.path.relpath(ziel, bau)] = teile
fehlt = [o for o in objekte if o not in befehle]
ohne = [o for o in objekte if o in befehle and "-fPIC" not in befehle[o]]
if not objekte or fehlt or ohne:
    print("objects of the module:", len(objekte))
    for o in fehlt:
        print("no compile command:", o)
    for o in ohne:
        print("not position-independent:", o)
    sys.exit(1)
print(len(objekte), "objects, each position-independent")
