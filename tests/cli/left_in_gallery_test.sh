#!/usr/bin/env bash
# What stays in the gallery that no picture of the run made, said at the
# run's end. The clean-up switches decide what leaves the gallery (all off
# in the shipped profiles): a run with them off leaves the files of an album
# renamed, a photo deleted or a kind switched off where they are, with
# status 0, and names them on stderr and in the log, in the user's
# language: how many, in which folders, and the switches that take them
# out; while "Keep Exif/IPTC" is off it names first those that still carry
# the camera's data. A run with the switches it named takes them out, and
# an identical run after it says nothing. A picture cut short (a JPEG, a
# TIFF), which the run leaves out as it reads the folder, loses its clone,
# thumbnail and page as a picture that cannot be made does, so no file of
# the gallery keeps its GPS position or its map link.
source "$(dirname "$0")/batch_support.sh" "$1"
data=$(cd "$(dirname "$galvora")/.." && pwd)/testdata
command -v exiftool >/dev/null || { echo "FAILED: exiftool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
camera=$data/goexif/sample1.jpg phone=$data/exif-npm/test1.jpg
for f in "$camera" "$phone"; do
  [ -f "$f" ] || { echo "FAILED: test picture missing: $f (scripts/fetch-testdata.sh fetches it)"; exit 1; }
done

b=$tmp/b
g=$b/album
gps=(-GPSLatitude=39.9155 -GPSLatitudeRef=N -GPSLongitude=116.3912 -GPSLongitudeRef=E)
photo() {  # path source
  mkdir -p "$(dirname "$1")"
  cp "$2" "$1"
  exiftool -q -q -overwrite_original "${gps[@]}" "$1"
}
photo "$b/Trip/beach.jpg" "$camera"
photo "$b/Trip/boat.jpg" "$phone"
photo "$b/Home/garden.jpg" "$camera"
photo "$b/Home/cat.jpg" "$phone"
convert "$camera" -resize 200x150 "$b/Home/scan.png"

kinds=()  # the kinds switched off
run() {  # switches...
  "$galvora" /Profile=album "/Basedir=$b" /Level=1 "/Logfile=$tmp/run.log" ${kinds[@]+"${kinds[@]}"} "$@" \
    >"$tmp/out" 2>"$tmp/err"
  rc=$?
}
# The closing lines of the run: the files it names, with the data or all.
with_data() { tr -d '\r' <"$tmp/err" | grep '^Noch mit den Daten der Kamera in der Galerie'; }
left() { tr -d '\r' <"$tmp/err" | grep '^In der Galerie geblieben'; }
# Every file of the gallery that tells where a photo was taken: its GPS
# position or a page's map link.
placed() {
  exiftool -q -q -r -if '$GPSLatitude' -p '$Directory/$FileName' "$g" 2>/dev/null
  grep -rl 'openstreetmap' "$g" --include='*.html'
}

run /CLONE_METADATA=1
check "the data kept: status 0, nothing left" '[ $rc -eq 0 ] && [ -z "$(left)" ] || show_run $rc "$tmp/err"'
check "the data kept: the clones tell where the photos were taken" '[ "$(placed | grep -c .)" -ge 4 ]'
run /CLONE_METADATA=1
check "identical rerun: nothing named" '[ $rc -eq 0 ] && [ -z "$(left)$(with_data)" ] || show_run $rc "$tmp/err"'

# --- the album renamed, a photo deleted, a kind switched off, the data not
# kept any more
mv "$b/Trip" "$b/Trip 2019"
rm "$b/Home/cat.jpg"
kinds=(/PNG=0)
run
check "renamed, deleted, switched off: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
check "the old album's files stay, as the clean-ups are off" \
  '[ -f "$g/Trip/beach.jpg" ] && [ -f "$g/thumbs/Trip/boat.jpg" ] && [ -f "$g/html/Trip/beach.html" ] && [ -f "$g/html/Trip.html" ]'
# The clones of the old album, of the deleted photo and of the PNG carry
# the photos' data (the PNG's its EXIF with the position); the garden's,
# made anew without it, does not.
check "first line: the clones with the camera's data, where, the switch" \
  '[ "$(with_data)" = "Noch mit den Daten der Kamera in der Galerie, von keinem Bild dieses Laufs gemacht (Dateien: 4): $g/Home (2), $g/Trip (2); herausnehmen lassen sie sich mit /CLONE_DIRCLEAN=1" ] ||
   { tr -d "\r" <"$tmp/err" | tail -12; false; }'
# The Trip album's clones, thumbnails, pages and thumbnail page; the deleted
# photo's and the PNG's clone, thumbnail and page.
check "then every file no picture of the run made, where, the switches" \
  '[ "$(left)" = "In der Galerie geblieben, von keinem Bild dieses Laufs gemacht (Dateien: 13): $g/Home (2), $g/Trip (2), $g/html (1), $g/html/Home (2), $g/html/Trip (2), $g/thumbs/Home (2), $g/thumbs/Trip (2); herausnehmen lassen sie sich mit /CLONE_DIRCLEAN=1, /HTML_DIRCLEAN=1, /THUMBDIR_CLEAN=1" ] ||
   { left; false; }'
line_of() { tr -d '\r' <"$tmp/err" | grep -n "^$1" | cut -d: -f1; }
check "the data line comes first" '[ "$(line_of "Noch mit den Daten")" -lt "$(line_of "In der Galerie geblieben")" ]'
check "the log names them too" \
  'grep -qF "Noch mit den Daten der Kamera in der Galerie, von keinem Bild dieses Laufs gemacht (Dateien: 4)" "$tmp/run.log" &&
   grep -qF "In der Galerie geblieben, von keinem Bild dieses Laufs gemacht (Dateien: 13)" "$tmp/run.log"'

# In English, as the user chose it.
mkdir -p "$XDG_CONFIG_HOME/galvora"
printf '[Administration]\r\nlanguage=en\r\n' >"$XDG_CONFIG_HOME/galvora/registry.ini"
run
check "in English: status 0, the same files named" \
  '[ $rc -eq 0 ] && tr -d "\r" <"$tmp/err" | grep -qxF "Still in the gallery with the camera'"'"'s data, made by no picture of this run (files: 4): $g/Home (2), $g/Trip (2); to take them out: /CLONE_DIRCLEAN=1" &&
   tr -d "\r" <"$tmp/err" | grep -q "^Left in the gallery, made by no picture of this run (files: 13): $g/Home (2), " ||
   { tr -d "\r" <"$tmp/err" | tail -4; false; }'
rm "$XDG_CONFIG_HOME/galvora/registry.ini"

# The data kept again: the old clones carry nothing the run does not
# publish, so only the count of all is said.
run /CLONE_METADATA=1
check "the data kept: only the files named, none as carrying data" \
  '[ $rc -eq 0 ] && [ -z "$(with_data)" ] && left | grep -q "(Dateien: 13)" || show_run $rc "$tmp/err"'

# The switches it named take them out; then nothing is said.
run /CLONE_DIRCLEAN=1 /HTML_DIRCLEAN=1 /THUMBDIR_CLEAN=1
check "with the clean-ups: status 0, nothing named" '[ $rc -eq 0 ] && [ -z "$(left)$(with_data)" ] || show_run $rc "$tmp/err"'
check "with the clean-ups: the old album, the deleted photo and the PNG have left the gallery" \
  '[ -z "$(find "$g" -path "*/Trip/*" -o -name "Trip.html" -o -name "cat.*" -o -name "scan.*")" ] &&
   [ -f "$g/Trip 2019/beach.jpg" ] && [ -f "$g/html/Home/garden.html" ]'
check "with the clean-ups: no file tells where a photo was taken" '[ -z "$(placed)" ] || { placed; false; }'
run
check "after the clean-ups: nothing named" '[ $rc -eq 0 ] && [ -z "$(left)$(with_data)" ] || show_run $rc "$tmp/err"'

# --- pictures cut short after a run that kept their data: a JPEG and a TIFF,
# left out as the folder is read, lose their clone, thumbnail and page, as
# the picture that cannot be made does; the gallery holds no GPS position.
rm -rf "$b"
photo "$b/Trip/beach.jpg" "$camera"
photo "$b/Trip/boat.jpg" "$phone"
convert "$camera" -resize 200x150 -compress lzw "$b/Trip/scan.tif"
exiftool -q -q -overwrite_original "${gps[@]}" "$b/Trip/scan.tif"
run /CLONE_METADATA=1 /TIF=1
check "before the cut: status 0, all three made" \
  '[ $rc -eq 0 ] && [ -f "$g/Trip/boat.jpg" ] && [ -f "$g/Trip/scan.jpg" ] && [ -f "$g/html/Trip/scan.html" ] ||
   show_run $rc "$tmp/err"'
head -c 20000 "$b/Trip/boat.jpg" >"$tmp/cut" && mv "$tmp/cut" "$b/Trip/boat.jpg"
head -c 150 "$b/Trip/scan.tif" >"$tmp/cut" && mv "$tmp/cut" "$b/Trip/scan.tif"  # within its directory
run /TIF=1
check "cut short: status 4, both named as left out as the folder is read, before the photo is made" \
  '[ $rc -eq 4 ] && [ "$(grep -c "^Image-Error .*: ausgelassen, keine Seite zeigt das Bild: $b/Trip/\(boat.jpg\|scan.tif\)$" "$tmp/err")" = 2 ] &&
   [ "$(grep -n "^Image-Error\|^beach$" "$tmp/err" | tail -1 | cut -d: -f2)" = beach ] || show_run $rc "$tmp/err"'
for f in Trip/boat.jpg Trip/scan.jpg thumbs/Trip/boat.jpg thumbs/Trip/scan.jpg html/Trip/boat.html html/Trip/scan.html; do
  check "cut short: $f has left the gallery, named" \
    '[ ! -e "$g/$f" ] && grep -qxF "Aus der Galerie genommen: $g/$f (von einem früheren Lauf für ein Bild gemacht, das jetzt auf keiner Seite steht)" <(tr -d "\r" <"$tmp/err")'
done
check "cut short: the whole photo stays, nothing left to name" '[ -f "$g/Trip/beach.jpg" ] && [ -z "$(left)" ]'
check "cut short: no file of the gallery tells where a photo was taken" '[ -z "$(placed)" ] || { placed; false; }'

exit $fail
