# The same libraries with a file of `low` that includes `high`.
include(${CMAKE_CURRENT_LIST_DIR}/layered.cmake)
list(APPEND low_SOURCES "${CMAKE_CURRENT_LIST_DIR}/src/low/upward.h")
