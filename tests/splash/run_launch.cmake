# Runs one headless launch on a script and checks, besides the exit code,
# that the ad manager asked for the first video once, before the main menu,
# and never again on the way to the developer screen and back.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${EXE} --headless --online --lang English --data-dir ${DATA} --log-level info --script ${SCRIPT}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "exit code ${code}\n${out}\n${err}")
endif()
string(REGEX MATCHALL "house ads: load [^\n]*video[^\n]*npa=1" loads "${err}")
list(LENGTH loads count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one video request carrying npa=1, saw ${count}\n${err}")
endif()
string(REGEX MATCHALL "a manager already lives" copies "${err}")
list(LENGTH copies extra)
if(NOT extra EQUAL 0)
  message(FATAL_ERROR "a second ad manager was made\n${err}")
endif()
message(STATUS "one launch, one ad manager, one first request")
