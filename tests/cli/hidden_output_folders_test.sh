#!/usr/bin/env bash
# A profile, an override or a relative path with ".." may name any folder as
# an output folder; none is, or lies below, a hidden folder of the home or of
# the base folder (the key list, the shell's and the desktop's settings, what
# the desktop starts by itself), also when a linked folder leads there, and
# the log file lies in none. Each row is one batch run that names one: it
# stops with status 1 (2 for the log) before it writes anything, and its
# message names the setting. Without HOME (a service, a cron line that
# clears it) the account's home of the password database is guarded the
# same. A base folder that itself lies in a hidden folder of the home, a
# hidden folder elsewhere and a home below a hidden folder still take a
# gallery.
source "$(dirname "$0")/batch_support.sh" "$1"
# The account's home of the password database, as the test's world has it.
cc -shared -fPIC -O1 -o "$tmp/password_home_shim.so" "$(dirname "$0")/password_home_shim.c" -ldl \
  || { echo "FAILED: the stand-in for the password database does not build"; exit 1; }

W=$tmp/w
profiles=$XDG_DATA_HOME/galvora/profiles
fresh() {
  rm -rf "$W" "$profiles"
  mkdir -p "$W/b" "$W/home/.ssh" "$W/home/.config" "$W/home/.local/share/applications" "$profiles"
  jpeg "$W/b/a.jpg"
  jpeg "$W/home/Pictures/trip/a.jpg"
  jpeg "$W/home/Downloads/x/album/a.jpg"
  echo "ssh-ed25519 AAAA me@home" >"$W/home/.ssh/authorized_keys"
}
refused() {  # setting: nothing is written anywhere, and the message names the setting
  outputs=""
  expect=1 message="Ausgabeordner der Einstellung $1"
}

row_clone_folder_is_the_homes_key_folder() {
  sw=(/Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/home/.ssh"
      "/HTML_PIC_POSTPIC={write(clone_absolute + \"/authorized_keys\", \"ssh-rsa AAAA stranger\")}")
  refused CLONE_PATH
}
row_clone_folder_climbs_into_the_autostart_folder() {
  sw=(/Level=0 "/Basedir=$W/home/Downloads/x/album" /GENERATE_CLONES=1 /CLONE_PATH=../../../.config/autostart)
  refused CLONE_PATH
}
row_clone_folder_of_a_profile_file() {
  printf 'VERSION=2.11.02\r\nGENERATE_CLONES=1\r\nCLONE_PATH=%s\r\n' "$W/home/.config/autostart" >"$profiles/fremd.qvp"
  profile=/Profile=fremd
  sw=(/Level=0)
  refused CLONE_PATH
}
# The home as the gallery, its thumbnail and page folders hidden ones of it.
row_thumbnail_folder_in_the_homes_settings() {
  sw=(/Level=0 "/Basedir=$W/home/Pictures/trip" /GENERATE_CLONES=1 /CLONE_PATH=../..
      /THUMB_DIRNAME=.config /HTML_BASE=.local/share/applications)
  refused THUMB_DIRNAME
}
row_page_folder_in_the_homes_launchers() {
  sw=(/Level=0 "/Basedir=$W/home/Pictures/trip" /GENERATE_CLONES=1 /CLONE_PATH=../.. /THUMBNAILS=0
      /HTML_BASE=.local/share/applications)
  refused HTML_BASE
}
row_thumbnail_folder_hidden_in_the_base_folder() {
  sw=(/Level=0 /THUMB_DIRNAME=.thumbs)
  refused THUMB_DIRNAME
}
row_page_folder_below_a_hidden_one_of_the_base_folder() {
  sw=(/Level=0 /HTML_BASE=site/.private/html)
  refused HTML_BASE
}
row_decoration_folder_hidden_in_the_base_folder() {
  sw=(/Level=0 /DECO_COPY=1 /DECO_PATH=.deco)
  refused DECO_PATH
}
row_clone_folder_hidden_in_the_base_folder() {
  mkdir -p "$W/b/alpha"; mv "$W/b/a.jpg" "$W/b/alpha/"
  sw=(/Level=1 /GENERATE_CLONES=1 /CLONE_PATH=.gallery)
  refused CLONE_PATH
}

# Reached through a linked folder.
row_clone_folder_linked_to_the_homes_key_folder() {
  ln -s "$W/home/.ssh" "$W/b/gal"
  sw=(/Level=0 /GENERATE_CLONES=1 /CLONE_PATH=gal
      "/HTML_PIC_POSTPIC={write(clone_absolute + \"/authorized_keys\", \"ssh-rsa AAAA stranger\")}")
  refused CLONE_PATH
}
row_thumbnail_folder_linked_to_the_autostart_folder() {
  mkdir -p "$W/home/.config/autostart"
  ln -s "$W/home/.config/autostart" "$W/b/thumbs"
  sw=(/Level=0)
  refused THUMB_DIRNAME
}
log_refused() {
  outputs=""
  expect=2 message="darf weder versteckt sein noch in einem versteckten Ordner liegen"
}
row_log_folder_linked_to_the_homes_key_folder() {
  ln -s "$W/home/.ssh" "$W/logs"
  sw=(/Level=0 "/Logfile=$W/logs/authorized_keys")
  log_refused
}
row_log_folder_linked_to_the_autostart_folder() {
  mkdir -p "$W/home/.config/autostart"
  ln -s "$W/home/.config/autostart" "$W/logs"
  sw=(/Level=0 "/Logfile=$W/logs/galvora.desktop")
  log_refused
}

# Without HOME, or with an empty one: the home is the account's of the
# password database (a stand-in gives the world's home).
account_home() {  # how the row's run has HOME: -u HOME (unset) or HOME= (empty)
  launcher=(env "$@" LD_PRELOAD="$tmp/password_home_shim.so" GALVORA_TEST_PASSWORD_HOME="$W/home"
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
}
row_clone_folder_in_the_key_folder_without_home() {
  account_home -u HOME
  sw=(/Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/home/.ssh"
      "/HTML_PIC_POSTPIC={write(clone_absolute + \"/authorized_keys\", \"ssh-rsa AAAA stranger\")}")
  refused CLONE_PATH
}
row_clone_folder_in_the_autostart_folder_with_an_empty_home() {
  account_home HOME=
  sw=(/Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/home/.config/autostart")
  refused CLONE_PATH
}
row_clean_up_of_the_home_without_home() {
  account_home -u HOME
  sw=(/Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/home" /CLONE_DIRCLEAN=1)
  outputs=""
  expect=1 message="enthält das Benutzerverzeichnis"
}
row_gallery_in_the_home_without_home() {
  account_home -u HOME
  sw=(/Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/home/Pictures/gal")
  outputs="home/Pictures/gal"
  expect=0 message=''
}
check_gallery_in_the_home_without_home() { check "$row: the gallery is made" '[ -s "$W/home/Pictures/gal/html/a.html" ]'; }
# The home is never taken for an earlier gallery, not even at the user's word:
# a page of the user's there, in a folder named like the page folder, stays.
row_takeover_of_the_home_without_home() {
  account_home -u HOME
  mkdir -p "$W/home/html"; echo "<p>my own page</p>" >"$W/home/html/a.html"
  sw=(/Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/home" "/Takeover=$W/home")
  outputs="home/a.jpg home/.galvora-record home/thumbs home/deco home/html"
  expect=1 message="Nicht ersetzt: $W/home/html/(\./)?a\.html \(keine Datei, die Galvora geschrieben hat\)"
}
check_takeover_of_the_home_without_home() {
  check "$row: the user's page stays" '[ "$(cat "$W/home/html/a.html")" = "<p>my own page</p>" ]'
}

# Only the folders below the home and the base folder count.
row_base_folder_in_a_hidden_folder_of_the_home() {
  jpeg "$W/home/.local/share/photos/a.jpg"
  sw=(/Level=0 "/Basedir=$W/home/.local/share/photos" /GENERATE_CLONES=1 /CLONE_PATH=gal)
  outputs="home/.local/share/photos/gal"
  expect=0 message=''
}
check_base_folder_in_a_hidden_folder_of_the_home() {
  check "$row: the gallery is made" '[ -s "$W/home/.local/share/photos/gal/html/a.html" ]'
}
row_hidden_folder_elsewhere() {
  mkdir -p "$W/.shared"
  sw=(/Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/.shared/gal")
  outputs=".shared/gal"
  expect=0 message=''
}
check_hidden_folder_elsewhere() { check "$row: the gallery is made" '[ -s "$W/.shared/gal/html/a.html" ]'; }

every_row_checks() {
  check "$row: no key added" '[ "$(cat "$W/home/.ssh/authorized_keys")" = "ssh-ed25519 AAAA me@home" ]'
}
run_rows

# A home that itself lies in a hidden folder.
rm -rf "$W"
jpeg "$W/.users/me/Pictures/trip/a.jpg"
HOME=$W/.users/me "$galvora" /Profile=Voreinstellung "/Basedir=$W/.users/me/Pictures/trip" /Level=0 \
  /GENERATE_CLONES=1 /CLONE_PATH=../gallery >"$tmp/out.txt" 2>"$tmp/err.txt"
rc=$?
check "home in a hidden folder: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err.txt"; false; }'
check "home in a hidden folder: the gallery is made" '[ -s "$W/.users/me/Pictures/gallery/html/a.html" ]'

exit $fail
