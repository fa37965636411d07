# Runs one script fixture: the driver on SCRIPT in a fresh folder OUT, then
# every expected file ("<out>.expected", '|'-separated in EXPECTED) against
# the file "<out>" written there. LOAD_FAILS=1: the load must fail. With
# TWIN (the twin writer) the fixture's folder is copied to OUT/app and the
# driver runs on the compiled twin of SCRIPT there instead.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
if(TWIN)
  get_filename_component(folder ${SCRIPT} DIRECTORY)
  get_filename_component(stem ${SCRIPT} NAME_WE)
  # The fixture's own run beside it may be saving its "persistent" memos
  # meanwhile: each is written to a temporary name and renamed, and a
  # temporary gone before its copy would stop the copy.
  file(COPY ${folder}/ DESTINATION ${OUT}/app PATTERN "*.expected" EXCLUDE REGEX "[.]wym[0-9]+$" EXCLUDE)
  file(REMOVE ${OUT}/app/${stem}.yobj)
  execute_process(COMMAND ${TWIN} ${SCRIPT} ${OUT}/app/${stem}.yexe RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "no compiled twin of ${SCRIPT}")
  endif()
  set(SCRIPT ${OUT}/app/${stem}.yexe)
endif()
# The user's folders (registry, history, favourites) are the fixture's own:
# a fixture and its compiled twin run side by side. The caches (Mesa's
# compiled shaders) stay shared.
if(NOT DEFINED ENV{XDG_CACHE_HOME})
  set(ENV{XDG_CACHE_HOME} $ENV{HOME}/.cache)
endif()
file(MAKE_DIRECTORY ${OUT}/home)
set(ENV{HOME} ${OUT}/home)
set(ENV{XDG_CONFIG_HOME} ${OUT}/home/.config)
set(ENV{XDG_DATA_HOME} ${OUT}/home/.local/share)
execute_process(COMMAND ${DRIVER} ${DRIVER_ARGS} ${SCRIPT} WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE result OUTPUT_FILE ${OUT}/stdout.txt ERROR_VARIABLE errors)
if(LOAD_FAILS)
  if(NOT result EQUAL 1)
    message(FATAL_ERROR "the load was expected to fail; the driver answered ${result}\n${errors}")
  endif()
elseif(NOT result EQUAL 0)
  file(READ ${OUT}/stdout.txt shown)
  message(FATAL_ERROR "the driver answered ${result}\n${shown}${errors}")
endif()
string(REPLACE "|" ";" EXPECTED "${EXPECTED}")
foreach(expected IN LISTS EXPECTED)
  get_filename_component(name ${expected} NAME)
  string(REGEX REPLACE "\\.expected$" "" name ${name})
  if(NOT EXISTS ${OUT}/${name})
    message(FATAL_ERROR "the script wrote no ${name}")
  endif()
  file(READ ${expected} want)
  file(READ ${OUT}/${name} got)
  if(NOT want STREQUAL got)
    message(FATAL_ERROR "${name} differs from ${expected}:\n--- expected\n${want}--- written\n${got}")
  endif()
endforeach()
