#!/bin/sh
# Runs a Wine test of the current edition's tree (a Windows program under wine, or a script
# that starts some) on the desktop of the lane CTest gave the test.
# Usage: wine-lane.sh LOCK_FILE COMMAND...
#
# tools/test.sh hands CTest a resource file of lanes ("wine_desktops"). Lane 1 is the
# caller's display and Wine prefix with the tree's own plug-in library; each other lane is
# a folder $PENTA_WINE_LANES/<lane> with
#   display           the lane's Xvfb display (":N")
#   prefix/           a copy of the prepared Wine prefix
#   plugin/           a copy of the plug-in library, whose folder takes the files the
#                     plug-in and the tests write beside it (option file, sound and image
#                     folders)
# Without lanes (a plain ctest run), the tree's Wine tests take turns on the caller's
# desktop through LOCK_FILE.
lock=$1
shift
lane=""
case "${CTEST_RESOURCE_GROUP_0_WINE_DESKTOPS:-}" in
  id:*) lane=${CTEST_RESOURCE_GROUP_0_WINE_DESKTOPS#id:} && lane=${lane%%,*} ;;
esac
if [ -z "$lane" ]; then exec flock "$lock" "$@"; fi
folder=${PENTA_WINE_LANES:-}/$lane
if [ -n "${PENTA_WINE_LANES:-}" ] && [ -d "$folder" ]; then
  DISPLAY=$(cat "$folder/display") && export DISPLAY
  export WINEPREFIX="$folder/prefix" PENTA_PLUGIN_DLL="$folder/plugin/Pentaclient.dll"
fi
exec "$@"
