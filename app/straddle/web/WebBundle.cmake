# The browser bundle: straddle.js + straddle.wasm + straddle.data (the
# assets and the fonts, packed), and index.html filled in by scripts/web.
set(STRADDLE_WEB_FONTS "" CACHE PATH "Fonts cut down to the glyphs the game draws (scripts/web makes them)")
set(STRADDLE_WEB_LINK_FLAGS "" CACHE STRING "More link flags for the bundle (--profiling-funcs, -sASSERTIONS=1 to debug)")
set(web_page "${CMAKE_CURRENT_LIST_DIR}")

add_executable(straddle
  straddle/WebMain.cpp straddle/PageOptions.cpp straddle/Session.cpp straddle/AutoPilot.cpp)
target_include_directories(straddle PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/straddle")
target_link_libraries(straddle PRIVATE straddle_game straddle_engine_web straddle_engine_headless straddle_warnings)
set_target_properties(straddle PROPERTIES SUFFIX ".js")

# The renderer looks for the system's DejaVu fonts; the package puts them
# where it looks.
set(font_options "")
foreach(font DejaVuSans-Bold.ttf DejaVuSans.ttf)
  set(file "/usr/share/fonts/truetype/dejavu/${font}")
  if(STRADDLE_WEB_FONTS AND EXISTS "${STRADDLE_WEB_FONTS}/${font}")
    set(file "${STRADDLE_WEB_FONTS}/${font}")
  endif()
  list(APPEND font_options "SHELL:--preload-file ${file}@/usr/share/fonts/truetype/dejavu/${font}")
endforeach()

target_link_options(straddle PRIVATE
  "SHELL:--pre-js ${web_page}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  ${font_options}
  -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_StraddleState,_malloc,_free
  -sEXIT_RUNTIME=0
  ${STRADDLE_WEB_LINK_FLAGS})
set_property(TARGET straddle APPEND PROPERTY LINK_DEPENDS "${web_page}/pre.js")
