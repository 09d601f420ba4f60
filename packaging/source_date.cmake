# The time the release packages give every file they hold, in seconds since
# 1970-01-01 UTC: SOURCE_DATE_EPOCH when the environment sets it, otherwise
# the committer date of the source tree's last commit. Never the clock, so
# that the same commit built anywhere, at any time, gives the same packages.
#
#   cmake -DSOURCE_DIR=<sources> -DOUTPUT=<file> -P source_date.cmake
#
# Writes the number (one line) into OUTPUT only when it differs from what the
# file holds, so that the packages are made again only when the time changes.
# Fails when neither source gives a time.

if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(origin "SOURCE_DATE_EPOCH")
else()
  execute_process(
    COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
    RESULT_VARIABLE result
    OUTPUT_VARIABLE epoch
    ERROR_VARIABLE error
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0 OR epoch STREQUAL "")
    message(FATAL_ERROR
      "The packages take their time from the last commit, but git gives none "
      "for ${SOURCE_DIR} (${error}). Build from a git clone, or set "
      "SOURCE_DATE_EPOCH to the release's time in seconds since 1970.")
  endif()
  set(origin "the last commit")
endif()

if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "The source date from ${origin} is not a number of seconds: '${epoch}'")
endif()

set(line "${epoch}\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL line)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${line}")
