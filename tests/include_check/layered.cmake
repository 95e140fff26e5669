# Two libraries, `high` using `low`, each including only what it may.
set(LIBRARIES "low;high")
set(low_OWNED "tree:low")
set(low_ALLOWED "")
set(low_SOURCES "${CMAKE_CURRENT_LIST_DIR}/src/low/low.h")
set(high_OWNED "tree:high")
set(high_ALLOWED "low")
set(high_SOURCES "${CMAKE_CURRENT_LIST_DIR}/src/high/high.h")
