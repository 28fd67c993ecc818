# Shared by the tests that drive the real client under a virtual X display. The drive scripts
# that run under the display source it again: its path is exported as VEL_CLIENT_WINDOW.
export VEL_CLIENT_WINDOW=${BASH_SOURCE[0]}
# A virtual display has no graphics card: SDL's GL renderer runs there on Mesa's software
# rasteriser, which cost two thirds of the client's processor time on a still screen (and the
# paced tests run beside the builds of a two-core CI). SDL's own software renderer writes the
# window's pixels through shared memory instead: the same picture, for a fraction of the time.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

# The client's newest visible window, in wid; false while there is none. The client may open its
# window anew once its settings exist, so the drive scripts look it up again each time they use it.
window() { wid=$(xdotool search --onlyvisible --name Velmeria 2>/dev/null | tail -n 1); [ -n "$wid" ]; }

# Waits up to $1 seconds (30 by default) for the client's visible window and sets wid to it.
# xdotool's own --sync search gives up on the first X error, and a window that closes while the
# search walks the tree (the settings tool's, at start-up) raises BadWindow: each round here is a
# search of its own, so such a window costs one round, not the test.
await_client_window() {
  local deadline=$((SECONDS + ${1:-30}))
  until window; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
}
