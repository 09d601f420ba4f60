# shellcheck shell=bash
# Registers the tests' simulated CD drive (an MCI driver DLL) in the Wine
# prefix of the session as the device "cdaudio", and puts Wine's own CD
# driver back afterwards. Source it after tools/wine-env.sh, inside a session.
#
#   sim_cd_install DLL   copy DLL into system32 and name it in system.ini,
#                        section [mci], key cdaudio. Wine looks in the
#                        registry (MCI32) before system.ini, so the registry's
#                        CDAudio entry is taken out while the drive is in.
#   sim_cd_uninstall     cdaudio=mcicda.dll again, the registry entry back
#
# The drive reads its disc from NOCTEVA_SIM_CD_TRACKS and logs to
# NOCTEVA_SIM_CD_LOG (see simulated_cd_driver.cpp); with the first unset it
# behaves like a machine without a CD drive, so a prefix left with it
# installed still gives other tests no CD.

_sim_cd_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\MCI32'
_sim_cd_name=nocteva_simulated_cd.dll

_sim_cd_system_ini() { echo "$WINEPREFIX/drive_c/windows/system.ini"; }

# Points the cdaudio key of the [mci] section at DRIVER (CRLF file).
_sim_cd_set_driver() {
  local ini
  ini=$(_sim_cd_system_ini)
  [ -f "$ini" ] || return 1
  awk -v driver="$1" '
    { sub(/\r$/, "") }
    /^\[/ { section = tolower($0) }
    section == "[mci]" && tolower($0) ~ /^cdaudio=/ { $0 = "cdaudio=" driver }
    { printf "%s\r\n", $0 }' "$ini" >"$ini.new" && mv "$ini.new" "$ini"
  grep -qi "^cdaudio=$1"$'\r'"\$" "$ini"
}

sim_cd_install() {
  cp -- "$1" "$WINEPREFIX/drive_c/windows/system32/$_sim_cd_name" || return 1
  _sim_cd_set_driver "$_sim_cd_name" || return 1
  wine_exec reg delete "$_sim_cd_key" /v CDAudio /f >/dev/null 2>&1
  # Gone, or never there.
  ! wine_exec reg query "$_sim_cd_key" /v CDAudio >/dev/null 2>&1
}

sim_cd_uninstall() {
  _sim_cd_set_driver mcicda.dll || return 1
  wine_exec reg add "$_sim_cd_key" /v CDAudio /d mcicda.dll /f >/dev/null 2>&1 || return 1
  rm -f "$WINEPREFIX/drive_c/windows/system32/$_sim_cd_name"
}
