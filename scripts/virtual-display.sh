# Sourced by the scripts that need an X display. start_virtual_display starts
# Xvfb on a free display number, exports DISPLAY, and stops it on exit; with
# "if-none" it keeps an existing $DISPLAY instead.
start_virtual_display() {
  if [ "${1:-}" = "if-none" ] && [ -n "${DISPLAY:-}" ]; then return; fi
  local display_number
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
  virtual_display_pid=$!
  read -r -u 3 display_number
  export DISPLAY=":$display_number"
  trap 'kill "$virtual_display_pid" 2>/dev/null || true' EXIT
}
