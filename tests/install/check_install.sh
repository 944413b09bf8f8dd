#!/usr/bin/env bash
# Installs the built programs into a temporary folder under the prefix /usr and checks the result
# the way a player meets it: every file in place, the desktop entry, AppStream data and MIME types
# valid (with the validators the project's scripts install), the installed drevalon-cli reading
# the installed collection, and the installed game started from its desktop entry finding its
# data, keeping its settings and files in the user's folders and writing nothing under the prefix.
#
# Usage: check_install.sh BUILD_FOLDER
set -euo pipefail

build=$(cd "$1" && pwd)
source_folder=$(cd "$(dirname "$0")/../.." && pwd)
id=org.qxz.Drevalon

work=$(mktemp -d)
game_pid=
cleanup() {
    if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

root=$work/root
prefix=$root/usr
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

# --- every file in place -------------------------------------------------------------------------
expected=(
    bin/drevalon
    bin/drevalon-cli
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/mime/packages/$id.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/man/man6/drevalon.6
    share/man/man1/drevalon-cli.1
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
while IFS= read -r file; do
    expected+=("share/drevalon/$file")
done < <(cd "$source_folder/data" && find . -type f -printf '%P\n' | sort)

for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for program in drevalon drevalon-cli; do
    [ -x "$prefix/bin/$program" ] || fail "not executable: bin/$program"
done
for file in share/drevalon/OriginalRemixed.xsb share/drevalon/skins/skin.png; do
    cmp -s "$source_folder/data/${file#share/drevalon/}" "$prefix/$file" || fail "differs: $file"
done
for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | awk '{print $1 "x" $2}')" = "${size}x${size}" ] ||
        fail "icon $size is not ${size}x${size} pixels"
done

# --- the desktop files validate ------------------------------------------------------------------
desktop=$prefix/share/applications/$id.desktop
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop entry does not validate"
else
    echo "desktop-file-validate missing: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
        fail "AppStream data does not validate"
else
    echo "appstreamcli missing: AppStream data not validated"
fi
if command -v update-mime-database >/dev/null; then
    mime=$work/mime
    mkdir -p "$mime/packages"
    cp "$prefix/share/mime/packages/$id.xml" "$mime/packages/"
    XDG_DATA_DIRS=$work update-mime-database "$mime" || fail "MIME types do not build"
    for glob in 'application/x-trovask-collection:\*.xsb' 'application/x-trovask-collection:\*.sok' \
        'application/x-drevalon-player:\*.trovinfo'; do
        grep -q ":$glob\$" "$mime/globs2" || fail "MIME glob missing: $glob"
    done
else
    echo "update-mime-database missing: MIME types not checked"
fi
grep -qx "Icon=$id" "$desktop" || fail "desktop entry names another icon"
grep -qx "MimeType=application/x-trovask-collection;" "$desktop" ||
    fail "desktop entry does not open collections"

# --- the installed drevalon-cli reads the installed collection ------------------------------------
collection=$prefix/share/drevalon/OriginalRemixed.xsb
without_file() { sed 's/^{"file":"[^"]*",//'; }
installed_levels=$("$prefix/bin/drevalon-cli" levels "$collection" | without_file) ||
    fail "installed drevalon-cli cannot read the installed collection"
built_levels=$("$build/bin/drevalon-cli" levels "$source_folder/data/OriginalRemixed.xsb" | without_file)
[ -n "$installed_levels" ] && [ "$installed_levels" = "$built_levels" ] ||
    fail "installed collection reads differently from the bundled one"
solution=$(awk '$1 == 3 { print $2 }' "$source_folder/tests/fixtures/original_remixed_solutions.txt")
"$prefix/bin/drevalon-cli" replay "$collection" --level 3 --moves "$solution" |
    grep -q '"solved":true' || fail "installed drevalon-cli does not solve level 3"

# --- the installed game, started as the desktop starts it -----------------------------------------
home=$work/home
mkdir -p "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"
settings=$XDG_CONFIG_HOME/QXZ/Drevalon.conf
levels="$home/My levels.xsb"
printf 'Title: Install test\r\n\r\n#####\r\n#@$.#\r\n#####\r\n' >"$levels"

snapshot() { (cd "$root" && find . -printf '%p %s %T@\n' | sort); }
before=$(snapshot)

# Runs the desktop entry's command with the file for %f (none: no file), lets it start, then
# closes it with SIGTERM as a session end would, and expects a clean exit.
run_game() {
    local exec_line word
    exec_line=$(sed -n 's/^Exec=//p' "$desktop")
    local command=()
    for word in $exec_line; do
        case $word in
        %f) if [ $# -gt 0 ]; then command+=("$1"); fi ;;
        drevalon) command+=("$prefix/bin/drevalon") ;;
        *) command+=("$word") ;;
        esac
    done
    (cd "$home" && exec "${command[@]}") >"$work/game.log" 2>&1 &
    game_pid=$!
    # SIGTERM closes the game only once its handler is in place.
    local tries=0 caught
    while caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null) &&
        (((0x$caught & 0x4000) == 0)); do
        tries=$((tries + 1))
        if ((tries > 400)); then break; fi
        sleep 0.05
    done
    sleep 0.5
    kill -TERM "$game_pid" 2>/dev/null || true
    local status=0
    wait "$game_pid" || status=$?
    game_pid=
    [ "$status" -eq 0 ] || { fail "game exited with status $status"; cat "$work/game.log" >&2; }
}
setting() { sed -n "s/^$1=//p" "$settings" 2>/dev/null; }

run_game
[ "$(setting collection_00)" = "OriginalRemixed.xsb" ] ||
    fail "installed game did not open its bundled collection"
[ -d "$XDG_DATA_HOME/QXZ/Drevalon" ] || fail "user's data folder not made"

run_game "$levels"
[ "$(setting collection_00)" = "$levels" ] || fail "game did not open the file of its command line"
[ "$(setting collection_01)" = "OriginalRemixed.xsb" ] || fail "settings lost between two starts"

[ "$(snapshot)" = "$before" ] || fail "the game wrote under the installation prefix"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed tree checked: ${#expected[@]} files"
