#!/bin/sh
# Starts the editor, which lives in <prefix>/lib/zrvedit beside its template file.
# The prefix is found from where this script really is, so the installation may be moved
# or staged anywhere.
self=$(readlink -f "$0") || self=$0
prefix=$(dirname "$(dirname "$self")")
exec "$prefix/lib/zrvedit/zrvedit" "$@"
