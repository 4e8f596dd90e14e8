#!/bin/sh
# Runs a test program of the earlier edition's tree under Wine on the desktop the test
# command gives that tree (a display and a Wine prefix of its own, so that its tests run
# beside the current edition's), or else on the caller's.
if [ -n "${PENTA_EARLIER_DISPLAY:-}" ]; then export DISPLAY="$PENTA_EARLIER_DISPLAY"; fi
if [ -n "${PENTA_EARLIER_WINEPREFIX:-}" ]; then export WINEPREFIX="$PENTA_EARLIER_WINEPREFIX"; fi
exec wine "$@"
