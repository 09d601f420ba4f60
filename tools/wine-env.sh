# shellcheck shell=bash
# The Wine environment the Windows programs are tested and run in. Source it;
# it defines functions and sets nothing until one is called.
#
# A session is: a private Wine prefix in the build tree (build/wineprefix,
# 32-bit, initialised once and reused), a private Xvfb on a free display, and
# one persistent wineserver. The first script that calls wine_session_start
# owns the session and stops all of it in wine_env_cleanup; a script started
# inside a session (WINEPREFIX and DISPLAY already exported, as tools/test.sh
# does for ctest) joins it and stops only the programs it started itself.
#
# A two-monitor session (wine_monitors_session_start) is a session of its own,
# whatever session the caller is in: its own prefix (build/wineprefix-monitors),
# its own wineserver, and as display a private Xorg with the dummy video
# driver and two monitors, which Wine reads through RandR; they refuse the
# renderer's 1024x768 mode, as Xvfb does.
#
# A full-screen session (wine_fullscreen_session_start) is also a session of
# its own: its own prefix (build/wineprefix-fullscreen) and wineserver, and as
# display the same kind of Xorg, whose monitors take the renderer's 1024x768
# mode (Xvfb offers one mode only).
#
# Every process started here is recorded by pid and ended by that pid, and
# none of them inherits the two lock descriptors (8: build tree, 9: prefix). Wine
# programs never write into a pipe: their output goes to files (the first
# program of a session starts Wine's helper processes, which inherit its
# stdout and stderr and would hold a pipe open forever).
#
# The functions are in the parts below, sourced into the caller's shell (so
# that every program started stays that shell's child), each of which lists
# its own (return 0 on success unless stated otherwise):
#   wine-env/session.sh    the session: wine_session_start, wine_env_cleanup,
#                          wine_monitors_session_start, wine_fullscreen_session_start,
#                          wine_scaled_session_start, wine_env_vars, wine_prefix_init,
#                          wineserver_start, wineserver_stop, wine_major
#   wine-env/x-servers.sh  xvfb_start, xorg_start, x_monitors, x_wait_monitors, xlogo_start
#   wine-env/programs.sh   wine_folder, wine_start, wine_wait, wine_alive, wine_stop,
#                          wine_exec, wine_env_track, wine_env_untrack, wine_env_log_stem
#   wine-env/x-input.sh    x_wait_window, x_window_gone, x_press_key, x_hold_key,
#                          x_click, x_screenshot, img_pixel
#   wine-env/records.sh    the session records: wine_env_track_dir, wine_env_track_mount,
#                          wine_env_track_server, wine_env_reap (tools/session_reaper.py),
#                          wine_env_prefix_procs
#   wine-env/resources.sh  build_lock, wine_audio_home, wine_env_mount_tmpfs
# The end-to-end scripts' image statistics (img_count and the others) are in
# tests/e2e/image.sh.

WINE_ENV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WINE_ENV_BUILD=${NOCTEVA_BUILD_ROOT:-$WINE_ENV_ROOT/build}

_wine_env_say() { echo "wine-env: $*" >&2; }

# shellcheck source=wine-env/programs.sh
source "$WINE_ENV_ROOT/tools/wine-env/programs.sh"
# shellcheck source=wine-env/records.sh
source "$WINE_ENV_ROOT/tools/wine-env/records.sh"
# shellcheck source=wine-env/x-servers.sh
source "$WINE_ENV_ROOT/tools/wine-env/x-servers.sh"
# shellcheck source=wine-env/x-input.sh
source "$WINE_ENV_ROOT/tools/wine-env/x-input.sh"
# shellcheck source=wine-env/session.sh
source "$WINE_ENV_ROOT/tools/wine-env/session.sh"
# shellcheck source=wine-env/resources.sh
source "$WINE_ENV_ROOT/tools/wine-env/resources.sh"
