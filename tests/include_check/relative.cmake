# The same libraries with a window library of the `windows` folder of `low`,
# which includes `low` by a relative path, and a file of `low` that includes
# that window library and `high` by relative paths.
include(${CMAKE_CURRENT_LIST_DIR}/layered.cmake)
list(APPEND LIBRARIES low_windows)
set(low_windows_OWNED "tree:low/windows")
set(low_windows_ALLOWED "low")
set(low_windows_SOURCES "${CMAKE_CURRENT_LIST_DIR}/src/low/windows/low_window.h")
list(APPEND low_SOURCES "${CMAKE_CURRENT_LIST_DIR}/src/low/relative.h")
