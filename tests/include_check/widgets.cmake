# The same libraries with `low` part of the engine, using a window library
# `ui`, and a file of it that includes a Qt Widgets header and a window.
include(${CMAKE_CURRENT_LIST_DIR}/layered.cmake)
list(PREPEND LIBRARIES ui)
set(ui_OWNED "tree:ui")
set(ui_ALLOWED "")
set(ui_SOURCES "")
set(low_ALLOWED "ui")
set(WIDGET_FREE "low")
list(APPEND low_SOURCES "${CMAKE_CURRENT_LIST_DIR}/src/low/window.h")
