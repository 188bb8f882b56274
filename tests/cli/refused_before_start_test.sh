#!/usr/bin/env bash
# A run that its settings refuse before it starts makes nothing: no clone
# folder, no thumbnail or page folder, nothing emptied. Each row is one batch
# run whose output folders cannot be set up as the profile names them (pages
# or thumbnails into the picture or clone folder itself, a decoration set or
# folder out of bounds, a picture folder's page folder that is a link): it
# ends with status 1 and the message, and the world is as it was.
source "$(dirname "$0")/batch_support.sh" "$1"

W=$tmp/w
fresh() {
  rm -rf "$W"
  mkdir -p "$W/home" "$W/private" "$W/elsewhere"
  jpeg "$W/b/album/a.jpg"
  echo 'body{}' >"$W/private/style.css"
}
refused() {  # a text the message holds
  outputs=""
  expect=1 message=$1
}

row_pages_into_the_picture_folder() {
  sw=(/Level=1 /HTML_BASE=.)
  refused "HTML-Pfad"
}
row_pages_into_the_clone_folder() {
  sw=(/Level=1 /GENERATE_CLONES=1 /CLONE_PATH=gal /HTML_BASE=.)
  refused "HTML-Pfad"
}
row_thumbnails_into_the_clone_folder() {
  sw=(/Level=1 /GENERATE_CLONES=1 /CLONE_PATH=gal /THUMB_DIRNAME=.)
  refused "Thumbnail-Pfad"
}
row_decoration_set_of_a_private_folder() {
  sw=(/Level=1 /DECO_COPY=1 "/DECO_SOURCE=$W/private")
  refused "außerhalb der Deko-Pools"
}
row_decoration_folder_out_of_the_output() {
  sw=(/Level=1 /DECO_COPY=1 /DECO_PATH=../deco)
  refused "Deco-Pfad"
}
row_page_folder_of_a_picture_folder_is_a_link() {
  mkdir -p "$W/b/html"
  ln -s "$W/elsewhere" "$W/b/html/album"
  sw=(/Level=1)
  refused "symbolischen Link"
}

every_row_checks() { :; }
run_rows

exit $fail
