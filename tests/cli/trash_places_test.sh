#!/usr/bin/env bash
# Which trash takes a file a run sends there, and which it must not. A
# stranger's profile makes its clone of "Holiday/IMG_0001.jpg" over the
# user's photo of that name, which a record a merged album brought names
# without proof: the photo goes whole to a trash first, or stays.
# - the gallery on a file system of its own (a tmpfs): the photo goes to
#   that mount's trash, $topdir/.Trash/$uid where $topdir/.Trash is a real
#   folder with the sticky bit, else $topdir/.Trash-$uid, made for the user
#   alone; one made by another user (or open to others, or a link) takes
#   nothing: the photo stays, stderr says why, and the run ends with status 1;
# - the gallery reached through a bind mount of the home's own file system:
#   the bind mount's trash takes it (no rename crosses mounts);
# - the home trash a link, or another user's: it takes nothing either;
# - a file in the trash without its info keeps its name, and no info names
#   it as the photo; a name as long as the trash takes (245 bytes) goes there
#   a second time under a shorter name.
# Mounts are made in a mount namespace of the test's own (as root, or as a
# user in a user namespace where the system allows one); where neither can
# be made the rows that need a mount are left out, and the test says so.
# Another user's folders are made as root (chown nobody); as another user the
# rows use a folder open to everyone instead, which the same rule refuses.
if [ -z "${TRASH_PLACES_INNER:-}" ]; then
  for how in "-m" "-rm"; do
    if unshare $how true 2>/dev/null; then
      TRASH_PLACES_INNER=1 exec unshare $how bash "$0" "$@"
    fi
  done
  TRASH_PLACES_INNER=none exec bash "$0" "$@"
fi
source "$(dirname "$0")/batch_support.sh" "$1"

uid=$(id -u)
root=0; [ "$uid" -eq 0 ] && [ "$(cat /proc/self/uid_map 2>/dev/null | awk 'NR==1{print $2}')" = 0 ] && root=1
W=$tmp/w
home_trash=$XDG_DATA_HOME/Trash
mounted=()
mount_tmpfs() { mkdir -p "$1" && mount -t tmpfs none "$1" 2>/dev/null && mounted+=("$1"); }
unmount_all() { local m; for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null; done; mounted=(); }
trap 'unmount_all; rm -rf "$tmp"' EXIT
# Another user's folder: as root, nobody's (mode 777); else one of the
# user's own open to everyone, which the rule refuses alike.
foreign_folder() { mkdir -p "$1"; chmod 777 "$1"; [ $root -eq 0 ] || chown nobody "$1"; }

# The user's album at $1/g with the photo and the record naming it without
# proof, and the stranger's tree with its picture of that name.
album() {
  mkdir -p "$1/g/Holiday" "$W/stranger/Holiday"
  convert -size 40x30 xc:red "$1/g/Holiday/IMG_0001.jpg"
  cp "$1/g/Holiday/IMG_0001.jpg" "$tmp/photo.jpg"
  printf '# Galvora: the files this program wrote into this folder\nIMG_0001.jpg\n' >"$1/g/Holiday/.galvora-record"
  convert -size 40x30 xc:blue "$W/stranger/Holiday/IMG_0001.jpg"
}
stranger() {  # gallery folder: status in rc, messages in $tmp/err.txt
  HOME=$W/home "$galvora" /Profile=Voreinstellung "/Basedir=$W/stranger" /Level=1 /GENERATE_CLONES=1 \
    "/CLONE_PATH=$1" >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
}
fresh() { unmount_all; rm -rf "$W" "$home_trash"; mkdir -p "$W/home"; }
# The photo lies whole in the trash folder $1 under the name $2 (default its
# own), and the info names the place $3 as the trash's rules say it.
trashed_to() {  # trash name place
  cmp -s "$1/files/${2:-IMG_0001.jpg}" "$tmp/photo.jpg" &&
    grep -qxF "Path=$3" "$1/info/${2:-IMG_0001.jpg}.trashinfo" &&
    grep -qF "In den Papierkorb: $4 " "$tmp/err.txt"
}
# The photo stays byte for byte, stderr says which trash refused it and why,
# and the run ends with status 1; the refused trash holds nothing of it.
stays() {  # photo refused-trash
  cmp -s "$1" "$tmp/photo.jpg" && [ $rc -eq 1 ] &&
    grep -qF "Nicht in den Papierkorb: $1 (der Papierkorb $2 ist ein Link, gehört einem anderen Benutzer oder steht anderen offen); sie bleibt, wie sie ist" "$tmp/err.txt" &&
    ! grep -rqs "IMG_0001" "$2" && [ -z "$(find "$2/" -mindepth 1 -name files 2>/dev/null)" ]
}
private_folder() { [ "$(stat -c '%a %u' "$1")" = "700 $uid" ]; }

can_mount=0
if [ "$TRASH_PLACES_INNER" != none ] && mount_tmpfs "$tmp/probe"; then can_mount=1; fi
unmount_all
if [ $can_mount -eq 1 ]; then
  m=$W/m
  # --- the mount's own trash: .Trash-$uid made for the user alone.
  fresh; mount_tmpfs "$m"; album "$m"
  stranger "$m/g"
  check "a tmpfs without a trash: status 0, the photo in \$topdir/.Trash-$uid (made 700), its path relative to the top" \
    '[ $rc -eq 0 ] && private_folder "$m/.Trash-$uid" && trashed_to "$m/.Trash-$uid" "" g/Holiday/IMG_0001.jpg "$m/g/Holiday/IMG_0001.jpg" ||
     show_run $rc "$tmp/err.txt"'

  # --- another user's .Trash-$uid (mode 777): nothing goes there.
  fresh; mount_tmpfs "$m"; album "$m"; foreign_folder "$m/.Trash-$uid"
  stranger "$m/g"
  check "another user's \$topdir/.Trash-$uid: the photo stays, stderr says why, status 1" \
    'stays "$m/g/Holiday/IMG_0001.jpg" "$m/.Trash-$uid" || show_run $rc "$tmp/err.txt"'

  # --- a link in the place of .Trash-$uid, to a folder of the user's: none.
  fresh; mount_tmpfs "$m"; album "$m"; mkdir -p "$m/elsewhere"; chmod 700 "$m/elsewhere"
  ln -s elsewhere "$m/.Trash-$uid"
  stranger "$m/g"
  check "a link as \$topdir/.Trash-$uid: the photo stays, stderr says why, status 1, nothing where it leads" \
    'stays "$m/g/Holiday/IMG_0001.jpg" "$m/.Trash-$uid" && [ -z "$(ls -A "$m/elsewhere")" ] || show_run $rc "$tmp/err.txt"'

  # --- $topdir/.Trash with the sticky bit: $topdir/.Trash/$uid, made for the
  # user alone. Without the sticky bit, or as a link, .Trash is passed over.
  fresh; mount_tmpfs "$m"; album "$m"; mkdir -m 1777 "$m/.Trash"
  stranger "$m/g"
  check "a shared \$topdir/.Trash with the sticky bit: the photo in .Trash/$uid (made 700)" \
    '[ $rc -eq 0 ] && private_folder "$m/.Trash/$uid" && trashed_to "$m/.Trash/$uid" "" g/Holiday/IMG_0001.jpg "$m/g/Holiday/IMG_0001.jpg" ||
     show_run $rc "$tmp/err.txt"'
  fresh; mount_tmpfs "$m"; album "$m"; mkdir -m 0777 "$m/.Trash"
  stranger "$m/g"
  check "a shared \$topdir/.Trash without the sticky bit is passed over: the photo in .Trash-$uid" \
    '[ $rc -eq 0 ] && [ -z "$(ls -A "$m/.Trash")" ] && trashed_to "$m/.Trash-$uid" "" g/Holiday/IMG_0001.jpg "$m/g/Holiday/IMG_0001.jpg" ||
     show_run $rc "$tmp/err.txt"'
  fresh; mount_tmpfs "$m"; album "$m"; mkdir -m 1777 "$m/sticky"; ln -s sticky "$m/.Trash"
  stranger "$m/g"
  check "a link as \$topdir/.Trash is passed over: the photo in .Trash-$uid" \
    '[ $rc -eq 0 ] && [ -z "$(ls -A "$m/sticky")" ] && trashed_to "$m/.Trash-$uid" "" g/Holiday/IMG_0001.jpg "$m/g/Holiday/IMG_0001.jpg" ||
     show_run $rc "$tmp/err.txt"'
  # Another user's .Trash/$uid in the shared one: passed over as well.
  fresh; mount_tmpfs "$m"; album "$m"; mkdir -m 1777 "$m/.Trash"; foreign_folder "$m/.Trash/$uid"
  stranger "$m/g"
  check "another user's \$topdir/.Trash/$uid is passed over: the photo in .Trash-$uid" \
    '[ $rc -eq 0 ] && [ -z "$(ls -A "$m/.Trash/$uid")" ] && trashed_to "$m/.Trash-$uid" "" g/Holiday/IMG_0001.jpg "$m/g/Holiday/IMG_0001.jpg" ||
     show_run $rc "$tmp/err.txt"'

  # --- a bind mount of the home's own file system: the bind mount's trash,
  # not the home trash (a rename across mounts fails).
  fresh; album "$W/real"; mkdir -p "$W/bound"
  if mount --bind "$W/real" "$W/bound" 2>/dev/null; then
    mounted+=("$W/bound")
    cp "$W/real/g/Holiday/IMG_0001.jpg" "$tmp/photo.jpg"
    stranger "$W/bound/g"
    check "a gallery in a bind mount of the home's file system: status 0, the photo in the bind mount's .Trash-$uid" \
      '[ $rc -eq 0 ] && trashed_to "$W/bound/.Trash-$uid" "" g/Holiday/IMG_0001.jpg "$W/bound/g/Holiday/IMG_0001.jpg" ||
       show_run $rc "$tmp/err.txt"'
  else
    echo "NOTE: no bind mount can be made here; the bind mount's trash is not tried"
  fi
else
  echo "NOTE: no mount namespace can be made here; the trashes of other mounts are not tried"
fi

# --- the home trash a link, or another user's: it takes nothing.
fresh; album "$W/home"; mkdir -p "$(dirname "$home_trash")" "$W/elsewhere"; ln -s "$W/elsewhere" "$home_trash"
stranger "$W/home/g"
check "the home trash a link: the photo stays, stderr says why, status 1, nothing where it leads" \
  'stays "$W/home/g/Holiday/IMG_0001.jpg" "$home_trash" && [ -z "$(ls -A "$W/elsewhere")" ] || show_run $rc "$tmp/err.txt"'
if [ $root -eq 1 ]; then
  fresh; album "$W/home"; mkdir -p "$home_trash"; chown nobody "$home_trash"
  stranger "$W/home/g"
  check "the home trash another user's: the photo stays, stderr says why, status 1" \
    'stays "$W/home/g/Holiday/IMG_0001.jpg" "$home_trash" || show_run $rc "$tmp/err.txt"'
fi

# --- a file in the trash without its info keeps its name, and no info says
# it came from the photo's place: the photo takes the next free name.
fresh; album "$W/home"; mkdir -p "$home_trash/files" "$home_trash/info"
echo "a stray file" >"$home_trash/files/IMG_0001.jpg"
stranger "$W/home/g"
check "a stray file in the trash: it keeps its name without an info, the photo takes IMG_0001.jpg.2" \
  '[ $rc -eq 0 ] && [ ! -e "$home_trash/info/IMG_0001.jpg.trashinfo" ] && [ "$(cat "$home_trash/files/IMG_0001.jpg")" = "a stray file" ] &&
   trashed_to "$home_trash" IMG_0001.jpg.2 "$(realpath "$W/home/g/Holiday/IMG_0001.jpg")" "$W/home/g/Holiday/IMG_0001.jpg" ||
   show_run $rc "$tmp/err.txt"'

# --- a name of 245 bytes, the longest the trash takes, sent there twice (a
# photo of the user's put in the place of the clone made over the first):
# the second gets a shorter name, and both runs end with status 0.
fresh; album "$W/home"
long=$(printf 'n%.0s' {1..241}).jpg
for variant in 1 2; do
  convert -size 40x30 "xc:rgb($((variant * 60)),0,0)" "$W/home/g/Holiday/$long"
  cp "$W/home/g/Holiday/$long" "$tmp/long$variant.jpg"
  grep -qxF "$long" "$W/home/g/Holiday/.galvora-record" || echo "$long" >>"$W/home/g/Holiday/.galvora-record"
  convert -size 40x30 "xc:rgb(0,$((variant * 60)),0)" "$W/stranger/Holiday/$long"
  # Newer than the clone made of the picture before, within the second too.
  touch -d "@$(($(date +%s) + variant * 10))" "$W/stranger/Holiday/$long"
  stranger "$W/home/g"
  check "a name of 245 bytes sent to the trash, time $variant: status 0, whole in the trash, named" \
    '[ $rc -eq 0 ] && grep -qF "In den Papierkorb: $W/home/g/Holiday/$long " "$tmp/err.txt" &&
     for f in "$home_trash/files"/*; do cmp -s "$f" "$tmp/long$variant.jpg" && break; false; done || show_run $rc "$tmp/err.txt"'
done

exit $fail
