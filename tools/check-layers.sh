#!/bin/sh
# Checks that every #include "folder/..." between the source folders runs downward:
#   common/ <- contracts/ <- game/, bridge/, panels/          (portable)
#   common/ <- drawing/                                        (portable)
#   common/, drawing/ <- framework/ <- controls/               (Windows)
#   bridge/ (and below), framework/ <- com/                    (Windows)
#   everything above <- window/                                (Windows)
# A folder may include its own files and the folders listed for it below, nothing
# else; folders of one layer (game/, bridge/, panels/) never include each other.
# The portable folders (common, contracts, drawing, game, bridge, panels) include no
# Windows header either. Prints every include that breaks a rule and fails when
# there is one.
# Usage: tools/check-layers.sh [source root]
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

allowed() {
    case $1 in
    common) echo "" ;;
    contracts) echo "common" ;;
    drawing) echo "common" ;;
    game | bridge | panels) echo "common contracts" ;;
    framework) echo "common drawing" ;;
    controls) echo "common drawing framework" ;;
    com) echo "common contracts bridge drawing framework" ;;
    window) echo "common contracts game bridge panels drawing framework controls com" ;;
    esac
}

folders="common contracts drawing game bridge panels framework controls com window"
status=0
for folder in $folders; do
    [ -d "$folder" ] || continue
    ok=" $folder $(allowed "$folder") "
    for file in $(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) | sort); do
        # The folder of each quoted include that names one.
        grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*/' "$file" |
            while IFS= read -r line; do
                target=$(printf '%s\n' "$line" | sed 's/^[^"]*"\([^"]*\)".*/\1/')
                top=${target%%/*}
                case " $folders " in *" $top "*) ;; *) continue ;; esac
                case $ok in *" $top "*) ;; *) echo "$file:${line%%:*}: $folder/ includes $target" ;; esac
            done
    done
    case $folder in
    common | contracts | drawing | game | bridge | panels)
        find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -exec grep -H -n -i -E \
            '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(windows|windowsx|winuser|wingdi|commctrl|commdlg|mmsystem|shellapi|shlwapi|shlobj|objbase|ole2|oleauto|unknwn|richedit|imm|winver)\.h>' {} + |
            sed "s|^\([^:]*:[0-9]*\):.*<\(.*\)>.*|\1: $folder/ is portable and includes <\2>|"
        ;;
    esac
done > "${TMPDIR:-/tmp}/check-layers.$$"
if [ -s "${TMPDIR:-/tmp}/check-layers.$$" ]; then
    echo "Includes against the layer order:"
    cat "${TMPDIR:-/tmp}/check-layers.$$"
    status=1
fi
rm -f "${TMPDIR:-/tmp}/check-layers.$$"
exit $status
