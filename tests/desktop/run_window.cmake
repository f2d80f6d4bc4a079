# The window under a virtual display keeps its size and place across a
# restart: a first run sized by --window, a second without it opens at that
# size; a place written between runs (as a move would) is where the next run
# opens, and a place on no screen gives way to the centre.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
# x11: a Wayland session's compositor must not take the window from Xvfb.
# LeakSanitizer is off: the X11 video driver's D-Bus connection is never freed.
set(run env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
    xvfb-run -a -s "-screen 0 1280x1400x24" ${EXE} --data-dir ${DATA} --frames 20)

function(png_size file outvar)
  file(READ ${file} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 w)
  string(SUBSTRING "${header}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${outvar} "${w}x${h}" PARENT_SCOPE)
endfunction()

function(stored outvar)
  execute_process(COMMAND sqlite3 ${DATA}/prefs.sqlite
                  "SELECT group_concat(value, ' ') FROM (SELECT value FROM prefs WHERE key IN ('window_x','window_y','window_width','window_height') ORDER BY key)"
                  OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sqlite3 could not read ${DATA}/prefs.sqlite")
  endif()
  set(${outvar} "${out}" PARENT_SCOPE)
endfunction()

function(launch)
  execute_process(COMMAND ${run} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "vexmark ${ARGN} exited with ${rc}\n${out}\n${err}")
  endif()
endfunction()

function(store_place x y)
  execute_process(COMMAND sqlite3 ${DATA}/prefs.sqlite
                  "UPDATE prefs SET value=${x} WHERE key='window_x'; UPDATE prefs SET value=${y} WHERE key='window_y';")
endfunction()

# Keys sort as height, width, x, y.
launch(--window 500x900 --screenshot ${DATA}/first.png)
stored(first)
if(NOT first STREQUAL "900 500 390 250")
  message(FATAL_ERROR "after a 500x900 window, centred on 1280x1400, the store holds \"${first}\"")
endif()

launch(--screenshot ${DATA}/second.png)
png_size(${DATA}/second.png second)
if(NOT second STREQUAL "500x900")
  message(FATAL_ERROR "the restarted window is ${second}, not the 500x900 of the last run")
endif()

store_place(40 60)
launch()
stored(moved)
if(NOT moved STREQUAL "900 500 40 60")
  message(FATAL_ERROR "a window kept at 40,60 opened elsewhere: \"${moved}\"")
endif()

store_place(9000 9000)
launch()
stored(back)
if(NOT back STREQUAL "900 500 390 250")
  message(FATAL_ERROR "a window kept off every screen did not come back to the centre: \"${back}\"")
endif()
message(STATUS "the window kept its size and place across restarts")
