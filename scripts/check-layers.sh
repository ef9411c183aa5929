#!/usr/bin/env bash
# Checks that no include or link runs upward: every quoted include in a layer's folder must
# name a header of that layer or of one it may use, the layers below the Qt ones include no
# Qt header, and a folder's CMakeLists.txt links only targets of the layers it may use. The
# layers and what each may use are the table below (docs/architecture.md).
#
#   scripts/check-layers.sh [source-root]     (default: the src folder of this checkout)
#
# Prints every offending include or link and exits 1 when there is one.
set -euo pipefail

root=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}

# Folder (relative to the root) -> the folders its includes may come from, itself included.
declare -A may_use=(
  [textstore]="textstore"
  [recovery]="recovery textstore"
  [syntax]="syntax"
  [platform]="platform"
  [base]="base"
  [commands]="commands base platform"
  [editor]="editor syntax commands base platform textstore"
  [platform/qt]="platform/qt platform textstore"
  [widget]="widget platform/qt platform"
  [shell]="shell widget platform/qt editor recovery syntax commands base platform textstore"
)
# Layers that must stay free of Qt, so that they build and run without a display.
without_qt="textstore recovery syntax platform base commands editor"

# The folder a header lives in. Header names are unique across the tree; a name found
# twice would make the answer ambiguous, so that is an error too.
declare -A home=()
status=0
while IFS= read -r header; do
  folder=$(dirname "${header#"$root"/}")
  name=$(basename "$header")
  if [[ -n "${home[$name]:-}" && "${home[$name]}" != "$folder" ]]; then
    echo "$header: header name also used in ${home[$name]}" >&2
    status=1
  fi
  home[$name]=$folder
done < <(find "$root" -name '*.h' | sort)

for folder in "${!may_use[@]}"; do
  [[ -d "$root/$folder" ]] || { echo "$root/$folder: layer folder missing" >&2; status=1; continue; }
  allowed=" ${may_use[$folder]} "
  # Only the folder's own files: a layer nested in it (platform/qt) is checked on its own.
  while IFS= read -r file; do
    while IFS=: read -r line text; do
      name=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
      target=${home[$(basename "$name")]:-}
      [[ -z "$target" ]] && continue  # not one of ours (a generated or test header)
      if [[ "$allowed" != *" $target "* ]]; then
        echo "$file:$line: includes $name from $target, above $folder" >&2
        status=1
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
    if [[ " $without_qt " == *" $folder "* ]] &&
       grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file" >/dev/null; then
      echo "$file: includes a Qt header in $folder, which builds without Qt" >&2
      status=1
    fi
  done < <(find "$root/$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
done

# The targets too: a folder's CMakeLists.txt links only the targets of the folders it may use.
declare -A target_home=(
  [zrv_textstore]=textstore [zrv_recovery]=recovery [zrv_syntax]=syntax [zrv_platform_api]=platform [zrv_base]=base
  [zrv_commands]=commands [zrv_editor]=editor [zrv_platform_qt]=platform/qt
  [zrv_widget]=widget [zrv_shell_core]=shell [zrv_shell]=shell
)
for folder in "${!may_use[@]}"; do
  lists="$root/$folder/CMakeLists.txt"
  [[ -f "$lists" ]] || continue
  allowed=" ${may_use[$folder]} "
  # The zrv_ targets named in target_link_libraries calls, which may span several lines.
  linked=$(sed -n '/target_link_libraries(/,/)/p' "$lists" | grep -oE '\bzrv_[a-z_]+' | sort -u || true)
  for target in $linked; do
    # The first name of each call is the target being linked; it is one of the folder's own.
    where=${target_home[$target]:-}
    [[ -z "$where" ]] && continue
    if [[ "$allowed" != *" $where "* ]]; then
      echo "$lists: links $target from $where, above $folder" >&2
      status=1
    fi
  done
done

if [[ $status -eq 0 ]]; then echo "layers: no include or link runs upward"; fi
exit $status
