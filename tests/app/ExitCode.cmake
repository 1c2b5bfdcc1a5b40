# A bad command line gives a message and exit code 2.
execute_process(COMMAND ${GAME} --headless --frames 5 --seconds 1 ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "expected exit code 2, got ${rc}")
endif()
if(NOT err MATCHES "not both")
  message(FATAL_ERROR "expected a message, got: ${err}")
endif()

# A scene name that is not a level is a bad argument too, found once the build list is read.
execute_process(COMMAND ${GAME} --headless --frames 5 --scene Level99 --data-dir ${WORK}
                ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "--scene Level99: expected exit code 2, got ${rc}\n${err}")
endif()
if(NOT err MATCHES "\"Level99\" is not a level of the build list \\(expected one of: Level1, Level2, Level3, [^)]*Level10\\)")
  message(FATAL_ERROR "--scene Level99: expected a message naming the levels, got: ${err}")
endif()
