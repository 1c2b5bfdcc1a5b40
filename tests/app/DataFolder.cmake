# The first lines of a run name the folder the progress goes to, whichever way it was chosen;
# with neither XDG_DATA_HOME nor HOME set it is hideseek-data in the current folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=HOME --unset=XDG_DATA_HOME
                        ${GAME} --headless --frames 2
                WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}")
endif()
if(NOT out MATCHES "^Data folder: ${WORK}/hideseek-data \\(neither XDG_DATA_HOME nor HOME is set[^\n]*\n")
  message(FATAL_ERROR "the first line does not name the data folder:\n${out}")
endif()
if(NOT EXISTS ${WORK}/hideseek-data/prefs.sqlite3)
  message(FATAL_ERROR "no preferences store in ${WORK}/hideseek-data")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/xdg
                        ${GAME} --headless --frames 2
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT out MATCHES "^Data folder: ${WORK}/xdg/hideseek \\(XDG_DATA_HOME\\)\n")
  message(FATAL_ERROR "the first line does not name the XDG data folder:\n${out}")
endif()

execute_process(COMMAND ${GAME} --headless --frames 2 --data-dir ${WORK}/given
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT out MATCHES "^Data folder: ${WORK}/given \\(--data-dir\\)\n")
  message(FATAL_ERROR "the first line does not name the given data folder:\n${out}")
endif()
