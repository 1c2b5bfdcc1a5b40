# A bad command line gives a message and exit code 2.
execute_process(COMMAND ${GAME} --headless --frames 5 --seconds 1 ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "expected exit code 2, got ${rc}")
endif()
if(NOT err MATCHES "not both")
  message(FATAL_ERROR "expected a message, got: ${err}")
endif()
