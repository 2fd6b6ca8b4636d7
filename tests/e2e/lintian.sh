#!/usr/bin/env bash
# Builds the Debian package and holds it to Debian's own checker: no error
# and no warning. Informational tags are shown, not counted.
set -euo pipefail
bauordner=$1
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
cpack --config "$bauordner/CPackConfig.cmake" -G DEB -B "$arbeit" >/dev/null
# lintian notes that it runs as root, which the tests do; that note is no finding.
lintian --info --display-info --fail-on error,warning "$arbeit"/dazodizi_*.deb 2>&1 |
    grep -v 'running with root privileges is not recommended' || true
exit "${PIPESTATUS[0]}"
