#!/usr/bin/env bash
# The layer check must fail on a violation: a copy of the source tree gets an upward include
# (the text store asking for the editor), a Qt header in the command layer and an upward link
# (the commands linking the editor), and the check has to name all three and exit 1. The unchanged copy has to pass first, so that the failure is
# the injected one.
set -uo pipefail
check=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src" "$work/src"

bash "$check" "$work/src" >/dev/null 2>&1 || { echo "the unchanged tree does not pass" >&2; exit 1; }

echo '#include "QelEdit.h"' >>"$work/src/textstore/Columns.cpp"
echo '#include <QString>' >>"$work/src/commands/QelCmd.cpp"
echo 'target_link_libraries(zrv_commands PUBLIC zrv_editor)' >>"$work/src/commands/CMakeLists.txt"
out=$(bash "$check" "$work/src" 2>&1)
status=$?
echo "$out"
[[ $status -eq 1 ]] || { echo "expected exit 1, got $status" >&2; exit 1; }
grep -q 'textstore/Columns.cpp:[0-9]*: includes QelEdit.h from editor, above textstore' <<<"$out" ||
  { echo "the upward include was not reported" >&2; exit 1; }
grep -q 'commands/QelCmd.cpp: includes a Qt header in commands' <<<"$out" ||
  { echo "the Qt header was not reported" >&2; exit 1; }
grep -q 'commands/CMakeLists.txt: links zrv_editor from editor, above commands' <<<"$out" ||
  { echo "the upward link was not reported" >&2; exit 1; }
echo "all three violations caught"
