#!/usr/bin/env bash
# Fails when a headless binary depends on SDL, GL, EGL or X libraries.
status=0
for bin in "$@"; do
  bad=$(ldd "$bin" | grep -E 'lib(SDL|GL|EGL|X11|xcb|Xext|OpenGL|GLX|GLdispatch)' || true)
  if [ -n "$bad" ]; then
    echo "$bin links graphics libraries:"; echo "$bad"; status=1
  fi
done
exit $status
