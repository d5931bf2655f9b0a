#!/bin/sh
# with_xft_dpi.sh DPI COMMAND [ARG...]: sets the X server's Xft.dpi, as a desktop with larger
# fonts does, then runs the command (Qt reads it when it connects). Run it under a window
# manager: an X server left with no client resets and forgets its resources.
printf 'Xft.dpi: %s\n' "$1" | xrdb -nocpp -merge || exit 1
shift
exec "$@"
