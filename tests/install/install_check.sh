#!/bin/sh
# The installed game, checked from its install prefix:
#   install_check.sh tree CMAKE BUILD PREFIX   installs BUILD into a fresh PREFIX, lists it
#   install_check.sh play PREFIX ARG...        runs PREFIX/bin/canyon ARG... in /, without
#                                              --data or CANYON_DATA, the store under PREFIX
#   install_check.sh desktop PREFIX            the desktop entry, the icon and the metadata
set -u
fail() { echo "install_check: $*" >&2; exit 1; }
id=com.canyonstrike.game
mode=$1
shift

case $mode in
tree)
    cmake=$1 build=$2 prefix=$3
    rm -rf "$prefix"
    "$cmake" --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 ||
        { cat "$prefix.log"; fail "cmake --install failed"; }
    for file in bin/canyon bin/canyon-config \
                share/canyon-strike/build.json share/canyon-strike/settings.json \
                share/canyon-strike/attract/attract.json share/canyon-strike/scenes/Game_Play.json \
                share/canyon-strike/models/models.json share/canyon-strike/audio \
                share/applications/$id.desktop share/icons/hicolor/256x256/apps/$id.png \
                share/metainfo/$id.metainfo.xml share/man/man6/canyon.6 share/man/man6/canyon-config.6; do
        [ -e "$prefix/$file" ] || fail "$prefix/$file was not installed"
    done
    [ -x "$prefix/bin/canyon" ] && [ -x "$prefix/bin/canyon-config" ] || fail "the programs are not executable"
    ls "$prefix/share/canyon-strike/audio" | grep -q '\.wav$' || fail "no sound clips installed"
    ls "$prefix/share/canyon-strike/models" | grep -q '\.glb$' || fail "no models installed"
    for page in canyon canyon-config; do
        head -n 5 "$prefix/share/man/man6/$page.6" | grep -qi "^\.TH \"*$page\"* \"*6" ||
            fail "$page.6 is no section 6 man page"
        grep -qF -- '\-\-data' "$prefix/share/man/man6/$page.6" || fail "$page.6 does not list --data"
    done
    echo "installed into $prefix"
    ;;
play)
    prefix=$1
    shift
    mkdir -p "$prefix/var/xdg"
    cd / && exec env -u CANYON_DATA XDG_DATA_HOME="$prefix/var/xdg" "$prefix/bin/canyon" "$@"
    ;;
desktop)
    prefix=$1
    entry=$prefix/share/applications/$id.desktop
    metainfo=$prefix/share/metainfo/$id.metainfo.xml
    command -v desktop-file-validate > /dev/null && command -v appstreamcli > /dev/null ||
        fail "desktop-file-validate and appstreamcli are needed (scripts/install-deps.sh)"
    desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
    appstreamcli validate --no-net "$metainfo" || fail "$metainfo is not valid AppStream metadata"
    # What the entry names is what was installed.
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$prefix/share/icons/hicolor/256x256/apps/$icon.png" ] || fail "Icon=$icon is not installed"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metadata does not launch $id.desktop"
    echo "desktop files valid"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
