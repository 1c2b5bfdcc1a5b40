# hideseek --headless --seconds 3 logs the start-up in order and ends with exit code 0.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GAME} --headless --seconds 3 --data-dir ${WORK}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}")
endif()
# Between the level's path and the menu only the advertisement controller notes the level's
# arrival.
if(NOT out MATCHES "GameStartBehaviour\nChange state Game.States.GameInitializeState\nChange state Game.States.GameLoadState\nPathlevels/Level1.json\nOnSceneLoaded: Level1\nScene Index0\nChange state Game.States.GameMenuState\n")
  message(FATAL_ERROR "start-up lines missing or out of order:\n${out}")
endif()
if(NOT EXISTS ${WORK}/prefs.sqlite3)
  message(FATAL_ERROR "no preferences store in the data folder")
endif()
