# Fails when one constant name is defined in two files of game/: each value is named once, in the
# header of the file that owns it, and a file that needs it includes that header. A class's own
# static members (declared in a header) are scoped by the class and not counted.
#   cmake -DGAME_DIR=<source>/game -P constants_named_once.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT GAME_DIR)
  message(FATAL_ERROR "usage: cmake -DGAME_DIR=<source>/game -P constants_named_once.cmake")
endif()

# Files being restructured elsewhere keep their own copies until that work lands; the names they
# define are converted to the shared headers then, and the file leaves this list.
set(awaiting_conversion
  script/actions.cpp
  script/script_commands.cpp
  script/script_engine.cpp
)
# The actor record's words, which move to actor.h beside the record's one reader.
set(names_awaiting_conversion PARAM_ID PARAM_X PARAM_Y PARAM_STATE)

file(GLOB_RECURSE sources RELATIVE "${GAME_DIR}" "${GAME_DIR}/*.h" "${GAME_DIR}/*.cpp")
list(SORT sources)
set(definition "^[ \t]*(static[ \t]+)?(inline[ \t]+)?constexpr[ \t]+[A-Za-z_:<>0-9]+[ \t]+([A-Za-z_][A-Za-z_0-9]*)[ \t]*(=|\\{|\\[)")
set(names "")
foreach(source IN LISTS sources)
  if(source IN_LIST awaiting_conversion)
    continue()
  endif()
  file(STRINGS "${GAME_DIR}/${source}" lines REGEX "${definition}")
  set(seen "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${definition}" match "${line}")
    set(class_member "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_3}")
    if(class_member AND source MATCHES "\\.h$")
      continue()
    endif()
    if(name IN_LIST seen OR name IN_LIST names_awaiting_conversion)
      continue()
    endif()
    list(APPEND seen "${name}")
    if(DEFINED where_${name})
      list(APPEND names "${name}")
    endif()
    list(APPEND where_${name} "${source}")
  endforeach()
endforeach()

list(REMOVE_DUPLICATES names)
if(names)
  set(report "")
  foreach(name IN LISTS names)
    list(JOIN where_${name} ", " files)
    string(APPEND report "\n  ${name}: ${files}")
  endforeach()
  list(LENGTH names count)
  message(FATAL_ERROR "${count} constant names are defined in more than one file of game/; name each once, "
                      "in the owning header, and include it:${report}")
endif()
message(STATUS "every constant name in game/ is defined in one file")
