# Debian's hardening flags for every program of the native build, the hack
# nocteva that the Debian package ships among them: what dpkg-buildflags
# gives a package built with DEB_BUILD_MAINT_OPTIONS=hardening=+all (stack
# protector, fortified string functions, format checks, read-only
# relocations bound at start), so that the packaged program is built as
# Debian builds its own and lintian's hardening checks find it so. The
# compilers of Debian 12 make position-independent executables by default.
#
# Of dpkg-buildflags' output only the hardening is taken: the optimisation
# stays the build type's, no debug information is asked for (the package
# ships the program stripped), and the build's own path maps (top-level
# CMakeLists.txt) are the only ones, since dpkg-buildflags' map names the
# folder it was started in.
find_program(NOCTEVA_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(nocteva_debian_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${NOCTEVA_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags
    RESULT_VARIABLE result
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-f(file|debug|macro)-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

nocteva_debian_flags(CPPFLAGS NOCTEVA_DEBIAN_CPPFLAGS)
nocteva_debian_flags(CXXFLAGS NOCTEVA_DEBIAN_CXXFLAGS)
nocteva_debian_flags(LDFLAGS NOCTEVA_DEBIAN_LDFLAGS)
add_compile_options(${NOCTEVA_DEBIAN_CPPFLAGS} ${NOCTEVA_DEBIAN_CXXFLAGS})
add_link_options(${NOCTEVA_DEBIAN_LDFLAGS})
