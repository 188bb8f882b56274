# Shared by the tests of pictures' colours, after batch_support.sh: the
# colour profiles of icc-profiles-free and Ghostscript's (libgs-common), the
# camera photo, and that photo turned into other colours with their profiles.
icc=/usr/share/color/icc
for f in "$icc/sRGB.icc" "$icc/compatibleWithAdobeRGB1998.icc" "$icc/Gray.icc" "$icc/ghostscript/default_cmyk.icc"; do
  [ -f "$f" ] || { echo "FAILED: $f is missing (scripts/install-deps.sh installs icc-profiles-free and libgs-common)"; exit 1; }
done
photo=$(cd "$(dirname "$galvora")/.." && pwd)/testdata/goexif/sample1.jpg
[ -f "$photo" ] || { echo "FAILED: $photo is missing (scripts/fetch-testdata.sh fetches it)"; exit 1; }

# The photo in Adobe RGB, with its profile.
adobe_photo() { convert "$photo" -profile "$icc/sRGB.icc" -profile "$icc/compatibleWithAdobeRGB1998.icc" -quality 95 "$1"; }
# The photo as a print file: CMYK with a printer's profile, stored inverted
# with Adobe's marker as ImageMagick writes it.
print_file() { convert "$photo" -profile "$icc/sRGB.icc" -profile "$icc/ghostscript/default_cmyk.icc" -quality 95 "$1"; }
