#!/bin/sh
# Checks that every #include "folder/..." between the source folders runs downward:
#   common/ <- contracts/ <- game/, bridge/, panels/          (portable)
#   common/ <- drawing/                                        (portable)
#   common/, drawing/ <- framework/ <- controls/               (Windows)
#   bridge/ (and below), framework/ <- com/                    (Windows)
#   everything above <- window/                                (Windows)
# and the tools, over the core (common/, contracts/, game/):
#   tools/board/ <- tools/server/, tools/ai/   (the server and the computer's move
#                                               picking never include each other)
#   tools/server/, tools/ai/ <- tools/hall/     (what only the stand-in hall needs)
#   tools/ai/ <- tools/brain/
#   all of the tools <- tools/host/, which reaches the plug-in only through its
#   published files: the COM interfaces (com/OrbInterfaces.h), the packet layouts
#   (bridge/Packets.h) and the core's tables (game/), with the Windows libraries
#   drawing/ and framework/.
# A folder may include its own files and the folders (or files) listed for it below,
# nothing else; folders of one layer (game/, bridge/, panels/) never include each
# other. No source folder includes tests/.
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
    tools/board) echo "common contracts game" ;;
    tools/server | tools/ai) echo "common contracts game tools/board" ;;
    tools/hall) echo "common contracts game tools/board tools/server tools/ai" ;;
    tools/brain) echo "common contracts game tools/board tools/ai" ;;
    tools/host)
        echo "common contracts game drawing framework com/OrbInterfaces.h bridge/Packets.h" \
            "tools/board tools/server tools/ai tools/hall"
        ;;
    esac
}

# The folder an include names: its first part, or its first two under tools/.
folder_of() {
    case $1 in
    tools/*/*) rest=${1#tools/} && echo "tools/${rest%%/*}" ;;
    *) echo "${1%%/*}" ;;
    esac
}

folders="common contracts drawing game bridge panels framework controls com window"
folders="$folders tools/board tools/server tools/ai tools/hall tools/brain tools/host"
status=0
for folder in $folders; do
    [ -d "$folder" ] || continue
    ok=" $folder $(allowed "$folder") "
    for file in $(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) | sort); do
        # The folder of each quoted include that names one.
        grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*/' "$file" |
            while IFS= read -r line; do
                target=$(printf '%s\n' "$line" | sed 's/^[^"]*"\([^"]*\)".*/\1/')
                top=$(folder_of "$target")
                case " $folders tests " in *" $top "*) ;; *) continue ;; esac
                case $ok in *" $top "* | *" $target "*) ;; *) echo "$file:${line%%:*}: $folder/ includes $target" ;; esac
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
