#!/bin/sh
# Runs a test program on its own X display and session bus, as a signed-in desktop session has them.
exec xvfb-run -a dbus-run-session -- env QT_QPA_PLATFORM=xcb "$@"
