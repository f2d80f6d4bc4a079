# A headless launch keeps the terminal to warnings and errors while the log
# file in the data folder holds the info lines word for word; a log file that
# is already at its 1 MB limit is moved aside to vexmark.log.1 first.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
# 60 bytes a line: 16 bytes short of 1 MiB, so the first new line rotates it.
string(REPEAT "an earlier run's line, long enough to fill the file quickly\n" 17476 filler)
file(WRITE ${DATA}/vexmark.log "${filler}")
file(SIZE ${DATA}/vexmark.log filler_size)

execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --frames 30
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "exit code ${code}\n${out}\n${err}")
endif()
if(err MATCHES "info:")
  message(FATAL_ERROR "info lines reached the terminal:\n${err}")
endif()
file(READ ${DATA}/vexmark.log kept)
foreach(line "info: Rounded = 0.56" "info: RUTA : ")
  string(FIND "${kept}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "vexmark.log lacks \"${line}\":\n${kept}")
  endif()
endforeach()
if(NOT EXISTS ${DATA}/vexmark.log.1)
  message(FATAL_ERROR "the full log file was not rotated")
endif()
file(SIZE ${DATA}/vexmark.log.1 old_size)
if(NOT old_size EQUAL filler_size)
  message(FATAL_ERROR "vexmark.log.1 holds ${old_size} bytes, the earlier file had ${filler_size}")
endif()

# Asked for info, the terminal shows the same lines.
execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --frames 30 --log-level info
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0" OR NOT err MATCHES "vexmark info: Rounded = 0.56")
  message(FATAL_ERROR "exit code ${code}; --log-level info did not show the info lines:\n${err}")
endif()
message(STATUS "terminal quiet, log file complete and rotated")
