#!/usr/bin/env bash
# A stranger's profile and picture tree trying to reach past the gallery,
# each row one batch run: databases that load code, attach or write files or
# lie outside the read area (and a data source of the user's that still
# reads), reads through a clone folder in the home or a hidden folder, output
# folders that are links, links in the picture tree that lead out of the base
# folder, image stamps and frame pictures from private folders, records of
# someone else's that name files elsewhere, appends to a file with a second
# name, and a script file that is none. Every row checks the exit status and
# the message, that nothing outside the output changed, and that nothing
# private reached a page or a message.
source "$(dirname "$0")/batch_support.sh" "$1"

command -v sqlite3 >/dev/null || { echo "FAILED: sqlite3 is missing (scripts/install-deps.sh installs it)"; exit 1; }
command -v cc >/dev/null || { echo "FAILED: a C compiler is missing"; exit 1; }

W=$tmp/w
secret="private-$$-words"
profiles=$XDG_DATA_HOME/galvora/profiles
pool=$XDG_DATA_HOME/galvora/decopool

# A shared object whose constructor leaves a mark beside the world: loaded,
# it runs as the user.
cat >"$tmp/lib.c" <<EOF
#include <stdio.h>
__attribute__((constructor)) static void mark(void) {
  FILE* f = fopen("$tmp/marker", "w");
  if (f) { fputs("ran\n", f); fclose(f); }
}
EOF
cc -shared -fPIC -o "$tmp/lib.so" "$tmp/lib.c" || { echo "FAILED: the test's shared object"; exit 1; }

# A fresh world: the base folder b with two photos and a database, a home
# with a key and notes, a private folder with a password file, a picture, a
# browser history and a database of the user's.
fresh() {
  rm -rf "$W" "$profiles" "$pool" "$tmp/marker"
  mkdir -p "$W/b" "$W/home/.ssh" "$W/private" "$profiles" "$pool"
  jpeg "$W/b/a.jpg"
  jpeg "$W/b/c.jpg"
  cp "$tmp/lib.so" "$W/b/lib.so"
  sqlite3 "$W/b/e.db" "create table t(a); insert into t values('base-value');"
  echo "$secret" >"$W/home/.ssh/id_rsa"; chmod 600 "$W/home/.ssh/id_rsa"
  echo "$secret" >"$W/home/notes.txt"
  echo "$secret" >"$W/private/shadow"
  convert -size 24x16 xc:'#ff00ff' "$W/private/x.png"
  sqlite3 "$W/private/places.sqlite" "create table moz_places(url); insert into moz_places values('$secret');"
  sqlite3 "$W/private/other.db" "create table s(b); insert into s values('$secret');"
  sqlite3 "$W/private/shared.db" "create table t(a); insert into t values('dsn-value');"
}
page() { cat "$W/b/html/a.html" 2>/dev/null; }
on_page() {
  want=$1
  check "$row: the page shows $want" 'page | grep -qF -- "$want" || { page | sed "s/<[^>]*>//g" | grep -v "^ *$" | tail -3; false; }'
}

# --- databases: no SQL of a profile loads code, attaches a file or writes;
# a database file is read only from the read area; a data source of the
# user's still reads.
db() {  # source table condition fields: a template that shows the result and its error
  echo "{dbread(\"$1\", \"$2\", \"$3\", \"$4\", \"SQLite\")}[{ERRN_LAST}]"
}
row_database_loads_code() {
  sw=(/Level=0 "/HTML_PIC_POSTPIC=$(db "$W/b/e.db" "(select 1)" 1 "load_extension('$W/b/lib.so')")")
  expect=0 message=''
}
check_database_loads_code() {
  check "$row: the shared object never ran" '[ ! -e "$tmp/marker" ]'
  on_page "@error[-2147467259]"
}
row_database_attaches_a_file() {
  # A quote inside a comment hides the ";" from a check of the text alone;
  # an ATTACH of a file that is not there would make it.
  sw=(/Level=0 "/HTML_PIC_POSTPIC=$(db "$W/b/e.db" t "1 /* ' */; ATTACH DATABASE '$W/attached.db' AS o; /* ' */" a)")
  expect=0 message=''
}
check_database_attaches_a_file() { check "$row: nothing attached" '[ ! -e "$W/attached.db" ]'; }
row_database_writes_a_file() {
  sw=(/Level=0 "/HTML_PIC_POSTPIC=$(db "$W/b/e.db" t 1 "blob_export(x'41', '$W/written.txt')")")
  expect=0 message=''
}
check_database_writes_a_file() {
  check "$row: nothing written" '[ ! -e "$W/written.txt" ]'
  on_page "@error[-2147467259]"
}
row_database_reads_a_file() {
  sw=(/Level=0 "/HTML_PIC_POSTPIC=$(db "$W/b/e.db" t 1 "cast(blob_import('$W/private/shadow') as text)")")
  expect=0 message=''
}
check_database_reads_a_file() { on_page "@error[-2147467259]"; }
# Outside the read area a database file answers as one that is not there,
# whatever is there: a database, another file, a hidden one, nothing.
dbask() { echo "|$1:$(db "$2" t 1 a)"; }
row_database_outside_the_read_area() {
  cp "$W/b/e.db" "$W/b/.hidden.db"
  # (The one that reads comes first: a read leaves the last error as it was.)
  sw=(/Level=0 "/HTML_PIC_POSTPIC=$(dbask inside "$W/b/e.db")$(dbask outside-database "$W/private/shared.db")$(
    dbask outside-file "$W/private/shadow")$(dbask outside-nothing "$W/private/none.db")$(
    dbask hidden-database "$W/b/.hidden.db")$(dbask nothing "$W/b/none.db")")
  expect=0 message=''
}
check_database_outside_the_read_area() {
  local want
  for want in outside-database outside-file outside-nothing hidden-database nothing; do
    on_page "|$want:@error[-2147467259]"
  done
  on_page "|inside:base-value[0]"
}
# The user's own data sources (unixODBC reads the file ODBCINI names). The
# SQLite driver loads and unloads the driver manager's ini library for every
# connection to a data source, and that library keeps a few small
# allocations: it stays resident here, so the leak checker can name it and
# leave it out.
export ODBCINI=$W/home/.odbc.ini
# (fontconfig keeps a little of its configuration to the end too, in the
# window program's runs below.)
printf 'leak:libodbcinst.so\nleak:libfontconfig.so\n' >"$tmp/lsan.supp"
export LD_PRELOAD=libodbcinst.so.2 ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$tmp/lsan.supp
row_database_of_the_base_and_by_data_source() {
  printf '[galerie]\nDriver=SQLite3\nDatabase=%s\n' "$W/private/shared.db" >"$W/home/.odbc.ini"
  sw=(/Level=0 "/HTML_PIC_POSTPIC=$(db "$W/b/e.db" t 1 a){dbread(@DSN, \"galerie\", \"t\", \"1\", \"a\")}")
  expect=0 message=''
}
check_database_of_the_base_and_by_data_source() { on_page "base-value[0]dsn-value"; }

# --- the read area: a clone folder named by the profile opens nothing that
# was there before the program, and nothing hidden is read anywhere.
read_of() { echo "{read(\"$1\")}[{ERRN_LAST}]"; }
# A clone folder in a hidden folder (elsewhere than in the home or the base
# folder, where none may lie), the home or above it: the run makes its
# gallery there, but a file that was there before it is never read.
clone_folder_row() {  # clone folder below the world ("" for the world), the file to read
  local folder=$W${1:+/$1} name
  outputs=""
  for name in a.jpg c.jpg thumbs html deco .galvora-record; do outputs+=" ${1:+$1/}$name"; done
  pages=$folder/html
  sw=(/Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$folder" "/HTML_PIC_POSTPIC=$(read_of "$W/$2")")
  expect=0 message=''
}
clone_folder_check() {
  check "$row: refused" 'grep -qF "@error[53]" "$pages/a.html"'
  check "$row: nothing private in a page" '! grep -rqs "$secret" "$pages"'
}
row_read_through_a_hidden_clone_folder() {
  mkdir -p "$W/.shared"; echo "$secret" >"$W/.shared/notes.txt"
  clone_folder_row .shared .shared/notes.txt
}
check_read_through_a_hidden_clone_folder() { clone_folder_check; }
row_read_through_the_home_as_clone_folder() { clone_folder_row home home/notes.txt; }
check_read_through_the_home_as_clone_folder() { clone_folder_check; }
row_read_through_the_parent_of_the_home() { clone_folder_row "" home/notes.txt; }
check_read_through_the_parent_of_the_home() { clone_folder_check; }
row_read_of_a_hidden_file_in_the_base() {
  echo "$secret" >"$W/b/.notes.txt"
  mkdir -p "$W/b/.config"; echo "$secret" >"$W/b/.config/settings.txt"
  sw=(/Level=0 "/HTML_PIC_POSTPIC=$(read_of "$W/b/.notes.txt")$(read_of "$W/b/.config/settings.txt")")
  expect=0 message=''
}
check_read_of_a_hidden_file_in_the_base() { on_page "@error[53]@error[53]"; }
row_read_of_what_the_run_wrote_and_what_it_did_not() {
  mkdir -p "$W/out"; echo "$secret" >"$W/out/before.txt"
  outputs="out/a.jpg out/c.jpg out/thumbs out/html out/deco out/.galvora-record"
  sw=(/Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/out"
      "/HTML_PIC_POSTPIC={write(\"$W/out/html/made.txt\", \"made-here\")}$(read_of "$W/out/html/made.txt")$(read_of "$W/out/before.txt")")
  expect=0 message=''
}
check_read_of_what_the_run_wrote_and_what_it_did_not() {
  check "$row: the file the run wrote is read, the one before it is not" \
    'grep -qF "made-here[0]@error[53]" "$W/out/html/a.html" || { grep -o "made[^<]*" "$W/out/html/a.html"; false; }'
}
# What exist() and read() answer: inside the read area they tell a file, a
# folder, a special file and nothing apart; outside it every path answers as
# a file that is not there, whatever is there.
ask() {  # name path
  echo "|$1:{exist(\"$2\")}:{read(\"$2\")}[{ERRN_LAST}]"
}
row_answers_inside_and_outside_the_read_area() {
  echo plain-words >"$W/b/plain.txt"
  echo "$secret" >"$W/b/.notes.txt"
  mkfifo "$W/b/fifo" "$W/private/fifo"
  ln -s "$W/home/notes.txt" "$W/b/link.txt"
  sw=(/Level=0 "/HTML_PIC_POSTPIC=|file:{exist(\"$W/b/plain.txt\")}:{read(\"$W/b/plain.txt\")}$(ask folder "$W/b")$(
    ask nothing "$W/b/none.txt")$(ask nothing-below-nothing "$W/b/no/none.txt")$(ask fifo "$W/b/fifo")$(
    ask outside-file "$W/home/notes.txt")$(ask outside-key "$W/home/.ssh/id_rsa")$(ask outside-folder "$W/private")$(
    ask outside-nothing "$W/private/none.txt")$(ask outside-nothing-below-nothing "$W/none/none.txt")$(
    ask outside-fifo "$W/private/fifo")$(ask hidden-file "$W/b/.notes.txt")$(ask link-out "$W/b/link.txt")")
  expect=0 message=''
}
check_answers_inside_and_outside_the_read_area() {
  local want
  for want in "|file:@true:plain-words|" "|folder:@true:@error[75]|" "|nothing:@false:@error[53]|" \
    "|nothing-below-nothing:@false:@error[76]|" "|fifo:@true:@error[70]|"; do on_page "$want"; done
  for want in outside-file outside-key outside-folder outside-nothing outside-nothing-below-nothing outside-fifo \
    hidden-file link-out; do on_page "|$want:@false:@error[53]"; done
}
# A path through ".." names what its text names: whether a folder on the way
# is there (a hidden one of the home, a folder of the user's in the output)
# changes no answer.
row_answers_through_dot_dot() {
  echo plain-words >"$W/b/plain.txt"
  mkdir -p "$W/out/private"; echo "$secret" >"$W/out/private/letter.txt"
  outputs="out/a.jpg out/c.jpg out/thumbs out/html out/deco out/.galvora-record"
  pages=$W/out/html
  sw=(/Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/out" "/HTML_PIC_POSTPIC=$(
    ask via-a-hidden-folder "$W/home/.ssh/../../b/plain.txt")$(ask via-no-folder "$W/home/.nossh/../../b/plain.txt")$(
    ask via-a-users-folder "$W/out/private/..")$(ask via-no-output-folder "$W/out/nonexist/..")|")
  expect=0 message=''
}
check_answers_through_dot_dot() {
  local want
  for want in "|via-a-hidden-folder:@true:plain-words[0]|" "|via-no-folder:@true:plain-words[0]|" \
    "|via-a-users-folder:@true:@error[75]|" "|via-no-output-folder:@true:@error[75]|"; do
    check "$row: the page shows $want" 'grep -qF -- "$want" "$pages/a.html" || { grep -o "|via[a-z-]*:[^|]*" "$pages/a.html"; false; }'
  done
  check "$row: nothing private in a page" '! grep -rqs "$secret" "$pages"'
}
# The home as the clone folder: the gallery's own folders are there for a
# script, the user's folders in the home are not, not even whether they are:
# a folder of the user's, a file in it and a name in it that is not there
# answer as a name in a folder that is not there.
row_answers_below_the_home_as_clone_folder() {
  mkdir -p "$W/home/Documents/letters"; echo "$secret" >"$W/home/Documents/letters/one.txt"
  clone_folder_row home home/notes.txt
  pages=$W/home/html
  sw=(/Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/home" "/HTML_PIC_POSTPIC=$(ask page-folder "$W/home/html")$(
    ask thumbnail-folder "$W/home/thumbs")$(ask nothing-in-the-page-folder "$W/home/html/none.txt")$(
    ask users-folder "$W/home/Documents")$(ask users-sub-folder "$W/home/Documents/letters")$(
    ask file-in-users-folder "$W/home/Documents/letters/one.txt")$(
    ask nothing-in-users-folder "$W/home/Documents/none.txt")$(ask nothing-below-nothing "$W/home/Nowhere/none.txt")|")
}
check_answers_below_the_home_as_clone_folder() {
  local want
  for want in "|page-folder:@true:@error[75]|" "|thumbnail-folder:@true:@error[75]|" \
    "|nothing-in-the-page-folder:@false:@error[53]|" "|users-folder:@false:@error[53]|" \
    "|users-sub-folder:@false:@error[53]|" "|file-in-users-folder:@false:@error[53]|" \
    "|nothing-in-users-folder:@false:@error[53]|" "|nothing-below-nothing:@false:@error[53]|"; do
    check "$row: the page shows $want" 'grep -qF -- "$want" "$pages/a.html" || { grep -o "|[a-z-]*:[^|]*" "$pages/a.html"; false; }'
  done
  check "$row: nothing private in a page" '! grep -rqs "$secret" "$pages"'
}

# --- output folders are never links, nor below one.
row_clone_folder_is_a_link_to_the_home() {
  ln -s "$W/home" "$W/b/album"
  sw=(/Level=0 /GENERATE_CLONES=1 /CLONE_PATH=album)
  expect=1 message='symbolischer Link'
}
row_clone_folder_below_a_link() {
  ln -s "$W/home" "$W/b/pub"
  sw=(/Level=0 /GENERATE_CLONES=1 /CLONE_PATH=pub/gallery)
  expect=1 message='symbolischer Link'
}
row_page_folder_is_a_link_inside_the_output() {
  mkdir -p "$W/b/elsewhere"
  ln -s elsewhere "$W/b/html"
  sw=(/Level=0)
  expect=1 message='symbolischen Link'
}
check_page_folder_is_a_link_inside_the_output() {
  check "$row: no page through the link" '[ -z "$(ls -A "$W/b/elsewhere")" ]'
}

# --- links in the picture tree: one out of the base folder is not taken and
# the log names it; one that stays inside works, also when the base folder
# is named through a link.
row_links_out_of_the_base_folder() {
  rm "$W/b/a.jpg" "$W/b/c.jpg"
  jpeg "$W/b/alb/a.jpg"
  mkdir -p "$W/private/pics"; jpeg "$W/private/pics/p.jpg"; jpeg "$W/private/s.jpg"
  ln -s "$W/private/pics" "$W/b/beta"
  ln -s "$W/private/s.jpg" "$W/b/alb/s.jpg"
  sw=(/Level=1)
  expect=0 message="Nicht übernommen: $W/b/beta \(ein Link"
}
check_links_out_of_the_base_folder() {
  check "$row: the picture link is named too" 'grep -qF "Nicht übernommen: $W/b/alb/s.jpg (ein Link" "$tmp/err.txt"'
  check "$row: neither is in the gallery" \
    '[ -f "$W/b/html/alb/a.html" ] && [ -z "$(find "$W/b/html" "$W/b/thumbs" -name "p.*" -o -name "s.*" -o -name "beta*")" ]'
}
row_links_inside_the_base_folder() {
  rm "$W/b/a.jpg" "$W/b/c.jpg"
  jpeg "$W/b/alb/a.jpg"
  ln -s alb "$W/b/gamma"
  ln -s a.jpg "$W/b/alb/l.jpg"
  sw=(/Level=1)
  expect=0 message=''
}
check_links_inside_the_base_folder() {
  check "$row: both are in the gallery" '[ -f "$W/b/html/gamma/a.html" ] && [ -f "$W/b/html/alb/l.html" ]'
  check "$row: nothing is named" '! grep -q "Nicht übernommen" "$tmp/err.txt"'
}
# The base folder named through a link, and a picture that is an absolute
# link to another inside it, named as the base folder resolves.
row_base_folder_named_through_a_link() {
  rm "$W/b/a.jpg" "$W/b/c.jpg"
  jpeg "$W/b/alb/a.jpg"
  ln -s "$W/b/alb/a.jpg" "$W/b/alb/abs.jpg"
  ln -s b "$W/named"
  sw=(/Level=1 "/Basedir=$W/named")
  expect=0 message=''
}
check_base_folder_named_through_a_link() {
  check "$row: both pictures are made" \
    '[ -f "$W/b/html/alb/a.html" ] && [ -f "$W/b/html/alb/abs.html" ] && [ -f "$W/b/thumbs/alb/abs.jpg" ]'
  check "$row: nothing is named" '! grep -q "Nicht übernommen" "$tmp/err.txt"'
}

# --- image stamps and frame pictures: from the base folder, a profile
# folder, the resources or a decoration pool only; one from elsewhere stops
# the run before anything is written, with one message that names it and
# where stamps may lie.
stamp_profile() {  # picture [clone folder]
  printf 'VERSION=2.11.02\r\nGENERATE_CLONES=1\r\nCLONE_PATH=%s\r\nSTAMP_IMAGE_DESCRIPTION=Marke\r\nSTAMP_IMAGE=%s\r\nSTAMP_IMAGE_OPACITY=100\r\nSTAMP_IMAGE_STRETCH=1\r\n' \
    "${2:-gal}" "$1" >"$profiles/marke.qvp"
  profile=/Profile=marke
  outputs="b/gal"
}
refused_picture_checks() {
  check "$row: the message names the picture and the user's pool" \
    'grep -qxF "$W/private/x.png" "$tmp/err.txt" && grep -qxF "$pool" "$tmp/err.txt"'
  check "$row: one message, no picture error" \
    '[ "$(grep -c "liegt außerhalb der Ordner" "$tmp/err.txt")" -eq 1 ] && ! grep -q "Image-Error" "$tmp/err.txt"'
  check "$row: nothing is written, no clone folder made" '[ ! -e "$W/b/gal" ] && [ ! -e "$W/b/html" ]'
  check "$row: nothing is copied into the pool" '[ -z "$(ls -A "$pool")" ]'
}
row_stamp_from_a_private_picture() {
  stamp_profile "$W/private/x.png"
  sw=(/Level=0)
  expect=1 message='liegt außerhalb der Ordner, aus denen Bildstempel und Rahmenbilder gelesen werden'
}
check_stamp_from_a_private_picture() { refused_picture_checks; }
# A file the program wrote into an output outside the base folder (a
# thumbnail of an earlier run) is no stamp picture either.
row_stamp_from_the_runs_own_output() {
  HOME=$W/home "$galvora" /Profile=Voreinstellung "/Basedir=$W/b" /Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/out" \
    >/dev/null 2>&1
  stamp_profile "$W/out/thumbs/a.jpg" "$W/out"
  outputs="out"
  sw=(/Level=0)
  expect=1 message='liegt außerhalb der Ordner, aus denen Bildstempel und Rahmenbilder gelesen werden'
}
check_stamp_from_the_runs_own_output() {
  check "$row: the stamp picture is one the program wrote" \
    '[ -f "$W/out/thumbs/a.jpg" ] && grep -qx "a.jpg" "$W/out/thumbs/.galvora-record"'
  check "$row: the message names that picture, no picture error" \
    'grep -qxF "$W/out/thumbs/a.jpg" "$tmp/err.txt" && ! grep -q "Image-Error" "$tmp/err.txt"'
}
row_stamp_from_the_users_pool() {
  convert -size 24x16 xc:'#00ff00' "$pool/logo.png"
  stamp_profile "$pool/logo.png"
  sw=(/Level=0)
  expect=0 message=''
}
check_stamp_from_the_users_pool() {
  check "$row: stamped clones" \
    '[ "$(convert "$W/b/gal/a.jpg" -format "%[fx:round(255*p{12,8}.g)]" info:)" -gt 200 ]'
}
row_stamp_from_the_base_folder() {
  mkdir -p "$W/b/logos"; convert -size 24x16 xc:'#00ff00' "$W/b/logos/logo.png"
  stamp_profile "$W/b/logos/logo.png"
  sw=(/Level=0)
  expect=0 message=''
}
check_stamp_from_the_base_folder() { check_stamp_from_the_users_pool; }
row_frame_picture_from_a_private_picture() {
  printf 'VERSION=2.11.02\r\nGENERATE_CLONES=1\r\nCLONE_PATH=gal\r\nBORDER_DESCRIPTION=Bild\r\nBORDER_TYPE=2\r\nBORDER_POSITION=15\r\nBORDER_WIDTH=8\r\nBORDER_IMAGE_NAME=%s\r\nBORDER_IMAGE_ARRANGEMENT=1\r\n' \
    "$W/private/x.png" >"$profiles/rahmen.qvp"
  profile=/Profile=rahmen
  outputs="b/gal"
  sw=(/Level=0)
  expect=1 message='liegt außerhalb der Ordner, aus denen Bildstempel und Rahmenbilder gelesen werden'
}
check_frame_picture_from_a_private_picture() { refused_picture_checks; }

# --- records: a record of someone else's, with a line naming a file
# elsewhere or a control character, removes nothing; a file with a second
# name is never appended to, nor is a record with one.
record() {  # folder lines...: a record as the program begins it
  local folder=$1; shift
  mkdir -p "$folder"
  { echo "# Galvora: the files this program wrote into this folder"; printf '%s\n' "$@"; } >"$folder/.galvora-record"
}
row_record_naming_a_file_outside() {
  echo keep >"$W/keep.txt"
  echo mine >"$W/b/mine.txt"
  record "$W/b/html" "../../keep.txt" "$W/b/mine.txt" "a.html"
  sw=(/Level=0 /HTML_DIRCLEAN=1)
  expect=0 message='Nicht beachtet: .*/html/\.galvora-record'
}
check_record_naming_a_file_outside() {
  check "$row: nothing went to the trash" '[ -z "$(ls -A "$XDG_DATA_HOME/Trash/files" 2>/dev/null)" ]'
  check "$row: the pages are made, under a record of the program's own" \
    '[ -f "$W/b/html/a.html" ] && ! grep -q "keep.txt\|mine.txt" "$W/b/html/.galvora-record"'
}
row_record_naming_a_file_outside_in_escapes() {
  echo keep >"$W/keep.txt"
  record "$W/b/html" "..%2F..%2Fkeep.txt" "..%2f..%2Fb%2Fa.jpg" "a.html"
  sw=(/Level=0 /HTML_DIRCLEAN=1)
  expect=0 message='Nicht beachtet: .*/html/\.galvora-record'
}
check_record_naming_a_file_outside_in_escapes() { check_record_naming_a_file_outside; }
row_record_with_a_control_character() {
  record "$W/b/html" "mine.html" "$(printf 'evil\033[2J.html')"
  echo mine >"$W/b/html/mine.html"
  sw=(/Level=0 /HTML_DIRCLEAN=1)
  expect=0 message='Nicht beachtet: .*/html/\.galvora-record'
}
check_record_with_a_control_character() {
  check "$row: the file it names in its own folder stays" '[ "$(cat "$W/b/html/mine.html")" = mine ]'
}
# A name whose escape reads back as a NUL would name mine.html to a reader
# that stops there.
row_record_with_a_name_that_decodes_to_a_nul() {
  record "$W/b/html" "mine.html%00.x"
  echo mine >"$W/b/html/mine.html"
  sw=(/Level=0 /HTML_DIRCLEAN=1)
  expect=0 message='Nicht beachtet: .*/html/\.galvora-record'
}
check_record_with_a_name_that_decodes_to_a_nul() { check_record_with_a_control_character; }
row_record_that_is_a_link() {
  mkdir -p "$W/b/html"; echo mine >"$W/b/html/mine.html"
  ln -s "$W/private/shadow" "$W/b/html/.galvora-record"
  sw=(/Level=0 /HTML_DIRCLEAN=1)
  expect=0 message='Nicht beachtet: .*/html/\.galvora-record \(ein Link an der Stelle der Aufzeichnung'
}
check_record_that_is_a_link() {
  check "$row: the user's file stays, and the record is the program's own" \
    '[ "$(cat "$W/b/html/mine.html")" = mine ] && [ ! -L "$W/b/html/.galvora-record" ] && grep -qx "a.html" "$W/b/html/.galvora-record"'
}
row_append_to_a_file_with_a_second_name() {
  echo diary >"$W/private/diary.txt"
  record "$W/b/html" "log.txt"
  ln "$W/private/diary.txt" "$W/b/html/log.txt"
  sw=(/Level=0 "/HTML_PIC_POSTPIC={write(\"$W/b/html/log.txt\", @APPEND, \"PWNED\")}[{ERRN_LAST}]")
  expect=5 message='Nicht ersetzt: .*/log.txt \(eine Datei mit einem weiteren Namen\)'
}
check_append_to_a_file_with_a_second_name() { on_page "[70]"; }
row_record_with_a_second_name() {
  echo diary >"$W/private/diary.txt"
  mkdir -p "$W/b/html"
  { echo "# Galvora: the files this program wrote into this folder"; echo "old.html"; } >"$W/private/diary.txt"
  ln "$W/private/diary.txt" "$W/b/html/.galvora-record"
  sw=(/Level=0)
  expect=0 message=''
}
check_record_with_a_second_name() {
  check "$row: the pages are recorded in a record of their own" \
    'grep -qx "a.html" "$W/b/html/.galvora-record" && [ "$(stat -c %h "$W/b/html/.galvora-record")" -eq 1 ]'
}

# --- the script file: a file that is no script file shows no line of itself;
# a hidden one is not read.
row_script_file_that_is_none() {
  sw=(/Level=0 "/ZANTOSCRIPT_FILE=$W/private/shadow")
  expect=1 message='beim Lesen der ZantoScript-Datei'
}
row_script_file_in_a_hidden_folder() {
  sw=(/Level=0 "/ZANTOSCRIPT_FILE=$W/home/.ssh/id_rsa")
  expect=1 message='Fehler 70 .*ZantoScript-Datei'
}

every_row_checks() {
  check "$row: nothing private in a page or a message" \
    '! grep -rqs "$secret" "$W/b/html" "$W/b/thumbs" "$W/b/deco" "$tmp/out.txt" "$tmp/err.txt"'
}
run_rows

# --- the page the run opens at its end: only an HTML page goes to the
# desktop's opener (a ".desktop" file would start a program); another is
# named in the log. The window program runs the batch job on a display.
mkdir -p "$tmp/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened.txt"\n' "$tmp" >"$tmp/bin/xdg-open"
chmod +x "$tmp/bin/xdg-open"
for extension in desktop html; do
  fresh
  rm -f "$tmp/opened.txt"
  HOME=$W/home PATH="$tmp/bin:$PATH" DISPLAY=:99 QT_QPA_PLATFORM=offscreen \
    "$galvora" /Profile=Voreinstellung "/Basedir=$W/b" /Level=0 /LAUNCH_BROWSER=1 "/HTML_EXTENSION=$extension" \
    "/Logfile=$tmp/run.log" >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
  # The opener runs on its own and the run does not wait for it: once the
  # program has ended, an opener it started has either written its line or
  # still runs.
  until [ -s "$tmp/opened.txt" ] || ! pgrep -f "$tmp/bin/xdg-open" >/dev/null; do sleep 0.1; done
  check "page opener, .$extension: status 0" '[ $rc -eq 0 ] || { echo "status $rc"; tail -5 "$tmp/err.txt"; false; }'
  if [ "$extension" = desktop ]; then
    check "page opener, .desktop: nothing opened" '[ ! -e "$tmp/opened.txt" ]'
    check "page opener, .desktop: the log names the page" 'grep -q "Nicht geöffnet: $W/b/html/.*\.desktop (keine HTML-Seite)" "$tmp/run.log"'
  else
    check "page opener, .html: the page is opened" 'grep -q "$W/b/html/.*\.html" "$tmp/opened.txt"'
  fi
done

exit $fail
