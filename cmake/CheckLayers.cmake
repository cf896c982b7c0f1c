# Checks that the folders of a source tree form a stack that depends only downward: no file of a
# folder includes a header of a folder above it, every folder that holds sources has its place in
# the stack, and no source file lies directly in the tree's root, outside every folder. A library's link order catches an upward call, not an upward include of a header
# alone; this check catches both. The editor, the engine and the image-file library each run it on
# their tree at every build (ov_check_layers in OvCommon.cmake) and in a test.
#
#   cmake -DROOT=path/to/tree -DLAYERS="core;platform;...;app" [-DFORBIDDEN="ovbridge;..."]
#         [-DWHAT="the editor"] -P CheckLayers.cmake
#
# ROOT is the tree's include root: its folders are the layers, listed from the bottom up, and an
# include "folder/Name.h" or <folder/Name.h> names ROOT/folder/Name.h. FORBIDDEN names folders of
# headers that no file of the tree may include at all, however the path reaches them (the headers
# of a library beside it: "ovbridge" refuses "ovbridge/A.h" and "../../plugin/include/ovbridge/A.h").
#
# Every include form that reaches a header counts, as the compiler finds it: angle brackets and
# quotes, spaces around the '#', paths with "./" and "../" segments and absolute paths; an include
# inside a comment (// or /* */) is none. A quoted
# path is looked up first beside the including file (so "../window/A.h" in core/ is
# ROOT/window/A.h, and "sub/A.h" in core/ is core/sub/A.h when that exists), then in ROOT; a path in
# angle brackets only in ROOT. An include that lands outside ROOT, or in the including file's own
# folder or a lower one, is fine.
#
# Prints one line per fault and fails when there is one; silent when there is none (the build runs
# it every time).

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR "CheckLayers: ROOT and LAYERS are needed")
endif()
if(NOT WHAT)
  set(WHAT "the tree")
endif()
cmake_path(SET root NORMALIZE "${ROOT}/")

set(source_patterns *.h *.hpp *.c *.cpp)
set(faults "")

# Every source file lies in a folder of the stack: a file directly in ROOT belongs to no layer, and
# an include of it from a low folder would hand that folder whatever the file includes.
list(TRANSFORM source_patterns PREPEND ${root} OUTPUT_VARIABLE patterns)
file(GLOB loose RELATIVE ${root} ${patterns})
foreach(file IN LISTS loose)
  list(APPEND faults "${file} lies at the tree's root, outside every folder of the stack")
endforeach()

# Every folder that holds sources has a place in the stack.
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root} ${root}*)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${root}${entry} AND NOT entry IN_LIST LAYERS)
    list(TRANSFORM source_patterns PREPEND ${root}${entry}/ OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources ${patterns})
    if(sources)
      list(APPEND faults "${entry}/ holds sources but has no place in the stack")
    endif()
  endif()
endforeach()

# The folder of ROOT that an include of the file at `from` (relative to ROOT) reaches, in `out`;
# empty when it reaches none (outside ROOT, or a file directly in ROOT).
function(reached_folder from quote path out)
  cmake_path(GET from PARENT_PATH from_dir)
  if(IS_ABSOLUTE "${path}")
    cmake_path(SET target NORMALIZE "${path}")
  else()
    cmake_path(SET beside NORMALIZE "${root}${from_dir}/${path}")
    string(REGEX MATCH "^\\.\\.?/" relative "${path}")
    if(quote STREQUAL "\"" AND (relative OR EXISTS "${beside}"))
      set(target "${beside}")
    else()
      cmake_path(SET target NORMALIZE "${root}${path}")
    endif()
  endif()
  set(${out} "" PARENT_SCOPE)
  cmake_path(IS_PREFIX root "${target}" inside)
  if(inside)
    cmake_path(RELATIVE_PATH target BASE_DIRECTORY "${root}" OUTPUT_VARIABLE reached)
    if(reached MATCHES "^([^/]+)/.")
      set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# The include lines of a source file, in `out`, as the compiler sees them: lines joined at a
# backslash before the line's end, comments removed (a comment that spans lines joins its first and
# last line, as the compiler's one space does), string and character literals kept whole so that
# "/*" or "//" inside one starts nothing. Each literal and comment is first wrapped in two marks
# (bytes no source holds), read from the left as the compiler reads; then the wrapped comments go.
string(ASCII 1 open_mark)
string(ASCII 2 close_mark)
function(include_lines path out)
  file(READ "${path}" text)
  string(REPLACE "\\\n" "" text "${text}")
  set(literal "\"[^\"\\\n]*(\\\\.[^\"\\\n]*)*\"|'[^'\\\n]*(\\\\.[^'\\\n]*)*'")
  set(comment "//[^\n]*|/\\*[^*]*\\*+([^*/][^*]*\\*+)*/")
  string(REGEX REPLACE "${literal}|${comment}" "${open_mark}\\0${close_mark}" text "${text}")
  string(REGEX REPLACE "${open_mark}/[/*][^${close_mark}]*${close_mark}" " " text "${text}")
  string(REPLACE "${open_mark}" "" text "${text}")
  string(REPLACE "${close_mark}" "" text "${text}")
  string(REGEX MATCHALL "\n[ \t]*#[ \t]*include[ \t]*(<[^>\n]*>|\"[^\"\n]*\")" lines "\n${text}")
  list(TRANSFORM lines STRIP)
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

list(LENGTH LAYERS count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET LAYERS ${index} folder)
  math(EXPR next "${index} + 1")
  set(higher "")
  if(next LESS count)
    list(SUBLIST LAYERS ${next} -1 higher)
  endif()
  list(TRANSFORM source_patterns PREPEND ${root}${folder}/ OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE files RELATIVE ${root} ${patterns})
  foreach(file IN LISTS files)
    include_lines(${root}${file} includes)
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*(<([^>]*)>|\"([^\"]*)\")")
        continue()
      endif()
      if(CMAKE_MATCH_2)
        set(quote "<")
        set(path "${CMAKE_MATCH_2}")
      else()
        set(quote "\"")
        set(path "${CMAKE_MATCH_3}")
      endif()
      reached_folder("${file}" "${quote}" "${path}" reached)
      cmake_path(SET path NORMALIZE "${path}")
      string(STRIP "${line}" line)
      if(reached AND reached IN_LIST higher)
        list(APPEND faults "${file} includes a header of the higher folder ${reached}/: ${line}")
      endif()
      foreach(banned IN LISTS FORBIDDEN)
        if(path MATCHES "(^|/)${banned}/")
          list(APPEND faults "${file} includes a header of ${banned}/, which ${WHAT} may not include: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# Each fault on a line of its own, as it stands (a fatal error's text would be wrapped).
if(faults)
  message(NOTICE "The includes of ${WHAT} break the order of its folders:")
  foreach(fault IN LISTS faults)
    message(NOTICE "  ${fault}")
  endforeach()
  list(LENGTH faults fault_count)
  message(FATAL_ERROR "${fault_count} fault(s) in the order of the folders of ${WHAT}")
endif()
list(JOIN LAYERS " -> " order)
message(VERBOSE "The folders of ${WHAT} depend only downward: ${order}")
