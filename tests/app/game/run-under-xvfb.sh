#!/bin/sh
# Runs a test program under a virtual X server; exit code 77 (skipped) when
# xvfb-run or xdotool is not installed.
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: skipping the real-window test (scripts/install-deps installs it)"
    exit 77
  fi
done
QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 640x800x24" "$@"
