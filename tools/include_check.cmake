# The layering rule, checked by the build: a library's sources include only
# its own folders and the folders of the libraries it uses, directly or
# through them (morvantis_library's USES). One src/ include root cannot refuse
# anything by itself, so a script reads every `#include "..."` and refuses the
# build when one reaches outside those dependencies, naming the file, the
# include and the library that would have to be declared.

function(morvantis_uses_closure name out)
  set(seen)
  set(queue ${name})
  while(queue)
    list(POP_FRONT queue current)
    get_property(uses GLOBAL PROPERTY MORVANTIS_${current}_USES)
    foreach(used ${uses})
      if(NOT used IN_LIST seen)
        list(APPEND seen ${used})
        list(APPEND queue ${used})
      endif()
    endforeach()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

get_property(morvantis_libraries GLOBAL PROPERTY MORVANTIS_LIBRARIES)
set(manifest "${CMAKE_BINARY_DIR}/include_check/manifest.cmake")
set(manifest_text "set(LIBRARIES \"${morvantis_libraries}\")\n")
set(all_sources)
foreach(library ${morvantis_libraries})
  get_property(owned GLOBAL PROPERTY MORVANTIS_${library}_OWNED)
  get_property(sources GLOBAL PROPERTY MORVANTIS_${library}_SOURCES)
  morvantis_uses_closure(${library} allowed)
  string(APPEND manifest_text "set(${library}_OWNED \"${owned}\")\n")
  string(APPEND manifest_text "set(${library}_ALLOWED \"${allowed}\")\n")
  string(APPEND manifest_text "set(${library}_SOURCES \"${sources}\")\n")
  list(APPEND all_sources ${sources})
endforeach()
file(GENERATE OUTPUT ${manifest} CONTENT "${manifest_text}")

set(include_check_stamp "${CMAKE_BINARY_DIR}/include_check/passed.stamp")
add_custom_command(
  OUTPUT ${include_check_stamp}
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DSOURCE_ROOT=${CMAKE_SOURCE_DIR}/src
          -DSTAMP=${include_check_stamp} -P ${CMAKE_SOURCE_DIR}/tools/check_includes.cmake
  DEPENDS ${all_sources} ${manifest} ${CMAKE_SOURCE_DIR}/tools/check_includes.cmake
  COMMENT "Checking that every include stays within its library's dependencies"
  VERBATIM)
add_custom_target(include_check ALL DEPENDS ${include_check_stamp})
foreach(library ${morvantis_libraries})
  add_dependencies(${library} include_check)
endforeach()
