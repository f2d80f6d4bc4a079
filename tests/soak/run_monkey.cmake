# A short monkey soak in a fresh data folder, or in a copy of FIXTURE's
# files when given; it must pass and say so.
file(REMOVE_RECURSE ${DATA})
if(FIXTURE)
  file(COPY ${FIXTURE}/ DESTINATION ${DATA})
endif()
execute_process(COMMAND ${EXE} --headless --log-level error --data-dir ${DATA} --monkey ${EVENTS} --seed ${SEED} ${EXTRA}
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 280)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "monkey soak failed (${rc}):\n${err}")
endif()
if(NOT err MATCHES "monkey: seed ${SEED}: ${EVENTS} events passed")
  message(FATAL_ERROR "no pass line from the soak:\n${err}")
endif()
if(NOT EXISTS ${DATA}/vorbGGG.ggg)
  message(FATAL_ERROR "no save file after the soak")
endif()
