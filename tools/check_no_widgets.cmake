# Run by a test (cmake -P): refuses a program (PROGRAM) whose shared
# libraries, as the dynamic linker resolves them (ldd), include a Qt library
# of the windows: Widgets, Gui, PrintSupport, Pdf or PdfWidgets. The engine's
# test program links only the engine and Qt Core; this reads that back from
# the program itself.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "libQt6(Widgets|Gui|PrintSupport|Pdf|PdfWidgets)[^ \t\n]*" windows "${libraries}")
if(windows)
  list(REMOVE_DUPLICATES windows)
  message(FATAL_ERROR "${PROGRAM} links libraries of the windows: ${windows}")
endif()
string(REGEX MATCHALL "libQt6[A-Za-z]*" qt "${libraries}")
list(REMOVE_DUPLICATES qt)
message(STATUS "${PROGRAM} links ${qt} and no library of the windows")
