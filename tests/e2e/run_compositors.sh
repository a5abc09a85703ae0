#!/usr/bin/env bash
# Runs the launch wait on the desktops most users run, headless: GNOME Shell and KWin, each with
# the program natively on Wayland and through Xwayland (compositor_scenarios.py).
#   tests/e2e/run_compositors.sh <mitoran binary> [Gnome|KWin|Gnome.test_through_xwayland ...]
# Each desktop runs in a session bus of its own; everything is stopped when it ends, also on a
# timeout (E2E_TIMEOUT seconds per desktop, 300). E2E_KEEP=1 keeps the logs and screenshots.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: $0 <mitoran binary> [Gnome|KWin ...]" >&2; exit 2; }
export MITORAN_BIN
MITORAN_BIN=$(realpath "$1")
shift
export MITORAN_SAMPLE=${MITORAN_SAMPLE:-$(realpath "$HERE/../../sample")}
export E2E_TMP
E2E_TMP=$(mktemp -d /tmp/mitoran-desktops.XXXXXX)
cleanup() {
    if [ -n "${E2E_KEEP:-}" ]; then echo "kept: $E2E_TMP" >&2; else rm -rf "$E2E_TMP"; fi
}
trap cleanup EXIT

# Xwayland's socket folder: mutter refuses one that not everyone may write to, as a folder first
# made by a server started under umask 022 is.
mkdir -p /tmp/.X11-unix
[ "$(stat -c %a /tmp/.X11-unix)" = 1777 ] || chmod 1777 /tmp/.X11-unix

export PYTHONPATH=$HERE${PYTHONPATH:+:$PYTHONPATH} PYTHONDONTWRITEBYTECODE=1 LC_ALL=C.UTF-8
cd "$HERE"
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(Gnome KWin)
status=0
for name in "${names[@]}"; do
    # The bus's own chatter about services it starts is left out.
    timeout --kill-after=10 "${E2E_TIMEOUT:-300}" dbus-run-session -- \
        /usr/bin/python3 -W ignore::DeprecationWarning -m unittest -v "compositor_scenarios.$name" \
        2>&1 | grep --line-buffered -v '^dbus-daemon\[' || status=$?
done
exit "$status"
