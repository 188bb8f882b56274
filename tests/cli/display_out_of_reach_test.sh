#!/usr/bin/env bash
# A display the environment names that cannot be reached: a stale DISPLAY (an
# X server gone, as a terminal multiplexer or an ssh session keeps it), X11 or
# Wayland asked for through QT_QPA_PLATFORM without a server, a Wayland
# session whose compositor is gone, the console's graphics asked for without
# access to them (a platform that then ends the program while it starts). A batch run runs without a display, as
# where none is named: status 0, the gallery of a run without a display byte
# for byte, the page on stdout, and none of the window toolkit's words. The
# window program says in the user's language that its window needs a display,
# naming the one it could not reach, and ends with status 2, storing nothing;
# a log it was given holds the words too.
source "$(dirname "$0")/batch_support.sh" "$1"

# An X display and a Wayland socket nothing listens on.
n=4242
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A graphics card and a frame buffer that are not there.
printf '{"device": "%s"}\n' "$tmp/no-graphics-card" >"$tmp/kms.json"

# The gallery and stdout of a run without a display, to hold the others against.
make_base
"$galvora" /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "without a display: status 0" '[ $rc -eq 0 ] || show_run "$rc" "$tmp/err"'
mv "$tmp/base" "$tmp/reference"
reference_out=$(sed "s|$tmp/base|BASE|" "$tmp/out")

# name | environment | the display as the message names it
rows=(
  "a stale DISPLAY|DISPLAY=:$n|DISPLAY=:$n"
  "X11 asked for without a server|QT_QPA_PLATFORM=xcb|QT_QPA_PLATFORM=xcb"
  "X11 asked for on a stale DISPLAY|QT_QPA_PLATFORM=xcb DISPLAY=:$n|QT_QPA_PLATFORM=xcb, DISPLAY=:$n"
  "Wayland asked for without a compositor|QT_QPA_PLATFORM=wayland|QT_QPA_PLATFORM=wayland"
  "a Wayland session whose compositor is gone|WAYLAND_DISPLAY=wayland-$n XDG_SESSION_TYPE=wayland|WAYLAND_DISPLAY=wayland-$n"
  "a stale DISPLAY in a Wayland session|DISPLAY=:$n XDG_SESSION_TYPE=wayland|DISPLAY=:$n"
  "the console's frame buffer without access|QT_QPA_PLATFORM=linuxfb:fb=$tmp/no-framebuffer|QT_QPA_PLATFORM=linuxfb:fb=$tmp/no-framebuffer"
  "the console's graphics card without access|QT_QPA_PLATFORM=eglfs QT_QPA_EGLFS_INTEGRATION=eglfs_kms QT_QPA_EGLFS_KMS_CONFIG=$tmp/kms.json|QT_QPA_PLATFORM=eglfs"
)
for line in "${rows[@]}"; do
  IFS='|' read -r name environment named <<<"$line"

  make_base
  env $environment "$galvora" /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "$name, batch run: status 0" '[ $rc -eq 0 ] || show_run "$rc" "$tmp/err"'
  check "$name, batch run: the gallery of a run without a display" 'same_gallery "$tmp/reference" "$tmp/base"'
  check "$name, batch run: the page on stdout" '[ "$(sed "s|$tmp/base|BASE|" "$tmp/out")" = "$reference_out" ]'
  check "$name, batch run: none of the toolkit's words" '! grep -Ei "qt\.|platform plugin|QStandardPaths" "$tmp/err"'

  # A first start, in German and in English.
  for language in de en; do
    rm -rf "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
    if [ $language = de ]; then
      locale=de_DE.UTF-8
      words="Galvora: Das Fenster braucht einen Bildschirm, doch $named ist nicht zu erreichen."
      more="Ohne Bildschirm macht Galvora Galerien mit Batch-Schaltern (galvora --help)."
    else
      locale=en_US.UTF-8
      words="Galvora: The window needs a display, but $named cannot be reached."
      more="Without a display, Galvora makes galleries with batch switches (galvora --help)."
    fi
    env $environment LC_ALL=$locale "$galvora" >"$tmp/out" 2>"$tmp/err"; rc=$?
    check "$name, window program ($language): status 2" '[ $rc -eq 2 ] || show_run "$rc" "$tmp/err"'
    check "$name, window program ($language): says why, naming the display" \
      '[ "$(tr -d "\r" <"$tmp/err")" = "$words"$'"'"'\n'"'"'"$more" ] || { cat "$tmp/err"; false; }'
    check "$name, window program ($language): stores nothing" '[ ! -e "$XDG_CONFIG_HOME" ] && [ ! -s "$tmp/out" ]'
  done
done

# A log given alone holds the words.
env DISPLAY=:$n "$galvora" "/Logfile=$tmp/start.log" >"$tmp/out" 2>"$tmp/err"; rc=$?
check "a log alone: status 2" '[ $rc -eq 2 ] || show_run "$rc" "$tmp/err"'
check "a log alone: the log says why" 'grep -q "Das Fenster braucht einen Bildschirm, doch DISPLAY=:$n ist nicht zu erreichen" "$tmp/start.log"'

exit $fail
