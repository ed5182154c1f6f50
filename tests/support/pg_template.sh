#!/usr/bin/env bash
# The test run's template PostgreSQL cluster, which the server of each test
# (tests/support/pg_server.h) copies in a twentieth of initdb's time:
#   pg_template.sh make DIR PG_BINDIR   initdb into DIR/data
#   pg_template.sh remove DIR
# The initdb options are pg_server.h's own. Under root the cluster belongs to
# "nobody", as the tests' servers do (PostgreSQL refuses root).
set -euo pipefail
action=$1 dir=$2
rm -rf "$dir"
[ "$action" = remove ] && exit 0
bindir=$3
mkdir -p "$dir"
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$dir"
  as_server=(/usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${as_server[@]}" /usr/bin/env --chdir="$dir" "$bindir/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 \
  --locale=C --no-sync --no-instructions >/dev/null
