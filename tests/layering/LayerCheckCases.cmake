# The layering check (cmake/CheckLayers.cmake) on a table of include forms. Each case writes a small
# tree with the folders core, image and window (from the bottom up) and one more file holding one
# include line (\n and \t in a case stand for a line feed and a tab), runs the check on it and
# compares the verdict.
#
#   cmake -DCHECK=cmake/CheckLayers.cmake -DWORK_DIR=scratch/folder -P LayerCheckCases.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT CHECK OR NOT WORK_DIR)
  message(FATAL_ERROR "LayerCheckCases: CHECK and WORK_DIR are needed")
endif()

# The tree every case starts from; core/window/ is a folder of core's own.
set(base_files core/C.h core/sub/S.h core/window/Local.h image/I.h window/W.h window/sub/WS.h)

# file | its include line (@ROOT@: the tree's absolute path) | the fault the check must report
# (empty: the check passes).
set(cases
  # Upward, in every form that reaches a higher folder's header.
  "core/A.h|#include \"window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include <window/W.h>|core/A.h includes a header of the higher folder window/"
  "core/A.cpp|#include <image/I.h>|core/A.cpp includes a header of the higher folder image/"
  "image/A.cpp|#include <window/sub/WS.h>|image/A.cpp includes a header of the higher folder window/"
  "core/A.h|#include \"../window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include \"./../window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include \"../core/../window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include \"core/../window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include \"window//W.h\"|core/A.h includes a header of the higher folder window/"
  "core/sub/A.h|#include \"../../window/W.h\"|core/sub/A.h includes a header of the higher folder window/"
  "core/sub/A.h|#include \"window/W.h\"|core/sub/A.h includes a header of the higher folder window/"
  "core/A.h|#include \"../../ov-layering-elsewhere/../@LEAF@/window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include \"@ROOT@/window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include <@ROOT@/image/I.h>|core/A.h includes a header of the higher folder image/"
  "core/A.h|# include \"window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|  #  include   <window/W.h>|core/A.h includes a header of the higher folder window/"
  "core/A.h|\t#\tinclude\t\"../image/I.h\"|core/A.h includes a header of the higher folder image/"
  "core/A.h|#include\"window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include<window/W.h>|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include \"window/W.h\"  // the window|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include \"window/Missing.h\"|core/A.h includes a header of the higher folder window/"
  # A folder of headers that no file may include, however the path reaches it.
  "core/A.h|#include \"ovbridge/RunRecord.h\"|core/A.h includes a header of ovbridge/, which the test tree may not include"
  "window/A.h|#include <ovbridge/RunRecord.h>|window/A.h includes a header of ovbridge/"
  "core/A.h|#include \"../../plugin/include/ovbridge/RunRecord.h\"|core/A.h includes a header of ovbridge/"
  # A comment hides an include only while it lasts; "/*" inside a literal or a line comment starts none.
  "core/A.h|/* a comment */ #include \"window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include \"window/W.h\" /* the window */|core/A.h includes a header of the higher folder window/"
  "core/A.h|/* a comment\\n */\\n#include <window/W.h>|core/A.h includes a header of the higher folder window/"
  "core/A.h|#define PATTERN \"/*\"\\n#include \"window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|#define QUOTE '\"'\\n#include \"window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|// a line comment /*\\n#include \"window/W.h\"|core/A.h includes a header of the higher folder window/"
  "core/A.h|#include \\\\n  \"window/W.h\"|core/A.h includes a header of the higher folder window/"
  # A folder with sources outside the stack, and a file beside the folders.
  "stray/A.h|#include \"core/C.h\"|stray/ holds sources but has no place in the stack"
  "Stray.h|#include \"window/W.h\"|Stray.h lies at the tree's root, outside every folder of the stack"
  "Stray.cpp|#include \"core/C.h\"|Stray.cpp lies at the tree's root, outside every folder of the stack"
  # The same folder, a folder of its own, a lower folder, outside the tree: fine.
  "core/A.h|#include \"core/C.h\"|"
  "core/A.h|#include \"C.h\"|"
  "core/A.h|#include \"./C.h\"|"
  "core/A.h|#include \"sub/S.h\"|"
  "core/A.h|#include \"window/Local.h\"|"
  "core/sub/A.h|#include \"../C.h\"|"
  "core/sub/A.h|#include \"../window/Local.h\"|"
  "image/A.h|#include \"../core/C.h\"|"
  "window/A.h|#include <image/I.h>|"
  "window/A.h|#include \"image/I.h\"|"
  "window/sub/A.h|#include \"../../image/I.h\"|"
  "window/sub/A.h|#include \"../W.h\"|"
  "window/A.h|#include \"@ROOT@/core/C.h\"|"
  "core/A.h|#include <vector>|"
  "window/A.h|#include <vector>|"
  "window/A.h|#include \"A.h\"|"
  "core/A.h|#include <sys/types.h>|"
  "core/A.h|#include \"../../engine/include/FilterJob.h\"|"
  "core/A.h|#include <../window/W.h>|"
  "core/A.h|// #include \"window/W.h\"|"
  "core/A.h|#define WINDOW \"window/W.h\"|"
  "core/A.h|/* #include \"window/W.h\" */|"
  "core/A.h|/*\\n#include \"window/W.h\"\\n*/|"
  "core/A.h|/* a comment **\\n * #include <window/W.h>\\n **/|"
  "core/A.h|int x = 1 /* a comment\\n*/ #include \"window/W.h\"|"
  "core/A.h|#define QUOTE \"a // b\"|"
  "README.md|#include \"window/W.h\"|")

set(failures "")
set(number 0)
foreach(case IN LISTS cases)
  math(EXPR number "${number} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(LENGTH fields field_count)
  set(expected "")
  if(field_count GREATER 2)
    list(GET fields 2 expected)
  endif()

  set(leaf case${number})
  set(root ${WORK_DIR}/${leaf})
  file(REMOVE_RECURSE ${root})
  foreach(base IN LISTS base_files)
    file(WRITE ${root}/${base} "#pragma once\n")
  endforeach()
  string(REPLACE "@ROOT@" "${root}" line "${line}")
  string(REPLACE "@LEAF@" "${leaf}" line "${line}")
  string(REPLACE "\\t" "\t" line "${line}")
  string(REPLACE "\\n" "\n" line "${line}")
  file(WRITE ${root}/${file} "#pragma once\n\n${line}\n")

  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} "-DLAYERS=core;image;window" -DFORBIDDEN=ovbridge
            "-DWHAT=the test tree" -P ${CHECK}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      list(APPEND failures "${file}: '${line}' is fine, but the check failed:\n${output}")
    endif()
  else()
    string(FIND "${output}" "${expected}" at)
    if(result EQUAL 0)
      list(APPEND failures "${file}: '${line}' passed; expected: ${expected}")
    elseif(at EQUAL -1)
      list(APPEND failures "${file}: '${line}' failed without \"${expected}\":\n${output}")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${number} include cases judged as expected")
