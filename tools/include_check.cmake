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

# The engine's libraries (MORVANTIS_WIDGET_FREE_LIBRARIES) must build and link
# without Qt Widgets, so that a batch job or the server posts, closes and
# reports with the same code as the windows. Refused at configure time: a
# widget library anywhere in their link closure; refused by the include check
# below: an include of the widget layers or of a Qt Widgets header.
set(morvantis_widget_libraries Qt6::Widgets Qt6::PdfWidgets Qt6::PrintSupport morvantis_qt)

function(morvantis_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(imported ${current} IMPORTED)
    set(links)
    if(NOT imported)
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^\\$<" OR link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      list(APPEND queue ${link})
    endforeach()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

set(widget_failures "")
foreach(library ${MORVANTIS_WIDGET_FREE_LIBRARIES})
  morvantis_link_closure(${library} closure)
  foreach(widgets ${morvantis_widget_libraries})
    if(widgets IN_LIST closure)
      string(APPEND widget_failures "  ${library} links ${widgets}\n")
    endif()
  endforeach()
endforeach()
if(widget_failures)
  message(FATAL_ERROR "The engine's libraries must link without Qt Widgets (move the window code to a "
                      "window library, or drop the library from their USES):\n${widget_failures}")
endif()

get_property(morvantis_libraries GLOBAL PROPERTY MORVANTIS_LIBRARIES)
set(manifest "${CMAKE_BINARY_DIR}/include_check/manifest.cmake")
set(manifest_text "set(LIBRARIES \"${morvantis_libraries}\")\n")
string(APPEND manifest_text "set(WIDGET_FREE \"${MORVANTIS_WIDGET_FREE_LIBRARIES}\")\n")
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
