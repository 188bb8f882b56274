#!/usr/bin/env bash
# What the program checks is what it acts on, also when the user (or another
# program) changes the files between the check and the act. A run is held
# under strace at the very system call of an act (hold_at_act.py: the call is
# delayed until the move is made, however long that takes), and the move is
# made in the gap:
# - a profile's script replaces, or appends to, the file t.txt it wrote in
#   the run before, and the user's editor saves its notes in its place (by a
#   rename) while the act is held: the notes stay at their place byte for
#   byte, stderr says the file was saved meanwhile and that the script's
#   write did not take place, the run ends with status 5, and no record
#   proves the notes (the next run's script reads nothing of them);
# - a stranger's clone sends the user's photo, named without proof, to the
#   trash (in a run and in a clean-up), and while the trash's folder is made
#   the album's folder is moved away and a link to the user's documents put
#   in its place: the documents stay untouched, the photo goes whole to the
#   trash from the folder that was checked, and its info and stderr name the
#   place that folder is now, so that a restore puts it back there; the run,
#   whose album's folder leads through a link now, ends with status 1.
source "$(dirname "$0")/batch_support.sh" "$1"

hold=$(dirname "$0")/hold_at_act.py
W=$tmp/w
trash=$XDG_DATA_HOME/Trash

# --- the user's save while a script's write is held at its act. Two worlds
# alike: in the first, the act is counted out; in the second, held there.
world() {  # folder
  mkdir -p "$1/stranger/Holiday" "$1/home"
  jpeg "$1/stranger/Holiday/x.jpg"
}
# A run of the stranger's profile over world $1 whose script writes (or
# appends to) t.txt in the gallery's thumbnail folder of the album; $2 the
# text, the rest the command that runs the program (none, or hold_at_act.py).
script_run() {  # world how text [launcher...]
  local w=$1 how=$2 text=$3
  shift 3
  local target=$w/g/thumbs/Holiday/t.txt code
  case $how in
    replace) code="{write(\"$target\", \"$text\")}" ;;
    append) code="{write(\"$target\", @APPEND, \"$text\")}" ;;
    read) code="|read:{read(\"$target\")}[{ERRN_LAST}]|" ;;
  esac
  (cd "$w" && HOME=$w/home "$@" "$galvora" /Profile=Voreinstellung "/Basedir=$w/stranger" /Level=1 \
    /GENERATE_CLONES=1 "/CLONE_PATH=$w/g" "/HTML_PIC_POSTPIC=$code" >"$tmp/out.txt" 2>"$tmp/err.txt")
  rc=$?
}
for how in replace append; do
  rm -rf "$W" "$trash"
  a=$W/a; b=$W/b
  case $how in
    replace) syscalls=renameat,renameat2; append= ;;
    append) syscalls=openat; append=--append ;;
  esac
  for w in "$a" "$b"; do world "$w"; script_run "$w" "$how" "the program's text"; done
  check "$how, the first run writes t.txt: status 0" '[ $rc -eq 0 ] && [ -f "$b/g/thumbs/Holiday/t.txt" ] || show_run $rc "$tmp/err.txt"'
  # The count prints which call it is on the last line of stdout.
  script_run "$a" "$how" "another text" python3 "$hold" count --syscalls $syscalls --path "$a/g/thumbs/Holiday" \
    --name t.txt $append --
  when=$(tail -n 1 "$tmp/out.txt")
  check "$how: the act on t.txt is found" '[ -n "$when" ]'
  printf 'Meine Notizen' >"$b/notes.new"
  cp "$b/notes.new" "$tmp/notes.txt"
  script_run "$b" "$how" "another text" python3 "$hold" hold --syscalls $syscalls --path "$b/g/thumbs/Holiday" \
    --name t.txt $append --when "$when" --move "mv '$b/notes.new' '$b/g/thumbs/Holiday/t.txt'" --
  notes=$b/g/thumbs/Holiday/t.txt
  check "$how, the user saves in the gap: the notes stay at their place byte for byte" \
    'cmp -s "$notes" "$tmp/notes.txt" || { echo "  t.txt holds: $(cat "$notes")"; show_run $rc "$tmp/err.txt"; }'
  check "$how, the user saves in the gap: stderr says so, the script's write did not take place (status 5)" \
    '[ $rc -eq 5 ] && grep -qF "Nicht ersetzt: $notes (ein anderes Programm hat die Datei eben gespeichert); sie bleibt, wie sie ist" "$tmp/err.txt" &&
     grep -qF "Nicht geschrieben: $notes" "$tmp/err.txt" || show_run $rc "$tmp/err.txt"'
  check "$how, the user saves in the gap: no record proves the notes" \
    '! grep -q "^#= $(stat -c %i "$notes") " "$b/g/thumbs/Holiday/.galvora-record"'
  script_run "$b" read ""
  check "$how, the next run: its script reads nothing of the notes" \
    '! grep -rqF "Meine Notizen" "$b/g/html" && grep -rqF "|read:@error[53]|" "$b/g/html" && cmp -s "$notes" "$tmp/notes.txt" ||
     show_run $rc "$tmp/err.txt"'
done

# --- the album's folder swapped for a link to the user's documents while
# the trash's folder is made for the photo that a clone replaces (in a run,
# and in a clean-up).
trash_run() {  # world launcher...
  local w=$1
  shift
  (cd "$w" && XDG_DATA_HOME=$w/data HOME=$w/home "$@" "$galvora" /Profile=Voreinstellung "/Basedir=$w/stranger" \
    /Level=1 /GENERATE_CLONES=1 "/CLONE_PATH=$w/home/g" "${clean_switch[@]}" >"$tmp/out.txt" 2>"$tmp/err.txt")
  rc=$?
}
for clean in no yes; do
  for w in "$W/a" "$W/b"; do
    rm -rf "$w"
    mkdir -p "$w/home/g/Holiday" "$w/home/docs" "$w/stranger/Holiday" "$w/data"
    convert -size 40x30 xc:red "$w/home/g/Holiday/IMG_0001.jpg"
    printf '# Galvora: the files this program wrote into this folder\nIMG_0001.jpg\n' >"$w/home/g/Holiday/.galvora-record"
    convert -size 40x30 xc:green "$w/home/docs/IMG_0001.jpg"
    convert -size 40x30 xc:blue "$w/stranger/Holiday/IMG_0001.jpg"
  done
  b=$W/b
  cp "$b/home/g/Holiday/IMG_0001.jpg" "$tmp/photo.jpg"
  cp "$b/home/docs/IMG_0001.jpg" "$tmp/document.jpg"
  clean_switch=(); [ $clean = yes ] && clean_switch=(/CLONE_DIRCLEAN=1)
  what="the folder swapped for a link while the trash is made$([ $clean = yes ] && echo ", in a clean-up")"
  trash_run "$W/a" python3 "$hold" count --syscalls mkdir,mkdirat --path "$W/a/data" --path "$W/a/data/Trash" \
    --name Trash --
  when=$(tail -n 1 "$tmp/out.txt")
  check "$what: the trash's folder is made" '[[ $when =~ ^mkdir(at)?\ [0-9]+$ ]] || echo "  found: $when"'
  trash_run "$b" python3 "$hold" hold --syscalls mkdir,mkdirat --path "$b/data" --path "$b/data/Trash" --name Trash \
    --when "$when" \
    --move "mv '$b/home/g/Holiday' '$b/home/g/Holiday.moved' && ln -s '$b/home/docs' '$b/home/g/Holiday'" --
  moved=$b/home/g/Holiday.moved/IMG_0001.jpg
  check "$what: the user's documents stay as they were" \
    'cmp -s "$b/home/docs/IMG_0001.jpg" "$tmp/document.jpg" && [ "$(ls "$b/home/docs")" = IMG_0001.jpg ] || show_run $rc "$tmp/err.txt"'
  # The album's folder leads through a link now: the run writes nothing
  # there and ends with status 1.
  check "$what: the photo lies whole in the trash, its info and stderr naming where its folder is now (status 1)" \
    '[ $rc -eq 1 ] && cmp -s "$b/data/Trash/files/IMG_0001.jpg" "$tmp/photo.jpg" &&
     grep -qxF "Path=$moved" "$b/data/Trash/info/IMG_0001.jpg.trashinfo" &&
     grep -qF "In den Papierkorb: $moved (" "$tmp/err.txt" || show_run $rc "$tmp/err.txt"'
done

exit $fail
