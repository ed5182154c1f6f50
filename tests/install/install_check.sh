#!/usr/bin/env bash
# One check of the installed game:
#   install_check.sh CHECK BUILD_DIR MKDATA SOURCE_DIR
#   layout         the install holds the game's files and nothing else
#   player         a player who cannot write the install plays one game with
#                  --demo-game: the files go to the player's data folder, the
#                  result into its champions table, and the install is untouched
#   own-prefix     the same with an install the player may write: the files
#                  go to the data folder all the same
#   read-only-table  with the player's table read-only, --demo-game exits 1
#                  and the table stays as it was
#   desktop-entry  desktop-file-validate passes without a remark
#   metainfo       appstreamcli validate --no-net passes, and each screenshot
#                  it names is in docs/screenshots at the size it states
#   manual         the manual page renders without a warning and names every
#                  option of --help
# Exits 77 when a tool the check needs is missing.
set -euo pipefail
check=$1 build=$2 mkdata=$3 source=$4
app_id=org.vellory.Vellory

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
need() {
  command -v "$1" >/dev/null || {
    echo "SKIP: $1 is not installed" >&2
    exit 77
  }
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellory-install.XXXXXX")
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

# The table's entry lines, without the CR of each line end.
entries() { head -n 10 "$1" | tr -d '\r'; }

# A copy of the install and a player with a scratch home, data folder and
# runtime folder of their own; "read-only": the player cannot write the copy,
# "own": the copy is the player's.
install_for_player() {
  installed=$scratch/installed
  cp -a "$prefix" "$installed"
  [ "$1" = own ] || chmod -R a-w "$installed"
  home=$scratch/home data=$scratch/data runtime=$scratch/runtime
  folder=$data/vellory
  mkdir -p "$home" "$data" "$runtime"
  chmod 700 "$runtime"
  chmod 755 "$scratch"
  as_player=()
  if [ "$(id -u)" -eq 0 ]; then
    # Root writes anywhere: the player is an account that owns nothing here.
    need setpriv
    chown nobody "$home" "$data" "$runtime"
    [ "$1" != own ] || chown -R nobody "$installed"
    as_player=("$(command -v setpriv)" --reuid=nobody --regid=nogroup --clear-groups)
  fi
  before=$(listing)
}
listing() {
  (cd "$installed" && find . -printf '%p %m %s %T@\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}
# Runs the installed program's demo game as the player; sets $status.
play_demo() {
  status=0
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$runtime" \
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    ${ASAN_OPTIONS+"ASAN_OPTIONS=$ASAN_OPTIONS"} ${UBSAN_OPTIONS+"UBSAN_OPTIONS=$UBSAN_OPTIONS"} \
    "${as_player[@]}" "$installed/bin/vellory" --demo-game --mute >"$scratch/out" 2>"$scratch/err" || status=$?
  cat "$scratch/out"
}

case $check in
layout)
  need file
  expected="bin/vellory
share/applications/$app_id.desktop
share/icons/hicolor/128x128/apps/$app_id.png
share/icons/hicolor/256x256/apps/$app_id.png
share/icons/hicolor/48x48/apps/$app_id.png
share/icons/hicolor/scalable/apps/$app_id.svg
share/man/man6/vellory.6
share/metainfo/$app_id.metainfo.xml
share/vellory/Vellory.clb
share/vellory/Vellory.cur
share/vellory/Vellory.ini"
  actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
  [ "$actual" = "$expected" ] || fail "installed files differ from the game's:
$(diff <(echo "$expected") <(echo "$actual") || true)"
  for size in 48 128 256; do
    file "$share/icons/hicolor/${size}x${size}/apps/$app_id.png" | grep -q "PNG image data, $size x $size," ||
      fail "the $size px icon is not a $size x $size PNG"
  done
  # The shipped tables are fresh ones, not those of games played in the build.
  fresh=$scratch/fresh
  "$mkdata" --out "$fresh" >/dev/null
  for f in Vellory.clb Vellory.ini; do
    cmp -s "$fresh/$f" "$share/vellory/$f" || fail "share/vellory/$f is not the shipped one"
  done
  [ "$("$prefix/bin/vellory" --version)" = "Vellory 2.2" ] || fail "bin/vellory --version"
  ;;

player | own-prefix)
  if [ "$check" = player ]; then install_for_player read-only; else install_for_player own; fi
  play_demo
  [ "$status" -eq 0 ] || fail "vellory --demo-game exited with $status: $(cat "$scratch/err")"

  [ "$(listing)" = "$before" ] || fail "the game changed the installed copy"
  for f in Vellory.ini Vellory.clb Vellory.cur; do
    [ -f "$folder/$f" ] || fail "$f is not in the player's data folder"
    [ "$(stat -c %a "$folder/$f")" = 644 ] || fail "$f is not the player's to write"
  done
  cmp -s "$folder/Vellory.cur" "$installed/share/vellory/Vellory.cur" || fail "the cursor was not copied whole"

  score=$(sed -n 's/^score \(-\{0,1\}[0-9]\{1,\}\), .* in \(.*\)$/\1/p' "$scratch/out")
  table=$(sed -n 's/^score .* in \(.*\)$/\1/p' "$scratch/out")
  [ -n "$score" ] || fail "the demo printed no score"
  [ "$table" = "$folder/Vellory.clb" ] || fail "the demo wrote $table"
  # The entry: the demo's name (no name is remembered in the shipped
  # settings) padded to 12, a blank, the score right-aligned in 6; the
  # shipped ones shift down.
  entry=$(printf '%-12s %6d' Demo "$score")
  entries "$table" | grep -qxF -- "$entry" || fail "no entry \"$entry\" in the player's table:
$(entries "$table")"
  [ "$(entries "$table" | grep -vxF -- "$entry")" = "$(entries "$installed/share/vellory/Vellory.clb" | head -n 9)" ] ||
    fail "the player's table is not the shipped one with the new entry"
  # The player's name is the player's: the demo's is not remembered.
  ! grep -qxF Demo <(tr -d '\r' <"$folder/Vellory.ini") || fail "the settings remember the demo's name"
  ;;

read-only-table)
  # The player's table is read-only: the game warns, stores nothing, and the
  # demo says so by its exit status.
  install_for_player read-only
  mkdir -p "$folder"
  cp "$installed/share/vellory/Vellory.clb" "$folder/Vellory.clb"
  chmod 444 "$folder/Vellory.clb"
  [ -z "${as_player[*]}" ] || chown -R nobody "$folder"
  play_demo
  [ "$status" -eq 1 ] || fail "vellory --demo-game exited with $status, not 1, though it stored no result"
  cmp -s "$folder/Vellory.clb" "$installed/share/vellory/Vellory.clb" || fail "the read-only table changed"
  grep -q "invalid attributes" "$scratch/err" || fail "no warning about the table: $(cat "$scratch/err")"
  ;;

desktop-entry)
  need desktop-file-validate
  remarks=$(desktop-file-validate "$share/applications/$app_id.desktop" 2>&1) || fail "$remarks"
  [ -z "$remarks" ] || fail "$remarks"
  ;;

metainfo)
  need appstreamcli
  need file
  metainfo=$share/metainfo/$app_id.metainfo.xml
  appstreamcli validate --no-net "$metainfo" || fail "the metainfo file is not valid"
  shots=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">[^<]*/\([^/<]*\)</image>.*|\3 \1 \2|p' "$metainfo")
  [ "$(grep -c . <<<"$shots")" -eq 3 ] || fail "the metainfo file names $(grep -c . <<<"$shots") sized screenshots, not 3"
  while read -r name width height; do
    file "$source/docs/screenshots/$name" | grep -q "PNG image data, $width x $height," ||
      fail "docs/screenshots/$name is not a $width x $height PNG"
  done <<<"$shots"
  ;;

manual)
  need man
  page=$share/man/man6/vellory.6
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$scratch/page" 2>"$scratch/warnings" ||
    fail "man failed: $(cat "$scratch/warnings")"
  [ ! -s "$scratch/warnings" ] || fail "the manual page has warnings: $(cat "$scratch/warnings")"
  # Rendered hyphens may be Unicode ones; compare in plain ASCII.
  text=$(sed 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g' "$scratch/page")
  for option in $("$prefix/bin/vellory" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" <<<"$text" || fail "the manual page does not name $option"
  done
  for key in 'M ' F11 Alt+Enter 'Right button' XDG_DATA_HOME share/vellory vellory.conf; do
    grep -q -- "$key" <<<"$text" || fail "the manual page does not name $key"
  done
  ;;

*)
  fail "unknown check $check"
  ;;
esac
echo "install.$check: passed"
