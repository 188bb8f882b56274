#!/usr/bin/env bash
# The base folder moved away while a run makes its pictures or its pages
# take their places: 120 photos in
# three albums under the album profile, the gallery inside the base folder or
# outside it, or under the built-in profile, whose gallery is the base folder
# itself. The run notices that its base folder is no longer the folder it
# began with: it stops with one message naming the folder and why, names no
# picture, folder or page on its own, ends with status 1 and opens no page,
# and makes nothing at the old place (no folder, no record); a folder put in
# its place gets nothing. The pages of the run before stay as they were, no
# side file of a page that had not yet taken its place stays in the folder
# at its new place, and a run over the folder there makes the whole gallery.
#
# The move comes at a fixed point of the run, whatever the machine's speed.
# Where the pictures are made before their pages (the album profile as it is
# shipped, the built-in profile), the run's stderr is a pipe of one page that the test reads: when
# it has read the line of the first picture "p10", it moves the folder; the
# run cannot write the lines of more than the next few pictures, let alone
# end, until the test reads on. Elsewhere the profile's hook (`_init` before
# the first picture; `_initpic` at the 50th picture, where each picture is
# made in its turn between the pages) leaves a mark in the gallery and waits
# until the file "hold" is no longer in the base folder under its name,
# which only the move takes away. While the pages take their places at the
# end, a preloaded stand-in holds the run at the rename of one page until the
# move is done.
source "$(dirname "$0")/batch_support.sh" "$1"
cc -shared -fPIC -O1 -o "$tmp/rename_wait_shim.so" "$(dirname "$0")/rename_wait_shim.c" -ldl ||
  { echo "FAILED: the stand-in that waits at a rename does not build"; exit 1; }

W=$tmp/w
base=$W/base
moved=$W/moved
profiles=$XDG_DATA_HOME/galvora/profiles
mkdir -p "$profiles"

# The album profile with a hook that waits at `hook`: `_init`, or `_initpic`
# at the 50th picture page, with a `_clone` hook (doing nothing) that has
# each picture made in its turn, just before its pages.
waiting_album() {  # hook
  {
    tr -d '\r' <"$GALVORA_SOURCE_DIR/resources/profiles/album.qvp" | sed 's/$/\r/'
    printf '!*warten\r\n'
    printf '!+function wait_here()\r\n!+{\r\n'
    printf '!+  global clone_absolute, html_path;\r\n'
    printf '!+  x = write(clone_absolute + "/" + html_path + "/begun.txt", "x");\r\n'
    printf '!+  while (exist("%s"));\r\n' "$base/hold"
    printf '!+}\r\n'
    if [ "$1" = _init ]; then
      printf '!+function _init()\r\n!+{\r\n!+  wait_here();\r\n!+}\r\n'
    else
      printf '!+function _init()\r\n!+{\r\n!+  global made;\r\n!+  made = 0;\r\n!+}\r\n'
      printf '!+function _clone()\r\n!+{\r\n!+}\r\n'
      printf '!+function _initpic()\r\n!+{\r\n!+  global made;\r\n!+  made = made + 1;\r\n'
      printf '!+  if (made == 50) wait_here();\r\n!+}\r\n'
    fi
  } >"$profiles/album$1.qvp"
}
waiting_album _init
waiting_album _initpic

fresh() {
  rm -rf "$W"
  local album i
  for album in eins zwei drei; do
    for i in $(seq -w 1 40); do jpeg "$base/$album/p$i.jpg"; done
  done
  md5sum "$base"/*/*.jpg | sed "s|$base/||" >"$tmp/originals"
}

# Runs the command after the first two, its stdout into $tmp/out and its
# stderr, through a pipe of one page, into $tmp/err; moves the folder $1 to
# $2 once the line "p10" has come. The command's status.
move_at_p10() {
  tmp=$tmp python3 -c '
import fcntl, os, subprocess, sys
folder, moved, command = sys.argv[1], sys.argv[2], sys.argv[3:]
tmp = os.environ["tmp"]
read_end, write_end = os.pipe()
fcntl.fcntl(write_end, 1031, 4096)  # F_SETPIPE_SZ
with open(tmp + "/out", "wb") as out:
    run = subprocess.Popen(command, stdout=out, stderr=write_end)
os.close(write_end)
with os.fdopen(read_end, "rb") as lines, open(tmp + "/err", "wb") as err:
    for line in lines:
        err.write(line)
        if line.rstrip(b"\r\n") == b"p10" and os.path.isdir(folder):
            os.rename(folder, moved)
sys.exit(run.wait())
' "$@"
}

# Swaps two folders in one step: the folder put in the place of the base
# folder is there from the moment the base folder is not.
exchange() {
  python3 -c '
import ctypes, sys
libc = ctypes.CDLL(None, use_errno=True)
if libc.renameat2(-100, sys.argv[1].encode(), -100, sys.argv[2].encode(), 2) != 0:
    raise OSError(ctypes.get_errno(), "renameat2", sys.argv[1])
' "$1" "$2"
}

# name | profile (album, Voreinstellung: as shipped; album_init,
# album_initpic: waiting in that hook; album@PAGE: as shipped, waiting
# where PAGE takes its place) | the gallery (below the base folder,
# an absolute folder, or - for the base folder itself) | a run before (without
# the album drei) | move | why the message says it went
gone='kann nicht gelesen werden: es existiert nicht'
replaced='kann nicht gelesen werden: es ist nicht mehr das Verzeichnis, mit dem der Lauf begann'
rows=(
  "the shipped album profile, moved while it makes the pictures|album|album|no|mv|$gone"
  "the shipped album profile, moved over a gallery made before|album|album|yes|mv|$gone"
  "the built-in profile, the gallery in the base folder itself|Voreinstellung|-|yes|mv|$gone"
  "moved before the first picture|album_init|album|no|mv|$gone"
  "moved at the 50th picture, made between the pages|album_initpic|album|yes|mv|$gone"
  "moved at the 50th picture, the gallery outside|album_initpic|$W/web|yes|mv|$gone"
  "another folder put in its place|album_initpic|album|yes|exchange|$replaced"
  "moved while its pages take their places|album@p20.html|album|no|mv|$gone"
)
for line in "${rows[@]}"; do
  IFS='|' read -r name profile gallery before move why <<<"$line"
  wait_at=
  case $profile in *@*) wait_at=${profile#*@}; profile=${profile%@*} ;; esac
  fresh
  case $gallery in
    /*) out=$gallery ;;
    -) out=$base ;;
    *) out=$base/$gallery ;;
  esac
  run_over() {
    command=("$galvora" "/Profile=$profile" "/Basedir=$1" /Level=1 /LAUNCH_BROWSER=0)
    [ "$gallery" = - ] || command+=("/CLONE_PATH=$gallery")
  }
  run_over "$base"
  if [ "$before" = yes ]; then
    mv "$base/drei" "$W/drei"
    "${command[@]}" >"$tmp/out" 2>"$tmp/err"; rc=$?
    check "$name: the run before: status 0" '[ $rc -eq 0 ] || show_run "$rc" "$tmp/err"'
    mv "$W/drei" "$base/drei"
    rm -f "$out/html/begun.txt"
    (cd "$out" && find . -type f -printf '%p %s %T@\n' | sort) >"$tmp/before"
  fi
  if [ -n "$wait_at" ]; then
    touch "$base/hold"
    GALVORA_WAIT_RENAME=$wait_at GALVORA_WAIT_MARK=$W/renaming GALVORA_WAIT_HOLD=$base/hold \
      LD_PRELOAD=$tmp/rename_wait_shim.so ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
      "${command[@]}" >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    wait_until '[ -e "$W/renaming" ]' "$pid" && mv "$base" "$moved"
    wait "$pid"; rc=$?
    rm -f "$moved/hold"
  elif [ "$profile" = album ] || [ "$profile" = Voreinstellung ]; then
    move_at_p10 "$base" "$moved" "${command[@]}"; rc=$?
  else
    touch "$base/hold"
    [ "$move" = exchange ] && mkdir "$W/other" && printf 'notes' >"$W/other/notes.txt"
    "${command[@]}" >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    if wait_until '[ -e "$out/html/begun.txt" ]' "$pid"; then
      if [ "$move" = exchange ]; then
        exchange "$W/other" "$base" && mv "$W/other" "$moved"
      else
        mv "$base" "$moved"
      fi
    fi
    wait "$pid"; rc=$?
    rm -f "$moved/hold"
  fi
  case $out in "$base") out=$moved ;; "$base"/*) out=$moved/${out#"$base"/} ;; esac
  tr -d '\r' <"$tmp/err" >"$tmp/said"

  check "$name: status 1" '[ $rc -eq 1 ] || show_run "$rc" "$tmp/err"'
  check "$name: one message, naming the folder and why" \
    '[ "$(grep -c "^Galvora: Das Basisverzeichnis$" "$tmp/said")" = 1 ] &&
     [ "$(grep -A2 "^Galvora: Das Basisverzeichnis$" "$tmp/said" | tail -n 2)" = "$base"$'"'"'\n'"'"'"$why" ] ||
     { cat "$tmp/said"; false; }'
  check "$name: no other line names the folder" '[ "$(grep -c -F "$base" "$tmp/said")" = 1 ] || { cat "$tmp/said"; false; }'
  check "$name: no picture, folder or page named on its own" \
    '! grep -E "Image-Error|Fehler|nicht geschrieben|nicht angelegt|konnte nicht|Platte" "$tmp/said"'
  check "$name: the run failed" 'grep -qx "Der Lauf ist gescheitert." "$tmp/said"'
  check "$name: no page to open" '[ ! -s "$tmp/out" ]'
  if [ "$move" = exchange ]; then
    check "$name: the folder in its place gets nothing" '[ "$(find "$base" | sort | tr "\n" " ")" = "$base $base/notes.txt " ]'
  else
    check "$name: nothing made at the old place" '[ ! -e "$base" ] || { find "$base" | head; false; }'
  fi
  check "$name: the originals as they were" '(cd "$moved" && md5sum -c --quiet "$tmp/originals")'
  check "$name: no side file left" \
    '[ -z "$(find "$moved" "$W/web" -name ".galvora-*" -not -name ".galvora-record" 2>/dev/null)" ] ||
     { find "$moved" "$W/web" -name ".galvora-*" -not -name ".galvora-record" | head; false; }'
  if [ "$before" = yes ]; then
    # What the run made itself (the clones and thumbnails of the new album,
    # the mark) aside, the gallery of the run before is as it was.
    rm -f "$out/html/begun.txt"
    check "$name: the gallery of the run before as it was" \
      'diff <(grep -v -e "/drei/" -e "/\.galvora-record " "$tmp/before") \
            <(cd "$out" && find . -type f -not -path "*/drei/*" -not -name ".galvora-record" -printf "%p %s %T@\n" | sort)'
  fi

  # The folder at its new place makes the whole gallery.
  run_over "$moved"
  "${command[@]}" >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "$name: a run at the new place: status 0" '[ $rc -eq 0 ] || show_run "$rc" "$tmp/err"'
  check "$name: a run at the new place: every thumbnail" '[ "$(find "$out/thumbs" -name "p*.jpg" | wc -l)" = 120 ]'
  check "$name: a run at the new place: every page whole" 'python3 "$(dirname "$0")/check_pages.py" "$out/html"'
done

exit $fail
