#!/usr/bin/env bash
# The EXIF copyright notice on the pages of a batch run, stored as exiftool
# and cameras store it: photographer NUL editor NUL, the photographer alone
# with its NUL, the editor alone behind a blank and a NUL. exifnice shows the
# photographer in mode 1, the editor in mode 2 and both joined by ";" in
# mode 0; each part ends at the NUL that ends it, and no page of the run holds
# a NUL byte (a browser shows one as a replacement character).
source "$(dirname "$0")/batch_support.sh" "$1"
command -v exiftool >/dev/null || { echo "FAILED: exiftool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
command -v python3 >/dev/null || { echo "FAILED: python3 is missing"; exit 1; }

base=$tmp/base
# exiftool takes photographer and editor separated by a line break and
# stores them with a NUL after each.
while IFS='|' read -r name notice; do
  jpeg "$base/$name.jpg"
  exiftool -q -q -overwrite_original "-EXIF:Copyright=$(printf "$notice")" "$base/$name.jpg" ||
    { echo "FAILED: exiftool could not write the copyright of $name"; exit 1; }
done <<'EOF'
beide|Foto Meier\nEdit Schulz
fotograf|Foto Meier
bearbeiter|\nEdit Schulz
EOF
holds() { python3 -c 'import sys; sys.exit(sys.argv[2].encode().replace(b"|", b"\0") not in open(sys.argv[1], "rb").read())' "$@"; }
check "the notices are stored with a NUL after each part" \
  'holds "$base/beide.jpg" "Foto Meier|Edit Schulz|" && holds "$base/fotograf.jpg" "Foto Meier|" &&
   holds "$base/bearbeiter.jpg" " |Edit Schulz|"'

footer='<pre class="values">
modes=[{exifnice(33432, 0, 0)}]|[{exifnice(33432, 0, 1)}]|[{exifnice(33432, 0, 2)}]|[{exifnice(33432)}]
</pre>'
"$galvora" /Profile=Voreinstellung "/Basedir=$base" /Level=0 "/HTML_PIC_FOOTER=$footer" >"$tmp/out" 2>"$tmp/err"
rc=$?
check "run: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'

# A NUL on the page shows as "@".
line() { tr -d '\r' <"$base/html/$1.html" | tr '\0' @ | sed -n "s/^$2=//p"; }
while IFS='|' read -r name want; do
  got=$(line "$name" modes)
  check "$name: modes 0, 1, 2 and the default '$got' are '$want'" '[ "$got" = "$want" ]'
done <<'EOF'
beide|[Foto Meier;Edit Schulz]|[Foto Meier]|[Edit Schulz]|[Foto Meier;Edit Schulz]
fotograf|[Foto Meier;]|[Foto Meier]|[]|[Foto Meier;]
bearbeiter|[ ;Edit Schulz]|[ ]|[Edit Schulz]|[ ;Edit Schulz]
EOF
check "no page holds a NUL byte" '[ -z "$(grep -rlaP "\x00" "$base/html")" ]'

exit $fail
