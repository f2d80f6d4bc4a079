# Runs vexmark headless on one script and checks its exit code.
file(REMOVE_RECURSE ${DATA})
set(extra)
if(SCREENSHOT)
  set(extra --screenshot ${SCREENSHOT})
endif()
execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --log-level error --script ${SCRIPT} ${extra}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL EXPECTED)
  message(FATAL_ERROR "expected exit code ${EXPECTED}, got ${code}\n${out}\n${err}")
endif()
message(STATUS "exit code ${code} as expected\n${err}")
