# Writes a pseudo-random script and replays it; any sanitizer report ends the
# tool with a non-zero status (recovery is off in sanitizer builds).
#   -DMAKE=<make_soak_script> -DTOOL=<grindo-replay> -DFRAMES=N -DSEED=S -DOUT=<scratch dir>
file(MAKE_DIRECTORY ${OUT})
set(script ${OUT}/soak_${SEED}.script)
execute_process(COMMAND ${MAKE} ${FRAMES} ${SEED} OUTPUT_FILE ${script} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not write the soak script")
endif()
# Only the trace's last line is kept: it proves that the whole script ran.
execute_process(COMMAND ${TOOL} ${script} COMMAND tail -n 1
  OUTPUT_VARIABLE last ERROR_VARIABLE err RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0" OR NOT err STREQUAL "")
  message(FATAL_ERROR "replay ended with ${statuses}: ${err}")
endif()
math(EXPR final "${FRAMES} - 1")
if(NOT last MATCHES "^\\{\"frame\":${final},")
  message(FATAL_ERROR "the trace does not end with frame ${final}")
endif()
