#!/usr/bin/env bash
# The MIME package as the desktop's database compiles it: scenes keep the usual weight, and
# include files give way to any other type registered for *.inc.
set -euo pipefail
package="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/mime/packages"
cp "$package" "$dir/mime/packages/zrvedit.xml"
# Another program's claim on *.inc, at the default weight.
cat > "$dir/mime/packages/other.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-other-include"><glob pattern="*.inc"/></mime-type>
</mime-info>
XML
XDG_DATA_DIRS="$dir" update-mime-database "$dir/mime"
globs="$dir/mime/globs2"
expect() {
  grep -qxF "$1" "$globs" || { echo "missing from globs2: $1"; cat "$globs"; exit 1; }
}
expect "50:text/x-zarvin-scene:*.zrv"
expect "10:text/x-zarvin-scene:*.inc"
expect "50:text/x-other-include:*.inc"
grep -qx "text/x-zarvin-scene text/plain" "$dir/mime/subclasses" \
  || { echo "text/x-zarvin-scene is not a sub-class of text/plain"; exit 1; }
echo "mime globs ok"
