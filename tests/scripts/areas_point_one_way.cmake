# Fails when an area of game/ includes a header of an area above it. The areas point one way:
# drawing/ uses nothing of world/, script/ or screens/; world/ uses drawing/; script/ uses both;
# screens/ and minigames/ use all three (and each other). The headers at the top of game/ are for
# every area. An include that still runs up is listed below with the reason it stays; a listed one
# that is gone fails too, so the list only shrinks and a mended arrow stays mended.
#   cmake -DGAME_DIR=<source>/game -P areas_point_one_way.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT GAME_DIR)
  message(FATAL_ERROR "usage: cmake -DGAME_DIR=<source>/game -P areas_point_one_way.cmake")
endif()

set(rank_drawing 1)
set(rank_world 2)
set(rank_script 3)
set(rank_screens 4)
set(rank_minigames 4)

# "file -> header" of the includes that still run up.
set(known_arrows
  # The actions and the script commands open popups and fill the menu stack's records: the record's
  # layout (MenuTemplate) is drawing/menu_list.h's, the popup's opening (screens::copyMenuTemplate,
  # screens::openPopup) is still the popup screen's.
  "script/actions.cpp -> screens/popup_menu.h"
  "script/script_commands.cpp -> screens/popup_menu.h"
)

set(found "")
foreach(area IN ITEMS drawing world script screens minigames)
  file(GLOB sources RELATIVE "${GAME_DIR}" "${GAME_DIR}/${area}/*.h" "${GAME_DIR}/${area}/*.cpp")
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(STRINGS "${GAME_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"game/[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"game/([a-z_]+)/([^\"]+)\"" match "${line}")
      set(to "${CMAKE_MATCH_1}")
      if(DEFINED rank_${to} AND rank_${to} GREATER rank_${area})
        list(APPEND found "${source} -> ${to}/${CMAKE_MATCH_2}")
      endif()
    endforeach()
  endforeach()
endforeach()

set(report "")
foreach(arrow IN LISTS found)
  if(NOT arrow IN_LIST known_arrows)
    string(APPEND report "\n  runs up: ${arrow}")
  endif()
endforeach()
foreach(arrow IN LISTS known_arrows)
  if(NOT arrow IN_LIST found)
    string(APPEND report "\n  mended, take it off the list in areas_point_one_way.cmake: ${arrow}")
  endif()
endforeach()
if(report)
  message(FATAL_ERROR "the areas of game/ point one way (drawing < world < script < screens, minigames); "
                      "move what a lower area needs down to it, or the piece that needs the higher area up:${report}")
endif()
list(LENGTH found count)
message(STATUS "the areas of game/ point one way (${count} known arrows left)")
