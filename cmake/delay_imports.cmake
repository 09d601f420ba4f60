# Delay-loaded system DLLs for a program of the cross build.
#
#   nocteva_delay_import(TARGET DLL FUNCTION@BYTES...)
#
# makes TARGET load DLL only when one of the FUNCTIONs (stdcall names with
# their argument bytes, as the import library spells them) is first called,
# instead of at its start. mingw's dlltool writes a delay-import library of
# just those functions, named like the system's import library (libDLL.a)
# in a folder of its own that only TARGET's link searches first: every -lDLL
# of its link, its libraries' included, then takes the delayed one, and
# programs that link the same libraries (the test programs) keep ordinary
# imports. A function of DLL that is not listed fails the link as undefined.
#
# GNU ld drops the jump stubs of an import library that nothing names
# directly, and a delayed function's first call goes through its stub; so
# each listed function is also named to the linker (-u), which keeps it.
#
# No path of the build tree may reach the program. ld lays out the import
# tables of all import libraries sorted by the libraries' paths as it opened
# them, so the folder is given to it relative to where the link runs (the
# target's build folder with make, the top build folder with Ninja): the
# delay-import libraries then sort before the system's, wherever the tree
# lies. dlltool names the library's members after the output name it is
# given, so it gets the bare file name, in the library's folder.
#
# dlltool is the one CMake found beside the toolchain's compilers.
if(NOT CMAKE_DLLTOOL)
  message(FATAL_ERROR "no dlltool was found beside the cross compilers")
endif()

function(nocteva_delay_import target dll)
  set(dir ${CMAKE_BINARY_DIR}/delay-imports/${target}/${dll})
  set(def ${dir}/${dll}.def)
  set(lib ${dir}/lib${dll}.a)
  set(exports "")
  foreach(function IN LISTS ARGN)
    string(APPEND exports "${function}\n")
    target_link_options(${target} PRIVATE "LINKER:-u,_${function}")
  endforeach()
  file(CONFIGURE OUTPUT ${def}
    CONTENT "LIBRARY \"${dll}.dll\"\nEXPORTS\n${exports}" @ONLY)
  # dlltool leaves its temporary objects in the current folder.
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_DLLTOOL} -k --input-def ${dll}.def --output-delaylib lib${dll}.a
    DEPENDS ${def}
    WORKING_DIRECTORY ${dir}
    COMMENT "Delay-import library of ${dll} for ${target}"
    VERBATIM)
  add_custom_target(${target}_delay_${dll} DEPENDS ${lib})
  add_dependencies(${target} ${target}_delay_${dll})
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(link_dir ${CMAKE_BINARY_DIR})
  else()
    get_target_property(link_dir ${target} BINARY_DIR)
  endif()
  file(RELATIVE_PATH relative_dir ${link_dir} ${dir})
  target_link_options(${target} PRIVATE "-L${relative_dir}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${lib})
endfunction()
