#!/usr/bin/env bash
# Runs a command on the current X display under a window manager (Openbox),
# which frames the windows as a desktop does, and ends the window manager
# after it; the status and the output are the command's. The command finds
# the window manager's process in WINDOW_MANAGER_PID (a test may hold it for
# a moment, as a busy desktop is slow to frame a window).
#   xvfb-run -a scripts/with-window-manager.sh <command> [arguments...]
set -uo pipefail
command -v openbox >/dev/null || { echo "openbox is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
[ $# -gt 0 ] || { echo "usage: $0 <command> [arguments...]" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '%q ' "$@" >"$tmp/command"
# Openbox runs the start-up command once it manages the screen; the command's
# end asks it to exit.
cat >"$tmp/run" <<INNER
#!/usr/bin/env bash
cd $(printf '%q' "$PWD")
export WINDOW_MANAGER_PID=\$PPID
bash -c "\$(cat '$tmp/command')" >'$tmp/out' 2>&1
echo \$? >'$tmp/status'
openbox --exit
INNER
chmod +x "$tmp/run"
openbox --sm-disable --startup "$tmp/run" >"$tmp/openbox.log" 2>&1
cat "$tmp/out" 2>/dev/null
status=$(cat "$tmp/status" 2>/dev/null)
[ -n "$status" ] || { echo "the window manager ended before the command did:" >&2; cat "$tmp/openbox.log" >&2; exit 1; }
exit "$status"
