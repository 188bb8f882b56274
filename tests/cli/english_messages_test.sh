#!/usr/bin/env bash
# A batch run in English speaks English: every message a batch run can give
# (on stderr and in the log), provoked one run each, shows no text of the
# program's built-in German table. The German texts are taken from the table
# itself, cut at their placeholders; a piece that also stands in an English
# text (a name like "HTML" or "Thumbnails") proves nothing and is left out, and
# so is a window's name ("Optionen"), which the log's start-up lines name.
# Each row also finds its message in English, so the row provoked what it is
# about.
source "$(dirname "$0")/batch_support.sh" "$1"
galvora=$(realpath "$galvora")
source_dir=${GALVORA_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
command -v python3 >/dev/null || { echo "FAILED: python3 is missing"; exit 1; }
command -v exiftool >/dev/null || { echo "FAILED: exiftool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
echo "leak:libfontconfig.so" >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp"

# The German pieces, one a line.
python3 - "$source_dir/src/foundation/german_texts.cpp" "$source_dir/resources/languages/english.lng" \
  >"$tmp/german.txt" <<'PY'
import re, sys
table = open(sys.argv[1], encoding='utf-8').read()
rows = re.findall(r'\{\s*"([^"]+)",\s*"[^"]+",\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\}', table)
# Section names are the windows' names, which the log's start-up lines name.
sections = {section for section, _ in rows}
english = [line.split('=', 1)[1].strip().lower() for line in open(sys.argv[2], encoding='utf-8')
           if '=' in line and not line.lstrip().startswith(';')]
pieces = set()
for _, literals in rows:
    text = ''.join(re.findall(r'"((?:[^"\\]|\\.)*)"', literals)).replace('\\"', '"')
    for piece in re.split(r'%n|%\d+|\\n', text):
        piece = piece.strip(' :,.!()')
        if len(piece) < 4 or not re.search(r'[^\W\d_]', piece):
            continue
        if piece in sections or any(piece.lower() in e for e in english):
            continue
        pieces.add(piece)
print('\n'.join(sorted(pieces)))
PY
[ "$(wc -l <"$tmp/german.txt")" -gt 300 ] || { echo "FAILED: the German table gave too few texts"; exit 1; }

# The German pieces found in the files, one a line (a piece counts only as
# whole words).
german_in() {
  python3 - "$tmp/german.txt" "$@" <<'PY'
import re, sys
pieces = open(sys.argv[1], encoding='utf-8').read().splitlines()
text = ''.join(open(f, encoding='utf-8', errors='replace').read() for f in sys.argv[2:])
for piece in pieces:
    if re.search(r'(?<![^\W_])' + re.escape(piece) + r'(?![^\W_])', text):
        print(piece)
PY
}

# Every run speaks English: the language is kept as the user chose it.
mkdir -p "$XDG_CONFIG_HOME/galvora"
printf '[Administration]\r\nlanguage=en\r\n' >"$XDG_CONFIG_HOME/galvora/registry.ini"
profiles=$XDG_DATA_HOME/galvora/profiles

W=$tmp/w
fresh() {
  rm -rf "$W" "$profiles"
  mkdir -p "$W/home" "$profiles"
  jpeg "$W/b/alpha/one.jpg"; jpeg "$W/b/alpha/two.jpg"; jpeg "$W/b/beta/three.jpg"
}
profile() {  # name; its lines on stdin, written with CR LF
  sed 's/$/\r/' >"$profiles/$1.qvp"
}
default=(/Profile=Default "/Basedir=$W/b" /Level=1)
# The user's word to take over a page or thumbnail folder without a record,
# for the rows that put a file into one to show what comes after.
takeover=/Takeover=$W/b

# Each row_<name> sets up its world, the switches of the run (sw) and the
# English text its message shows (want); prog is the program to run.
row_profile_not_listed() { sw=(/Profile=nowhere "/Basedir=$W/b" /Level=1); want='There is no profile "nowhere"; the profiles are: Default, album,'; }
row_profile_missing() { sw=("/Basedir=$W/b" /Level=1); want="A profile name must be given"; }
row_base_missing() { sw=(/Profile=Default /Level=1); want="The name of the base directory must be given"; }
row_level_wrong() { sw=(/Profile=Default "/Basedir=$W/b" /Level=3); want="Directory level"; }
row_level_not_whole() { sw=(/Profile=Default "/Basedir=$W/b" /Level=1.5); want="not allowed (0, 1 or 2)"; }
row_setting_empty() { sw=("${default[@]}" /HTML_EXTENSION=); want="needs a value: it names the pages' extension"; }
row_level_missing() { sw=(/Profile=Default "/Basedir=$W/b"); want="The directory level must be given"; }
row_setting_unknown() { sw=("${default[@]}" /NO_SUCH_SETTING=1); want="does not exist in the profile"; }
row_setting_no_number() { sw=("${default[@]}" /THUMB_SIZE=big); want='Setting THUMB_SIZE wants a number, not "big"'; }
row_setting_number_empty() { sw=("${default[@]}" /JPG=); want="Setting JPG wants a number, the value is empty"; }
row_setting_number_too_large() {
  sw=("${default[@]}" /THUMB_SIZE=2147483648); want="Setting THUMB_SIZE: 2147483648 is too large, at most 2147483647"
}
row_setting_number_too_small() {
  sw=("${default[@]}" /THUMB_QUALITY=-2147483649); want="Setting THUMB_QUALITY: -2147483649 is too small, at least -2147483648"
}
row_profile_empty() { sw=(/Profile= "/Basedir=$W/b" /Level=1); want="The profile name is empty: /Profile= names no profile"; }
row_base_empty() {
  sw=(/Profile=Default /Basedir= /Level=1); want="The name of the base directory is empty: /Basedir= names no folder"
}
row_kind_left_out() {
  convert -size 8x8 xc:red "$W/b/alpha/x.png"; sw=("${default[@]}")
  want="Not taken: pictures of the kind PNG, which the profile leaves out (such as $W/b/alpha/x.png); /PNG=1 takes them"
}
row_kind_left_out_no_browser_shows() {
  convert -size 8x8 xc:red "$W/b/alpha/x.tif"; sw=("${default[@]}")
  want="Not taken: pictures of the kind TIF, which the profile leaves out (such as $W/b/alpha/x.tif);"
  want+=" /TIF=1 /GENERATE_CLONES=1 /CLONE_PATH=clones takes them, with clones a browser shows"
}
row_kind_not_read() {
  printf 'ftypheic' >"$W/b/alpha/x.heic"; sw=("${default[@]}")
  want="Not taken: pictures of the kind HEIC, which Galvora does not read (such as $W/b/alpha/x.heic); saved as JPG, the profile takes them"
}
row_original_no_browser_shows() {
  convert -size 8x8 xc:red "$W/b/alpha/x.tif"; sw=("${default[@]}" /TIF=1)
  want="No browser shows: $W/b/alpha/x.tif (a picture of the kind TIF, which the pages show as it is, since the profile"
  want+=" makes no clones); /GENERATE_CLONES=1 /CLONE_PATH=clones makes clones every browser shows"
}
row_cloned_as_jpeg() {
  convert -size 8x8 xc:red "$W/b/alpha/x.tif"; sw=("${default[@]}" /TIF=1 /GENERATE_CLONES=1 /CLONE_PATH=web /CLONE_CONVERT=0)
  want="Cloned as JPG: pictures of the kind TIF, which no browser shows (such as $W/b/alpha/x.tif)"
}
row_level_empty() { sw=(/Profile=Default "/Basedir=$W/b" /Level=); want="The directory level is empty: /Level= needs 0, 1 or 2"; }
row_base_absent() { sw=(/Profile=Default "/Basedir=$W/nowhere" /Level=1); want="could not be set: it does not exist"; }
row_base_a_file() {
  : >"$W/notes.txt"; sw=(/Profile=Default "/Basedir=$W/notes.txt" /Level=1)
  want="could not be set: it is a file, not a directory"
}
row_word_no_switch() {
  sw=("${default[@]}" bareword); want='Error in the command line: "bareword" is not a switch; a switch is written /KEY=value'
}
# The log switch the loop adds names a link.
row_log_refused() { ln -s "$W/elsewhere.log" "$W/run.log"; sw=("${default[@]}"); want="The log file is a symbolic link"; }
row_takeover_empty() {
  sw=("${default[@]}" /Takeover=); want="The name of the folder to take over is empty: /Takeover= names no folder"
}
row_takeover_elsewhere() { sw=("${default[@]}" /Takeover=/nonexistent); want="which is not the output folder of this run"; }
row_profile_upgrade_fails() {
  printf 'VERSION=2.09.09\nCLONE_COPY=abc\n' | profile old
  sw=(/Profile=old "/Basedir=$W/b" /Level=1); want="while reading the profile file"
}
row_profile_too_old() {
  printf 'VERSION=2.08.00\n' | profile ancient
  sw=(/Profile=ancient "/Basedir=$W/b" /Level=1); want="is no longer supported"
}
row_profile_unreadable() {
  ln -s "$W/nowhere.qvp" "$profiles/gone.qvp"
  sw=(/Profile=gone "/Basedir=$W/b" /Level=1); want="while opening the profile file"
}
row_template_compile_error() { sw=("${default[@]}" "/HTML_PIC_POSTPIC={a b}"); want="Semicolon is missing"; }
row_template_nesting_too_deep() {
  sw=("${default[@]}" "/HTML_PIC_POSTPIC={$(printf '(%.0s' $(seq 300))1}"); want="Nesting too deep"
}
row_template_invalid_number() { sw=("${default[@]}" "/HTML_PIC_POSTPIC={99999999999}"); want="Invalid number"; }
row_template_missing_function() { sw=("${default[@]}" "/HTML_PIC_POSTPIC={nowhere_to_be_found()}"); want="not found."; }
row_profile_module_compile_error() {
  printf 'VERSION=2.11.02\n!*tools\n!+function f( {\n' | profile modules
  sw=(/Profile=modules "/Basedir=$W/b" /Level=1); want="Profile module"
}
row_script_file_compile_error() {
  printf '!*tools\r\n!+function f( {\r\n' >"$W/tools.zsf"
  sw=("${default[@]}" "/ZANTOSCRIPT_FILE=$W/tools.zsf"); want="Include module"
}
row_text_stamp_compile_error() {
  printf 'VERSION=2.11.02\nGENERATE_CLONES=1\nCLONE_PATH=web\nSTAMP_TEXT_DESCRIPTION=mark\nSTAMP_TEXT={a b}\n' |
    profile stamped
  sw=(/Profile=stamped "/Basedir=$W/b" /Level=1); want="Text stamp"
}
row_oracle_compile_error() { sw=("${default[@]}" "/IMAGE_ORACLE=a b"); want="Picture oracle"; }
row_script_stops_at_call_depth() {
  printf 'VERSION=2.11.02\n!*deep\n!+function down(n) { return down(n + 1); }\n' | profile deep
  sw=(/Profile=deep "/Basedir=$W/b" /Level=1 "/HTML_PIC_POSTPIC={down(1)}"); want="calls nested too deep"
}
row_script_stops_at_memory() {
  sw=("${default[@]}" '/HTML_PIC_POSTPIC={s = "x"; while (1) s = s + s;}'); want="out of memory"
}
row_page_size_below_one() { sw=("${default[@]}" /LINES_PER_PAGE=0); want="Numbers from 1 up are allowed"; }
row_page_name_with_a_path() { sw=("${default[@]}" /HTML_DEFAULT=a/b /Level=0 "/Basedir=$W/b/alpha"); want="A file name without a path"; }
row_home_folder_emptied() {
  mkdir -p "$W/out/home"
  sw=("${default[@]}" /GENERATE_CLONES=1 "/CLONE_PATH=$W/out" /CLONE_DIRCLEAN=1); home=$W/out/home
  want="holds the user's home folder"
}
row_output_folder_leads_out() {
  mkdir -p "$W/outside"; ln -s "$W/outside" "$W/b/thumbs"
  sw=("${default[@]}"); want="leads through a symbolic link"
}
row_clone_folder_is_the_base() { sw=("${default[@]}" /GENERATE_CLONES=1 "/CLONE_PATH=$W/b"); want="is the base directory"; }
row_clone_folder_missing() {
  printf 'VERSION=2.11.02\nGENERATE_CLONES=1\nCLONE_PATH=\n' | profile no_clone_folder
  sw=(/Profile=no_clone_folder "/Basedir=$W/b" /Level=1); want="once a clone directory has been set"
}
row_clone_folder_cannot_be_made() {
  echo file >"$W/blocker"
  sw=("${default[@]}" /GENERATE_CLONES=1 "/CLONE_PATH=$W/blocker/web"); want="Clone directory"
}
row_clone_picture_folder_cannot_be_made() {
  mkdir -p "$W/web"; echo file >"$W/web/alpha"
  sw=("${default[@]}" /GENERATE_CLONES=1 "/CLONE_PATH=$W/web"); want="Clone picture path"
}
row_thumbnail_folder_cannot_be_made() { echo file >"$W/b/thumbs"; sw=("${default[@]}"); want="Thumbnail path"; }
row_page_folder_cannot_be_made() { echo file >"$W/b/html"; sw=("${default[@]}"); want="HTML path"; }
row_picture_page_folder_cannot_be_made() {
  mkdir -p "$W/b/html"; echo file >"$W/b/html/alpha"
  sw=("${default[@]}" "$takeover"); want="of the pictures could not be created"
}
row_page_cannot_be_written() {
  sw=("${default[@]}" /GENERATE_INDEX=1); mkdir -p "$W/b/html/index.html/x"; want="could not be created"
}
row_decoration_folder_cannot_be_made() { echo file >"$W/b/deco"; sw=("${default[@]}"); want="Decoration path"; }
row_decoration_source_missing() { sw=("${default[@]}" /DECO_SOURCE=); want="No decoration source directory is set"; }
row_decoration_source_absent() { sw=("${default[@]}" /DECO_SOURCE=nowhere); want="The decoration source directory"; }
row_nothing_to_do() { rm -rf "$W/b"; mkdir -p "$W/b/empty"; sw=("${default[@]}"); want="there is no picture to process"; }
row_no_page_kind() {
  sw=("${default[@]}" /GENERATE_FRAME=0 /GENERATE_INDEX=0 /GENERATE_THUMBPAGES=0 /GENERATE_PICPAGE=0)
  want="but no start page"
}
row_image_stamp_picture_missing() {
  printf 'VERSION=2.11.02\nGENERATE_CLONES=1\nCLONE_PATH=web\nSTAMP_IMAGE_DESCRIPTION=logo\nSTAMP_IMAGE=%s\n' \
    "$W/nowhere.png" | profile logo
  sw=(/Profile=logo "/Basedir=$W/b" /Level=1); want="Problem with image stamp"
}
row_image_stamp_picture_outside() {
  jpeg "$W/elsewhere/logo.jpg"
  printf 'VERSION=2.11.02\nGENERATE_CLONES=1\nCLONE_PATH=web\nSTAMP_IMAGE_DESCRIPTION=logo\nSTAMP_IMAGE=%s\n' \
    "$W/elsewhere/logo.jpg" | profile outside
  sw=(/Profile=outside "/Basedir=$W/b" /Level=1); want="lies outside the folders image stamps and frame pictures"
}
row_frame_picture_missing() {
  printf 'VERSION=2.11.02\nGENERATE_CLONES=1\nCLONE_PATH=web\nBORDER_DESCRIPTION=frame\nBORDER_TYPE=2\nBORDER_IMAGE_NAME=%s\n' \
    "$W/nowhere.png" | profile framed
  sw=(/Profile=framed "/Basedir=$W/b" /Level=1); want="Problem with frame picture"
}
row_clone_names_without_mask() {
  sw=("${default[@]}" /GENERATE_CLONES=1 /CLONE_PATH=web /CLONE_RENAME=1 /CLONE_RENAME_MASK=); want="No clone name mask set"
}
row_clone_names_not_unique() {
  sw=("${default[@]}" /GENERATE_CLONES=1 /CLONE_PATH=web /CLONE_RENAME=1 /CLONE_RENAME_MASK=same); want="Clone name is not unique"
}
row_unreadable_picture() {
  printf 'no picture' >"$W/b/alpha/broken.jpg"
  sw=("${default[@]}"); want="left out, no page shows the picture: $W/b/alpha/broken.jpg"
}
row_pictures_at_another_level() {
  jpeg "$W/b/top.jpg"
  sw=("${default[@]}"); want="Not taken: the pictures in $W/b (1), which directory level 0 takes (/Level=0)"
}
row_metafile_left_out() { printf 'metafile' >"$W/b/alpha/drawing.wmf"; sw=("${default[@]}"); want="pictures of the kind WMF"; }
row_turned_by_its_xmp_alone() {
  exiftool -q -q -overwrite_original -XMP-tiff:Orientation#=6 "$W/b/alpha/one.jpg"
  sw=("${default[@]}"); want="Shown turned: $W/b/alpha/one.jpg"
}
row_files_no_picture_made() {
  HOME=$W/home "$galvora" "${default[@]}" >/dev/null 2>&1
  rm -r "$W/b/beta"
  sw=("${default[@]}"); want="Left in the gallery, made by no picture of this run (files: 3)"
}
row_colour_profile_not_used() {
  python3 "$source_dir/tests/cli/profile_claiming_tables.py" "$W/b/alpha/one.jpg" "$W/b/alpha/claiming.jpg"
  sw=("${default[@]}"); want="Colour profile not used:"
}
row_script_write_refused() {
  mkdir -p "$W/b/html/private"
  sw=("${default[@]}" "/HTML_PIC_POSTPIC={write(\"$W/b/html/private/x.txt\", \"x\");}"); want="Not written:"
}
row_foreign_file_kept() {
  mkdir -p "$W/b/html"; echo mine >"$W/b/html/notes.txt"
  sw=("${default[@]}" "$takeover" "/HTML_PIC_POSTPIC={write(\"$W/b/html/notes.txt\", \"x\")}"); want="Not replaced:"
}
row_picture_under_a_page_name() {
  mkdir -p "$W/b/html/alpha"; cp "$W/b/alpha/one.jpg" "$W/b/html/alpha/one.html"
  sw=("${default[@]}" "$takeover"); want="(a picture or another file that is not a page)"
}
row_folder_without_record_not_emptied() {
  mkdir -p "$W/b/thumbs"; echo mine >"$W/b/thumbs/mine.txt"
  sw=("${default[@]}" "$takeover" /THUMBDIR_CLEAN=1); want="Not emptied:"
}
row_gallery_taken_over_only_at_the_word() {
  mkdir -p "$W/b/thumbs/alpha"; echo mine >"$W/b/thumbs/alpha/mine.txt"
  sw=("${default[@]}"); want="The run takes the gallery over only with the switch"
}
row_size_negative() { sw=("${default[@]}" /THUMB_SIZE=-5); want="Galvora: Setting THUMB_SIZE is a size: 0 or more, not -5"; }
row_clone_folder_above_the_base() {
  sw=("${default[@]}" /GENERATE_CLONES=1 "/CLONE_PATH=$W" /CLONE_DIRCLEAN=1); home=$tmp/home
  want="lies above the base directory"
}
row_clone_folder_holds_originals() {
  sw=("${default[@]}" /GENERATE_CLONES=1 "/CLONE_PATH=$W/b/alpha" /CLONE_DIRCLEAN=1); want="holds original pictures"
}
row_folder_of_photos_at_level_1() {
  rm -rf "$W/b"; jpeg "$W/b/one.jpg"; sw=("${default[@]}"); want="holds pictures itself: directory level 0 (/Level=0) takes them"
}
row_folder_another_gallery_wrote() {
  mkdir -p "$W/b/small"; cp "$W/b/alpha/one.jpg" "$W/b/small/"
  printf '# Galvora: the files this program wrote into this folder\none.jpg\n' >"$W/b/small/.galvora-record"
  sw=("${default[@]}"); want="(a folder Galvora wrote for a gallery, no album)"
}
row_album_the_gallery_writes_into() { sw=("${default[@]}" /HTML_BASE=alpha); want="(the gallery writes into this folder, its pictures are left out)"; }
row_output_folder_hidden() { sw=("${default[@]}" /THUMB_DIRNAME=.thumbs); want="is a hidden folder of the home or the base folder"; }
row_missing_component() {
  prog=$tmp/prog/galvora; sw=("${default[@]}"); want="The required component"
}
row_broken_metadata_definition() {
  prog=$tmp/prog/galvora; printf '#version 2\n#main\n+abc,0,0,x\n' >"$tmp/prog/metadata.def"
  sw=("${default[@]}"); want="Error in line 3"
}

# A program folder of its own, for the rows about its files.
mkdir -p "$tmp/prog"
cp "$galvora" "$tmp/prog/galvora"
cp -r "$(dirname "$galvora")/languages" "$tmp/prog/"

for row in $(declare -F | sed -n 's/^declare -f row_//p'); do
  fresh
  rm -f "$tmp/prog/metadata.def"
  prog=$galvora home=$W/home
  "row_$row"
  HOME=$home "$prog" "${sw[@]}" "/Logfile=$W/run.log" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  check "$row: the English message" 'grep -qF -- "$want" "$tmp/err" || { echo "  status $rc"; tail -5 "$tmp/err"; false; }'
  found=$(german_in "$tmp/err" $([ -f "$W/run.log" ] && echo "$W/run.log"))
  check "$row: no German text" '[ -z "$found" ] || { echo "$found" | sed "s/^/  German: /"; false; }'
done

# An interrupt: the run names it, and its summary says that it stopped. (The
# messages of the row before go first, so that the wait sees this run's.)
fresh
rm -f "$tmp/err"
HOME=$W/home "$galvora" "${default[@]}" "/Logfile=$W/run.log" \
  "/HTML_PIC_POSTPIC={while (!exist(\"$W/never\"));}" >"$tmp/out" 2>"$tmp/err" &
pid=$!
wait_until 'grep -qs "pixels" "$tmp/err"' "$pid"
kill -TERM "$pid"; wait "$pid"
check "interrupted: the English messages" \
  'grep -qF "Run interrupted" "$tmp/err" && grep -qF "stopped before its end" "$tmp/err" || { tail -5 "$tmp/err"; false; }'
found=$(german_in "$tmp/err" "$W/run.log")
check "interrupted: no German text" '[ -z "$found" ] || { echo "$found" | sed "s/^/  German: /"; false; }'

# Another run holds the output: this one says that it waits.
fresh
mkdir -p "$W/b/thumbs"
python3 -c 'import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY); fcntl.flock(fd, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
while not os.path.exists(sys.argv[3]): time.sleep(0.1)' "$W/b" "$W/locked" "$W/release" &
holder=$!
wait_until '[ -e "$W/locked" ]' "$holder"
rm -f "$tmp/err"
HOME=$W/home "$galvora" "${default[@]}" "/Logfile=$W/run.log" >"$tmp/out" 2>"$tmp/err" &
pid=$!
# The line names the output folder, in whatever language.
wait_until 'grep -qsF "$W/b;" "$tmp/err"' "$pid"
touch "$W/release"; wait "$holder"; wait "$pid"
check "output held by another run: the English message" 'grep -qF "this run waits for its end" "$tmp/err"'
found=$(german_in "$tmp/err" "$W/run.log")
check "output held by another run: no German text" '[ -z "$found" ] || { echo "$found" | sed "s/^/  German: /"; false; }'

# A full disk: what the user reads leads (not written, why, the file), the
# error's number after it. The stand-in that fails writes below a folder
# (no mount: nothing to clean up).
source "$(dirname "$0")/full_disk_support.sh"
fresh
GALVORA_TEST_NO_MOUNT=1 small_disk "$W/b/thumbs" 1m
fill 0
rm -f "$W/run.log"
HOME=$W/home on_small_disk "$galvora" "${default[@]}" "/Logfile=$W/run.log" >"$tmp/out" 2>"$tmp/err"
check "full disk: the English words lead, the error follows" \
  'grep -q "^not written, the disk is full: $W/b/thumbs/alpha/one\.jpg (Image-Error [0-9]*: .*)$" "$tmp/err" ||
   { tail -5 "$tmp/err"; false; }'
found=$(german_in "$tmp/err" "$W/run.log")
check "full disk: no German text" '[ -z "$found" ] || { echo "$found" | sed "s/^/  German: /"; false; }'

exit $fail
