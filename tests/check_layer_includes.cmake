# Fails when a file under engine/ includes a header of a folder that its
# folder may not include. Run as:
#   cmake -DROOT=<source folder> -P check_layer_includes.cmake
# The folders and what each may include: layer_table.txt beside this file.
# A file belongs to the longest folder of the table its path starts with
# (engine/script/types/x.h to script, engine/platform/image/files/y.h to
# platform/image); so does an included header.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/layer_table.txt rows REGEX "^[^#]")
set(folders "")
foreach(row IN LISTS rows)
  string(REGEX MATCHALL "[^ \t]+" words "${row}")
  list(POP_FRONT words folder)
  list(APPEND folders ${folder})
  set(below_${folder} ${words})
endforeach()
# Longest folders first, so that the first match is the longest.
list(SORT folders COMPARE STRING ORDER DESCENDING)

# reach_<folder>: every folder the folder may include, its own included.
foreach(folder IN LISTS folders)
  set(reach ${folder})
  set(queue ${below_${folder}})
  while(queue)
    list(POP_FRONT queue next)
    if(NOT next IN_LIST folders)
      message(FATAL_ERROR "layer_table.txt: '${folder}' names '${next}', which has no row")
    endif()
    if(NOT next IN_LIST reach)
      list(APPEND reach ${next})
      list(APPEND queue ${below_${next}})
    endif()
  endwhile()
  set(reach_${folder} ${reach})
endforeach()

# The table folder of a path under engine/ ("" when none).
function(table_folder path out)
  foreach(folder IN LISTS folders)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0)
      set(${out} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${ROOT}/engine ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp)
set(faults "")
foreach(file IN LISTS files)
  if(NOT file MATCHES "/")
    continue()  # engine/library.cpp and the like belong to no folder
  endif()
  table_folder(${file} folder)
  if(folder STREQUAL "")
    list(APPEND faults "engine/${file}: its folder has no row in layer_table.txt")
    continue()
  endif()
  file(STRINGS ${ROOT}/engine/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE ".*\"engine/([^\"]+)\".*" "\\1" header "${line}")
    table_folder(${header} used)
    if(NOT used IN_LIST reach_${folder})
      string(STRIP "${line}" line)
      list(APPEND faults "engine/${file} (${folder}): ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " report)
  message(FATAL_ERROR "Includes of a folder that the table does not allow:\n  ${report}")
endif()
message(STATUS "Every engine include points to a folder the table allows")
