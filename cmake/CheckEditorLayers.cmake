# Checks that the editor's folders depend only downward: no file of a folder includes a header of
# a folder above it in the stack, and every folder that holds sources is in the stack. The
# libraries' link order catches an upward call, not an upward include of a header alone; this
# check catches both.
#
#   cmake -DEDITOR_DIR=path/to/editor -DLAYERS="core;platform;...;app" -P CheckEditorLayers.cmake
#
# Prints one line per fault and fails when there is one; silent when there is none (the build runs
# it every time).

cmake_minimum_required(VERSION 3.25)

if(NOT EDITOR_DIR OR NOT LAYERS)
  message(FATAL_ERROR "CheckEditorLayers: EDITOR_DIR and LAYERS are needed")
endif()

set(faults "")

file(GLOB entries LIST_DIRECTORIES true RELATIVE ${EDITOR_DIR} ${EDITOR_DIR}/*)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${EDITOR_DIR}/${entry} AND NOT entry IN_LIST LAYERS)
    file(GLOB_RECURSE sources ${EDITOR_DIR}/${entry}/*.h ${EDITOR_DIR}/${entry}/*.cpp)
    if(sources)
      list(APPEND faults "${entry}/ holds sources but has no place in the stack")
    endif()
  endif()
endforeach()

list(LENGTH LAYERS count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET LAYERS ${index} folder)
  math(EXPR next "${index} + 1")
  set(higher "")
  if(next LESS count)
    list(SUBLIST LAYERS ${next} -1 higher)
  endif()
  file(GLOB_RECURSE files RELATIVE ${EDITOR_DIR} ${EDITOR_DIR}/${folder}/*.h ${EDITOR_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${EDITOR_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" target "${line}")
      if(target IN_LIST higher)
        string(STRIP "${line}" line)
        list(APPEND faults "${file} includes a header of the higher folder ${target}/: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "The editor's folders depend upward:\n${text}")
endif()
list(JOIN LAYERS " -> " order)
message(VERBOSE "The editor's folders depend only downward: ${order}")
