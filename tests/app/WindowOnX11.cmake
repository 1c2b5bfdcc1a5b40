# The window on a real X server (Xvfb): SDL's X11 driver, a GLX context, the shell up to the
# menu, the store written, exit code 0.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1080x1920x24" ${GAME} --frames 90 --data-dir ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
if(NOT "${out}${err}" MATCHES "Change state Game.States.GameMenuState")
  message(FATAL_ERROR "the menu never came up:\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK}/prefs.sqlite3)
  message(FATAL_ERROR "no preferences store in the data folder")
endif()
