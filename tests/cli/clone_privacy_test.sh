#!/usr/bin/env bash
# "Keep Exif/IPTC information and comments" off (CLONE_METADATA=0, the
# default) publishes nothing of the photo's own data, also where a clone is
# copied from its original (the size unchanged, the default) while "Clone as
# JPG" is off: camera photos with their GPS position, an author, IPTC, XMP
# and a comment (a turned one with a colour profile, a progressive one, a
# CMYK print file with Adobe's marker), a PNG with texts and EXIF and an
# animated GIF with a comment and XMP lose all of it; their pixels as decoded
# are those of the original (every frame of the GIF), a photo stored turned
# still has its orientation, the colour profile stays, and a thumbnail made
# from the clone stands as the original is shown. A PNG turned by its EXIF,
# whose turn browsers draw differently, is made from its pixels, upright,
# without a tag. The kinds no browser shows (a TIFF and a PSD with all of
# that, a turn and a colour profile, a PSD with a hidden layer named
# "LAYERSECRET-Jane" and an extra channel, a TGA naming its author, a camera
# raw file) get JPEG clones, upright, each kind named in the log and the
# pages showing them: without the photo's data (nor a layer's) while it is
# not kept, with its EXIF and GPS position (a TIFF's XMP and IPTC too) while
# it is, the TGA's author (no EXIF) in neither. A second run rewrites
# nothing; a clone copied with the data (metadata kept, or a copy put there)
# is made again without it; kept on, a copied clone is the original byte for
# byte, and a resized one keeps the EXIF without the camera's preview, which
# shows the photo turned. Switched off after a run that kept the data, and
# over a gallery an older Galvora left (its files and record lines made here:
# a copied raw file with its data, proven or not; galerie's page of a raw
# file whose clone it could not write), the clone under the old name and the
# page of a picture left out leave the gallery, into the trash, and no file
# of the gallery holds the photo's data: nor does a page of a shipped profile
# tell where the photo was taken unless the switch is on. A JPEG whose
# segments cannot be walked (bytes between them) is made from its pixels
# instead, without the data; one that cannot be read either (a length past
# the end) is named as a
# picture that could not be made, without a crash.
source "$(dirname "$0")/batch_support.sh" "$1"
source "$(dirname "$0")/colour_support.sh"
data=${GALVORA_TESTDATA:-$(dirname "$galvora")/../testdata}
exif_photos=$data/images/pkg/exif/package/test
[ -f "$exif_photos/down-mirrored.jpg" ] || { echo "FAILED: test picture missing (run scripts/fetch-testdata.sh)"; exit 1; }
# fontconfig keeps its caches to the end of the process (galerie's stamp).
echo 'leak:libfontconfig.so' >"$tmp/lsan-suppressions"
export LSAN_OPTIONS="suppressions=$tmp/lsan-suppressions:print_suppressions=0"
command -v exiftool >/dev/null || { echo "FAILED: exiftool is not installed (scripts/install-deps.sh installs it)"; exit 1; }

b=$tmp/b
mkdir -p "$b"
private=(-q -q -overwrite_original -Artist='Ann Example' -Copyright='Ann Example' -IPTC:By-line='Ann Example'
  -IPTC:City='Secret Town' -IPTC:Keywords=home -XMP-dc:Creator='Ann Example' -Comment='taken at home'
  -GPSLatitude=39.9155 -GPSLatitudeRef=N -GPSLongitude=116.39 -GPSLongitudeRef=E)
cp "$photo" "$b/turned.jpg"
exiftool "${private[@]}" -Orientation#=6 "-ICC_Profile<=$icc/compatibleWithAdobeRGB1998.icc" "$b/turned.jpg"
convert "$photo" -interlace JPEG -quality 90 "$b/progressive.jpg"
exiftool "${private[@]}" -Orientation#=3 "$b/progressive.jpg"
print_file "$b/print.jpg"
exiftool "${private[@]}" "$b/print.jpg"
convert "$photo" -resize 200x150 "$b/shot.png"
exiftool "${private[@]}" -PNG:Author='Ann Example' "$b/shot.png"
convert "$photo" -resize 200x150 "$b/flipped.png"
exiftool "${private[@]}" -Orientation#=8 -PNG:Author='Ann Example' "$b/flipped.png"
convert "$photo" -resize 200x150 -compress lzw "$b/scan.tif"
exiftool "${private[@]}" -Orientation#=6 "-ICC_Profile<=$icc/compatibleWithAdobeRGB1998.icc" "$b/scan.tif"
convert "$photo" -resize 200x150 "$b/layers.psd"
exiftool "${private[@]}" -Orientation#=3 "-ICC_Profile<=$icc/compatibleWithAdobeRGB1998.icc" "$b/layers.psd"
# Two frames that loop, a comment, and XMP with the author and the place.
convert -delay 20 "$photo" -resize 80x60 \( +clone -negate \) -loop 0 "$b/moving.gif"
exiftool -q -q -overwrite_original -Comment='taken at home by Ann Example' -XMP-dc:Creator='Ann Example' \
  -XMP-photoshop:City='Secret Town' -GPSLatitude=39.9155 -GPSLatitudeRef=N "$b/moving.gif"
# A TGA whose identification field and extension area name its author and
# the place, as a renderer writes them.
convert "$photo" -resize 80x60 -depth 8 rgb:"$tmp/render.rgb"
python3 - "$tmp/render.rgb" "$b/render.tga" <<'PYEOF'
import struct, sys
rgb = open(sys.argv[1], 'rb').read()
w, h = 80, 60
ident = b"Ann Example's scene"
rows = [rgb[y * w * 3:(y + 1) * w * 3] for y in range(h)]
data = b''.join(bytes(b for i in range(0, len(r), 3) for b in (r[i + 2], r[i + 1], r[i])) for r in reversed(rows))
tga = struct.pack('<BBBHHBHHHHBB', len(ident), 0, 2, 0, 0, 0, 0, 0, w, h, 24, 0) + ident + data
extension = bytearray(495)
extension[0:2] = struct.pack('<H', 495)
extension[2:13] = b'Ann Example'
extension[43:54] = b'Secret Town'
at = len(tga)
open(sys.argv[2], 'wb').write(tga + bytes(extension) + struct.pack('<II', at, 0) + b'TRUEVISION-XFILE.\0')
PYEOF
# A PSD as a layered-image program saves it: the photo as its composite with
# an extra channel "Jane's mask", and a hidden layer "LAYERSECRET-Jane" of
# other pixels; with the photo's data too.
convert "$photo" -resize 80x60! -depth 8 rgb:"$tmp/hidden.rgb"
python3 - "$tmp/hidden.rgb" "$b/hidden.psd" <<'PYEOF'
import struct, sys
rgb = open(sys.argv[1], 'rb').read()
w, h = 80, 60
def pascal(text, pad):
    b = bytes([len(text)]) + text
    return b + b'\0' * (-len(b) % pad)
names = pascal(b"Jane's mask", 2)
resources = b'8BIM' + struct.pack('>H', 1006) + b'\0\0' + struct.pack('>I', len(names)) + names
layer = struct.pack('>iiiiH', 0, 0, h, w, 3) + b''.join(struct.pack('>hI', c, 2 + w * h) for c in range(3))
name = pascal(b'LAYERSECRET-Jane', 4)
layer += b'8BIMnorm' + bytes([255, 0, 2, 0]) + struct.pack('>III', 8 + len(name), 0, 0) + name
layer += b''.join(struct.pack('>H', 0) + bytes([v]) * (w * h) for v in (255, 0, 255))
info = struct.pack('>h', 1) + layer
info += b'\0' * (len(info) % 2)
section = struct.pack('>I', len(info)) + info + struct.pack('>I', 0)
composite = struct.pack('>H', 0) + b''.join(rgb[c::3] for c in range(3)) + bytes([128]) * (w * h)
open(sys.argv[2], 'wb').write(b'8BPS' + struct.pack('>H6xHIIHH', 1, 4, h, w, 8, 3) + struct.pack('>I', 0) +
                              struct.pack('>I', len(resources)) + resources + struct.pack('>I', len(section)) +
                              section + composite)
PYEOF
exiftool "${private[@]}" "$b/hidden.psd"
# A linear camera raw file (a DNG) with the camera, the photographer and a
# GPS position.
python3 - "$b/raw.dng" <<'PYEOF'
import struct, sys
w, h = 64, 48
pix = b''.join(struct.pack('<HHH', *(3 * [60000 if x < w // 2 else 2000])) for y in range(h) for x in range(w))
entries = [(254, 4, 1, struct.pack('<I', 0)), (256, 4, 1, struct.pack('<I', w)), (257, 4, 1, struct.pack('<I', h)),
           (258, 3, 3, struct.pack('<HHH', 16, 16, 16)), (259, 3, 1, struct.pack('<H', 1)),
           (262, 3, 1, struct.pack('<H', 34892)), (271, 2, 8, b'Galvora\0'), (272, 2, 5, b'Test\0'),
           (273, 4, 1, b'DATA'), (277, 3, 1, struct.pack('<H', 3)), (278, 4, 1, struct.pack('<I', h)),
           (279, 4, 1, struct.pack('<I', len(pix))), (284, 3, 1, struct.pack('<H', 1)),
           (315, 2, 12, b'Ann Example\0'), (34853, 4, 1, b'GPS_'), (50706, 1, 4, bytes([1, 4, 0, 0])),
           (50708, 2, 13, b'Galvora Test\0'),
           (50721, 10, 9, b''.join(struct.pack('<ii', int(i % 4 == 0), 1) for i in range(9))),
           (50728, 5, 3, struct.pack('<6I', 1, 1, 1, 1, 1, 1)), (50778, 3, 1, struct.pack('<H', 21))]
values_at = 8 + 2 + 12 * len(entries) + 4
values, places = b'', {}
for tag, typ, count, data in entries:
    if len(data) > 4:
        places[tag] = values_at + len(values)
        values += data + b'\0' * (len(data) % 2)
gps_at = values_at + len(values)
gps = (struct.pack('<H', 2) + struct.pack('<HHI4s', 1, 2, 2, b'N\0\0\0') +
       struct.pack('<HHII', 2, 5, 3, gps_at + 30) + struct.pack('<I', 0) + struct.pack('<6I', 39, 1, 54, 1, 55, 1))
directory = struct.pack('<H', len(entries))
for tag, typ, count, data in entries:
    data = {b'DATA': struct.pack('<I', gps_at + len(gps)), b'GPS_': struct.pack('<I', gps_at)}.get(data, data)
    value = struct.pack('<I', places[tag]) if len(data) > 4 else data.ljust(4, b'\0')
    directory += struct.pack('<HHI', tag, typ, count) + value
open(sys.argv[1], 'wb').write(b'II*\0' + struct.pack('<I', 8) + directory + struct.pack('<I', 0) + values + gps + pix)
PYEOF
# The clones copied from their originals, and those made as JPEGs (no
# browser shows their kinds).
photos="turned.jpg progressive.jpg print.jpg shot.png moving.gif"
as_jpeg="scan.tif layers.psd render.tga raw.dng"
for f in $photos $as_jpeg hidden.psd flipped.png; do
  case $f in
    *.tga) check "$f: the picture carries the private data" 'grep -aq "Ann Example" "$b/$f"' ;;
    *) check "$f: the photo carries the private data" \
         '[ -n "$(exiftool -s3 -GPSLatitude "$b/$f")" ] && exiftool -a "$b/$f" | grep -q "Ann Example"' ;;
  esac
done
check "hidden.psd: the layered picture holds its hidden layer and channel" \
  '[ "$(identify "$b/hidden.psd" | wc -l)" = 2 ] &&
   [ "$(exiftool -s3 -LayerNames -LayerVisible -AlphaChannelsNames "$b/hidden.psd" | tr "\n" " ")" = "LAYERSECRET-Jane No Jane'"'"'s mask " ]'
originals=$(sha256sum "$b"/*)

# Everything of the photo's own data that a clone may not carry (exiftool
# reads no TGA: its bytes are searched, as every clone's are).
told() { [[ $1 == *.tga ]] || exiftool -a -G1 -s -gps:all -Artist -Copyright -iptc:all -xmp:all -Comment -UserComment -Author \
  -Make -Model -DateTimeOriginal -MakerNotes:all -LayerNames -AlphaChannelsNames "$1"; }
secrets='Ann Example\|Secret Town\|LAYERSECRET\|Jane'"'"'s mask'
# The picture as decoded: every frame of a GIF, a PSD's composite (its layers
# are further frames to ImageMagick).
pixels() { local f=$1; [[ $f == *.psd ]] && f="$f[0]"; convert "$f" -depth 8 rgb:- | sha256sum; }
orientation() {  # no tag is upright
  local o
  o=$(exiftool -s3 -n -Orientation "$1")
  echo "${o:-1}"
}
profile_name() { exiftool -s3 -ICC_Profile:ProfileDescription "$1"; }
run() {  # output folder, switches...
  local out=$1
  shift
  "$galvora" /Profile=Voreinstellung "/Basedir=$b" /Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$out" /CLONE_CONVERT=0 \
    /THUMB_CLONE=1 /JPG=1 /PNG=1 /TIF=1 /PSD=1 /GIF=1 /TGA=1 /RAW=1 "$@" >"$tmp/out" 2>"$tmp/err"; rc=$?
}
stat_line() { grep -c "^$2 $1 wurden erstellt" "$tmp/err"; }
# A file of the gallery that went to the trash: its place is in the trash's info.
trashed() { grep -qxF "Path=$1" "$XDG_DATA_HOME"/Trash/info/*.trashinfo 2>/dev/null; }
# No file of a gallery holds the photo's data: no picture's tags or bytes (a
# layer's name among them), and no page the place it was taken.
keeps_nothing() {  # gallery folder
  local told_there
  told_there=$(exiftool -q -q -r -a -G1 -s -gps:all -Artist -Copyright -iptc:all -xmp:all -Comment -UserComment \
    -Author -Make -Model -MakerNotes:all -LayerNames -AlphaChannelsNames -ThumbnailImage "$1" | grep -v '^========')
  [ -z "$told_there" ] && ! grep -rlaq --exclude='*.html' "$secrets" "$1" && ! grep -rlq 'openstreetmap\|39\.91' "$1" ||
    { echo "$told_there" | head -5; grep -rla --exclude='*.html' "$secrets" "$1"; grep -rl 'openstreetmap\|39\.91' "$1"; false; }
}
private_gone() {  # clone, original's name
  local clone=$1 name=$2
  check "$name: nothing of the photo's data in $clone" \
    '[ -z "$(told "$clone")" ] && ! grep -aq "$secrets" "$clone" || { told "$clone" | head -5; false; }'
  check "$name: its pixels as decoded are the original's" '[ "$(pixels "$clone")" = "$(pixels "$b/$name")" ]'
  check "$name: its orientation is the original's" '[ "$(orientation "$clone")" = "$(orientation "$b/$name")" ]'
}

out=$tmp/out-off
run "$out"
check "off: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
for f in $photos; do
  private_gone "$out/$f" "$f"
  check "$f: the clone is smaller than its original, not made anew" \
    '[ "$(stat -c %s "$out/$f")" -lt "$(stat -c %s "$b/$f")" ]'
done
check "turned.jpg: the colour profile stays" \
  '[ -n "$(profile_name "$b/turned.jpg")" ] && [ "$(profile_name "$out/turned.jpg")" = "$(profile_name "$b/turned.jpg")" ]'
check "hidden.psd: its clone is one JPEG picture of the PSD's size, with nothing of its layers" \
  '[ ! -e "$out/hidden.psd" ] && [ "$(identify -format "%m%wx%h\n" "$out/hidden.jpg")" = JPEG80x60 ] &&
   [ -z "$(told "$out/hidden.jpg")" ] && ! grep -aq "$secrets" "$out/hidden.jpg"'
check "moving.gif: both frames and the looping stay" \
  '[ "$(identify "$out/moving.gif" | wc -l)" = 2 ] && [ "$(exiftool -s3 -AnimationIterations "$out/moving.gif")" = Infinite ]'
# The PNG stored turned: made from its pixels, upright, with nothing left
# that turns it or tells of the photo.
check "flipped.png: made upright from its pixels, without a tag or the photo's data" \
  '[ -z "$(told "$out/flipped.png")" ] && ! grep -aq "Ann Example\|Secret Town" "$out/flipped.png" &&
   [ "$(orientation "$out/flipped.png")" = 1 ] &&
   [ "$(convert "$out/flipped.png" -depth 8 rgb:- | sha256sum)" = "$(convert "$b/flipped.png" -rotate 270 -depth 8 rgb:- | sha256sum)" ]'
# The kinds no browser shows: JPEG clones, upright, named in the log (each
# kind once), the pages showing them.
declare -A kind=([scan.tif]=TIF [layers.psd]=PSD [render.tga]=TGA [raw.dng]=RAW)
declare -A upright=([scan.tif]=150x200 [layers.psd]=200x150 [render.tga]=80x60 [raw.dng]=64x48)
for f in $as_jpeg; do
  check "$f: its clone is an upright JPEG without the photo's data" \
    '[ ! -e "$out/$f" ] && [ "$(identify -format %m%wx%h "$out/${f%.*}.jpg")" = "JPEG${upright[$f]}" ] &&
     [ "$(orientation "$out/${f%.*}.jpg")" = 1 ] &&
     [ -z "$(told "$out/${f%.*}.jpg")" ] && ! grep -aq "Ann Example\|Secret Town" "$out/${f%.*}.jpg"'
  check "$f: the log names its kind" \
    '[ "$(grep -c "^Als JPG geclont: Bilder der Art ${kind[$f]}, die kein Browser zeigt (etwa $b/.*)$" "$tmp/err")" = 1 ] ||
     show_run $rc "$tmp/err"'
  check "$f: its page shows the JPEG" 'grep -q "src=\"[./]*/${f%.*}.jpg\"" "$out/html/${f%.*}.html"'
done
check "print.jpg: the CMYK print file stays one" '[ "$(identify -format %[colorspace] "$out/print.jpg")" = CMYK ]'
# The thumbnail made from the turned clone stands as the original is shown.
convert "$b/turned.jpg" -profile "$icc/sRGB.icc" -auto-orient -resize 90x120! "$tmp/turned-ref.png"
check "turned.jpg: its thumbnail from the clone stands upright" \
  '[ "$(identify -format %wx%h "$out/thumbs/turned.jpg")" = 90x120 ] &&
   [ "$(compare -metric RMSE "$out/thumbs/turned.jpg" "$tmp/turned-ref.png" null: 2>&1 | sed "s/.*(\(.*\))/\1/" |
        awk "{ print (\$1 < 0.06) }")" = 1 ]'
check "off: the originals stay as they were" '[ "$(sha256sum "$b"/*)" = "$originals" ]'

run "$out"
check "off, second run: no clone made again" '[ $rc -eq 0 ] && [ "$(stat_line Clones 0)" = 1 ] || show_run $rc "$tmp/err"'

# A copy of the original with its data in the clone's place, as the copy of
# an earlier version left it (the original's date and size): made again.
for f in turned.jpg shot.png moving.gif; do cp -p "$b/$f" "$out/$f"; done
run "$out"
check "clones copied with the data: made again" \
  '[ $rc -eq 0 ] && [ "$(grep -c "^3 Clones wurden erstellt" "$tmp/err")" = 1 ] || show_run $rc "$tmp/err"'
for f in turned.jpg shot.png moving.gif; do private_gone "$out/$f" $f; done
check "off: nothing of the photos' data in the gallery" 'keeps_nothing "$out"'

# Kept on: a copied clone is the original, byte for byte; a JPEG clone of a
# TIFF, a PSD or a camera raw file carries the photo's EXIF with its GPS
# position, upright, the TIFF's its XMP and IPTC too. Off again: none of it.
out=$tmp/out-on
run "$out" /CLONE_METADATA=1
check "on: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
for f in $photos; do
  check "on, $f: the clone is the original byte for byte" 'cmp -s "$out/$f" "$b/$f"'
done
for f in scan.tif layers.psd raw.dng; do
  check "on, $f: its JPEG clone carries the photo's data, upright" \
    '[ "$(exiftool -s3 -Artist "$out/${f%.*}.jpg")" = "Ann Example" ] &&
     [ "$(exiftool -s3 -n -GPSLatitude "$out/${f%.*}.jpg")" = "$(exiftool -s3 -n -GPSLatitude "$b/$f")" ] &&
     [ "$(orientation "$out/${f%.*}.jpg")" = 1 ] && [ "$(identify -format %wx%h "$out/${f%.*}.jpg")" = "${upright[$f]}" ] &&
     [ -z "$(exiftool -a -warning -error "$out/${f%.*}.jpg")" ] || { told "$out/${f%.*}.jpg"; false; }'
done
check "on, scan.tif: its JPEG clone carries the XMP and the IPTC" \
  '[ "$(exiftool -s3 -XMP-dc:Creator "$out/scan.jpg")" = "Ann Example" ] &&
   [ "$(exiftool -s3 -IPTC:City "$out/scan.jpg")" = "Secret Town" ] || { told "$out/scan.jpg"; false; }'
check "on, raw.dng: the camera stays" '[ "$(exiftool -s3 -Make "$out/raw.jpg")" = Galvora ]'
run "$out" /CLONE_METADATA=0
check "on, then off: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
for f in $photos; do private_gone "$out/$f" "$f"; done
for f in $as_jpeg; do
  check "on, then off, $f: its JPEG clone made again without the photo's data" \
    '[ -z "$(told "$out/${f%.*}.jpg")" ] && ! grep -aq "Ann Example\|Secret Town" "$out/${f%.*}.jpg"'
done
check "on, then off: nothing of the photos' data in the gallery" 'keeps_nothing "$out"'
run "$out"
check "on, then off, again: nothing is made or leaves" \
  '[ $rc -eq 0 ] && [ "$(stat_line Clones 0)" = 1 ] && ! grep -q "^Aus der Galerie" "$tmp/err" || show_run $rc "$tmp/err"'

# Kept on, the clone of a photo stored turned, made smaller, is written
# upright with the photo's data but without the camera's preview in it,
# which shows the photo as it was taken: turned.
mkdir -p "$tmp/one"
cp "$b/turned.jpg" "$tmp/one/"
"$galvora" /Profile=Voreinstellung "/Basedir=$tmp/one" /Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$tmp/out-smaller" \
  /CLONE_METADATA=1 /CLONE_SELECTED_SIDE=1 /CLONE_SIZE=200 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "on, smaller: upright with the data, without the camera's preview" \
  '[ $rc -eq 0 ] && [ "$(orientation "$tmp/out-smaller/turned.jpg")" = 1 ] &&
   [ "$(exiftool -s3 -Artist "$tmp/out-smaller/turned.jpg")" = "Ann Example" ] &&
   [ -n "$(exiftool -s3 -ThumbnailImage "$b/turned.jpg")" ] &&
   [ -z "$(exiftool -s3 -ThumbnailImage "$tmp/out-smaller/turned.jpg")" ] || show_run $rc "$tmp/err"'

# A gallery an older Galvora made (/CLONE_METADATA=1 /CLONE_CONVERT=0 /RAW=1),
# as it left it: the raw file copied with its data, named in the record of
# its folder with the proof of the file (older still: without one), beside
# what its clones were made with. Switched off, the copy leaves.
# older_record FOLDER PROOF NAME...: the record such a version wrote, naming
# folders with their inodes and files with their proofs (none for PROOF no).
older_record() {
  python3 - "$@" <<'PYEOF'
import os, sys
folder, proof, names = sys.argv[1], sys.argv[2] == 'yes', sys.argv[3:]
text = '# Galvora: the files this program wrote into this folder\n'
if 'raw.dng' in names:
    text += ('# clone looks made with f57456f1070b65b8\n# clone scripts made with cbf29ce484222325\n'
             '# clones made with d2ba9e6354538857\n')
for name in names:
    path = os.path.join(folder, name)
    st = os.stat(path)
    if os.path.isdir(path):
        text += f'#/ {st.st_ino} {name}\n'
    else:
        text += f'{name}\n' + (f'#= {st.st_ino} {st.st_size} {st.st_mtime_ns} {name}\n' if proof else '')
open(os.path.join(folder, '.galvora-record'), 'w').write(text)
PYEOF
}
for proof in yes no; do
  out=$tmp/older-$proof
  mkdir -p "$out"
  cp "$b/raw.dng" "$out/raw.dng"
  older_record "$out" $proof raw.dng
  run "$out"
  # Without proof the file may be anything (the user's own in the copy's
  # place): the log says it went to the trash as one without proof.
  said="Aus der Galerie genommen: $out/raw.dng (ein Clone"
  [ $proof = no ] && said="In den Papierkorb: $out/raw.dng (eine Aufzeichnung nennt die Datei, belegt aber nicht"
  check "older gallery, proof $proof: the raw file's copy left for its JPEG clone, into the trash" \
    '[ $rc -eq 0 ] && [ ! -e "$out/raw.dng" ] && [ -f "$out/raw.jpg" ] && trashed "$out/raw.dng" &&
     grep -qF "$said" "$tmp/err" || show_run $rc "$tmp/err"'
  check "older gallery, proof $proof: nothing of the photos' data in the gallery" 'keeps_nothing "$out"'
done

# galerie over an album as an older Galvora left it (/CLONE_CONVERT=0 /RAW=1):
# the raw file's clone could not be written in its kind, but its page stayed,
# showing a picture that is not there.
g=$tmp/galerie
mkdir -p "$g/b/alb" "$g/b/galerie/html/alb"
cp "$b/raw.dng" "$b/turned.jpg" "$g/b/alb/"
cp "$exif_photos/down-mirrored.jpg" "$g/b/alb/later.jpg"
exiftool "${private[@]}" "$g/b/alb/later.jpg"
cat >"$g/b/galerie/html/alb/raw.html" <<'HTMLEOF'
<!DOCTYPE html>
<html lang="de" class="thema-galerie">
<head>
<meta charset="utf-8">
<title>raw – alb</title>
</head>
<body class="bild">
<main class="betrachter" data-wischen>
<figure class="buehne"><a href="turned.html" title="Nächstes Bild"><img src="../../alb/raw.dng" width="0" height="0" alt="raw"></a></figure>
<section class="angaben" aria-label="Bildangaben"><h1>raw</h1></section>
</main>
</body>
</html>
HTMLEOF
older_record "$g/b/galerie/html/alb" yes raw.html
older_record "$g/b/galerie/html" yes alb
older_record "$g/b/galerie" yes html
galerie() {
  "$galvora" /Profile=galerie "/Basedir=$g/b" /Level=1 /CLONE_CONVERT=0 /RAW=1 /LAUNCH_BROWSER=0 "$@" \
    >"$tmp/out" 2>"$tmp/err"; rc=$?
}
no_raw_page() { ! grep -rq 'raw\.dng' "$g/b/galerie/html"; }
# Kept on, the pages show where a photo was taken.
galerie /CLONE_METADATA=1
check "galerie, on: a run that ends, with status 0 or 4" '[ $rc -eq 0 ] || [ $rc -eq 4 ] || show_run $rc "$tmp/err"'
check "galerie, on: no page shows the raw file" 'no_raw_page'
check "galerie, on: the pages show where the photos were taken" \
  'grep -q "openstreetmap" "$g/b/galerie/html/alb/turned.html" && grep -q "openstreetmap" "$g/b/galerie/html/alb/later.html"'
# The photo damaged since: left out of the pages, and the page, clone and
# thumbnail the run before made of it leave the gallery.
cp "$exif_photos/down-mirrored.jpg" "$g/b/alb/later.jpg"
printf '\xff' | dd of="$g/b/alb/later.jpg" bs=1 seek=3341 conv=notrunc status=none
exiftool "${private[@]}" "$g/b/alb/later.jpg"
galerie
check "galerie, off: status 4, the damaged photo named" \
  '[ $rc -eq 4 ] && grep -q "^Image-Error .*alb/later.jpg" "$tmp/err" || show_run $rc "$tmp/err"'
for f in html/alb/later.html alb/later.jpg thumbs/alb/later.jpg; do
  check "galerie, off: $f of the photo left out went to the trash, named in the log" \
    '[ ! -e "$g/b/galerie/$f" ] && trashed "$g/b/galerie/$f" &&
     grep -q "^Aus der Galerie genommen: $g/b/galerie/$f (von einem früheren Lauf" "$tmp/err"'
done
check "galerie, off: every link of every page reaches a file, none the raw file" \
  'python3 "$(dirname "$0")/check_pages.py" "$g/b/galerie/html" && no_raw_page'
check "galerie, off: nothing of the photos' data in the gallery, no place on a page" 'keeps_nothing "$g/b/galerie"'

# Hostile JPEGs, each ending in an end marker: bytes between two segments
# that no segment holds (a decoder passes over them), and a segment whose
# length runs past the end.
h=$tmp/hostile
mkdir -p "$h/b"
python3 - "$b/progressive.jpg" "$h/b" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
dqt = data.index(b"\xff\xdb")
open(sys.argv[2] + "/junk.jpg", "wb").write(data[:dqt] + b"\x00junk\x00" + data[dqt:])
app1 = data.index(b"\xff\xe1")
open(sys.argv[2] + "/past.jpg", "wb").write(data[:app1 + 2] + b"\xff\xf0" + data[app1 + 4:])
EOF
"$galvora" /Profile=Voreinstellung "/Basedir=$h/b" /Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$h/out" /THUMB_CLONE=1 \
  >"$tmp/out" 2>"$tmp/err"; rc=$?
# Made anew, the clone stands upright as the original is shown.
convert "$b/progressive.jpg" -auto-orient "$tmp/progressive-upright.png"
check "hostile: status 4, not a signal" '[ $rc -eq 4 ] || show_run $rc "$tmp/err"'
check "hostile, junk.jpg: its clone made from its pixels, without the photo's data" \
  '[ -z "$(told "$h/out/junk.jpg")" ] && ! grep -aq "Ann Example\|Secret Town" "$h/out/junk.jpg" &&
   [ "$(identify -format %wx%h "$h/out/junk.jpg")" = 500x375 ] &&
   [ "$(compare -metric RMSE "$h/out/junk.jpg" "$tmp/progressive-upright.png" null: 2>&1 | sed "s/.*(\(.*\))/\1/" |
        awk "{ print (\$1 < 0.06) }")" = 1 ]'
check "hostile, past.jpg: named as a picture not made" 'grep -q "^Image-Error .*$h/b/past.jpg" "$tmp/err"'
check "hostile, past.jpg: no clone" '[ ! -e "$h/out/past.jpg" ]'

exit $fail
