# Runs a menu script on the executable, headless, on a fresh data folder, with
# a Spanish system language and the built-in perfect player; screenshots go
# into the data folder.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(READ ${SCRIPT} text)
string(REPLACE "SHOT_DIR" "${DATA}" text "${text}")
file(WRITE ${DATA}/script.txt "${text}")
execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --log-level error --lang Spanish --autoplay perfect
                        --script ${DATA}/script.txt
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the menu script failed (exit code ${code})\n${out}\n${err}")
endif()
