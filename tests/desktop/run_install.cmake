# `cmake --install` into a temporary prefix: the layout of a desktop program,
# the menu entry and the AppStream metadata as their validators see them, the
# icons at their sizes, the manual pages (every flag of --help described), and
# the installed game run headless from there, finding its assets under
# share/vexmark.
file(REMOVE_RECURSE ${PREFIX} ${DATA})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

set(id org.example.vexmark)
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(FILTER installed EXCLUDE REGEX "^share/vexmark/")
list(SORT installed)
set(expected
  bin/vexmark bin/vexmark-savetool
  share/applications/${id}.desktop
  share/icons/hicolor/128x128/apps/${id}.png share/icons/hicolor/256x256/apps/${id}.png
  share/icons/hicolor/48x48/apps/${id}.png share/icons/hicolor/512x512/apps/${id}.png
  share/man/man1/vexmark-savetool.1.gz share/man/man6/vexmark.6.gz
  share/metainfo/${id}.metainfo.xml)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files:\n  ${installed}\nexpected:\n  ${expected}")
endif()
foreach(asset settings.json fonts/DejaVuSans.ttf texts/Idioma.txt texts/Idioma2.txt sounds/sonidoEffectClick.wav
              pictures/splash.vxpic Logos/Grupo0/Seccion0/sprites.vxpack Logos/Grupo1/Seccion2/sprites.vxpack)
  if(NOT EXISTS ${PREFIX}/share/vexmark/${asset})
    message(FATAL_ERROR "share/vexmark/${asset} was not installed")
  endif()
endforeach()

foreach(size 48 128 256 512)
  file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${id}.png header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 magic)
  string(SUBSTRING "${header}" 32 8 w)
  string(SUBSTRING "${header}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT w EQUAL size OR NOT h EQUAL size)
    message(FATAL_ERROR "the ${size} px icon is not a ${size} x ${size} PNG (${w} x ${h})")
  endif()
endforeach()

function(check what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(check_out "${out}" PARENT_SCOPE)
  set(check_err "${err}" PARENT_SCOPE)
endfunction()

check("desktop-file-validate" desktop-file-validate ${PREFIX}/share/applications/${id}.desktop)
if(check_out OR check_err)
  message(FATAL_ERROR "desktop-file-validate:\n${check_out}${check_err}")
endif()
file(STRINGS ${PREFIX}/share/applications/${id}.desktop entry)
foreach(line "Exec=vexmark" "Icon=${id}" "Categories=Game;LogicGame;")
  list(FIND entry "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the menu entry lacks ${line}:\n${entry}")
  endif()
endforeach()
check("appstreamcli validate" appstreamcli validate --no-net ${PREFIX}/share/metainfo/${id}.metainfo.xml)
# The metadata, the menu entry and the icons together, as a software centre reads them.
check("appstreamcli validate-tree" appstreamcli validate-tree --no-net ${PREFIX})

check("vexmark --version" ${PREFIX}/bin/vexmark --version)
if(NOT check_out MATCHES "^vexmark [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "the installed game's --version printed \"${check_out}\"")
endif()
check("vexmark --help" ${PREFIX}/bin/vexmark --help)
string(REGEX MATCHALL "--[a-z][a-z-]*" flags "${check_out}")
list(REMOVE_DUPLICATES flags)
foreach(page man6/vexmark.6 man1/vexmark-savetool.1)
  execute_process(COMMAND man --warnings -E UTF-8 -P cat -l ${PREFIX}/share/man/${page}.gz
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE warnings ENCODING UTF-8)
  if(NOT rc EQUAL 0 OR warnings OR NOT text MATCHES "NAME")
    message(FATAL_ERROR "man ${page}: exit ${rc}\n${warnings}")
  endif()
  if(page STREQUAL "man6/vexmark.6")
    foreach(flag ${flags})
      string(FIND "${text}" "${flag}" at)
      if(at LESS 0)
        message(FATAL_ERROR "vexmark(6) does not describe ${flag}")
      endif()
    endforeach()
  endif()
endforeach()

# The installed game plays a section to the win from the prefix alone.
execute_process(COMMAND ${PREFIX}/bin/vexmark --headless --data-dir ${DATA} --play 0 0 --autoplay perfect
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR err MATCHES "warning|error")
  message(FATAL_ERROR "the installed game exited with ${rc}:\n${out}\n${err}")
endif()
check("vexmark-savetool show" ${PREFIX}/bin/vexmark-savetool show ${DATA}/vorbGGG.ggg)
string(JSON best GET "${check_out}" controlGrupos 0 aciertoSeccion 0)
if(NOT best EQUAL 16)
  message(FATAL_ERROR "the installed game did not win section 0: best ${best}")
endif()
message(STATUS "installed layout valid; the installed game ran from ${PREFIX}")
