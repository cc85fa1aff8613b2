#!/usr/bin/env bash
# A PDF printer for the print test: starts a CUPS scheduler (package scripts
# cannot start services in a container) and makes a cups-pdf queue "PDF" the
# default printer.
#   scripts/cups-test-printer.sh start   before the tests
#   scripts/cups-test-printer.sh stop    after them: undoes what start did
# Needs the Debian packages cups, printer-driver-cups-pdf and poppler-utils.
set -euo pipefail

state=${TOVEL_CUPS_STATE:-/tmp/tovel-cups-test-printer}
queue=PDF

running() { lpstat -r 2>/dev/null | grep -q "is running"; }

start() {
  mkdir -p "$state"
  if ! running; then
    setsid cupsd -f >"$state/cupsd.log" 2>&1 </dev/null &
    echo $! >"$state/cupsd.pid"
    for _ in $(seq 100); do
      running && break
      sleep 0.1
    done
    running || { echo "cupsd did not start" >&2; exit 1; }
  fi
  if ! lpstat -p "$queue" >/dev/null 2>&1; then
    ppd=$(find /usr/share/ppd/cups-pdf -name 'CUPS-PDF_opt.ppd' 2>/dev/null | head -n1)
    [ -n "$ppd" ] || { echo "no cups-pdf driver: install printer-driver-cups-pdf" >&2; exit 1; }
    lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd"
    touch "$state/queue-added"
  fi
  lpstat -d 2>/dev/null | grep -q "destination: $queue\$" || {
    lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p' >"$state/previous-default"
    lpadmin -d "$queue"
  }
  echo "default printer: $queue"
}

stop() {
  if [ -f "$state/queue-added" ]; then
    lpadmin -x "$queue" || true
  fi
  if [ -s "$state/previous-default" ]; then
    lpadmin -d "$(cat "$state/previous-default")" || true
  fi
  if [ -f "$state/cupsd.pid" ]; then
    pid=$(cat "$state/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$state"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
