# Writes the class reference into OUT with the program WRITER and compares it
# with the committed pages in PAGES; a difference fails, showing its first
# lines and the command that writes the pages again.
execute_process(COMMAND ${CMAKE_COMMAND} -E rm -rf ${OUT})
execute_process(COMMAND ${WRITER} ${MEANINGS} ${OUT} RESULT_VARIABLE written OUTPUT_VARIABLE said ERROR_VARIABLE faults)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "wym_reference failed (${written}):\n${faults}${said}")
endif()
execute_process(COMMAND diff -ru ${PAGES} ${OUT} RESULT_VARIABLE differs OUTPUT_VARIABLE difference)
if(NOT differs EQUAL 0)
  string(REGEX MATCHALL "[^\n]*\n" lines "${difference}")
  list(LENGTH lines count)
  if(count GREATER 40)
    list(SUBLIST lines 0 40 lines)
  endif()
  string(JOIN "" shown ${lines})
  message(NOTICE "docs/reference/ is not what the engine registers (${count} lines of difference, the first ones):\n"
                 "${shown}\nWrite it again from the source folder with:\n"
                 "  build/asan/tools/reference/wym_reference tools/reference/meanings docs/reference\n")
  message(FATAL_ERROR "docs/reference/ is out of date")
endif()
