# A bot plays through the real program from the menu on: it presses its mode, plays the game
# and goes on from the end-of-game screen, all told in the log.
foreach(role hide seek)
  if(role STREQUAL "hide")
    set(button BtnHide)
  else()
    set(button BtnSeek)
  endif()
  file(REMOVE_RECURSE ${WORK}-${role})
  execute_process(COMMAND ${GAME} --headless --bot ${role} --skill 0.7 --seconds 80 --seed 3
                          --data-dir ${WORK}-${role}
                  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${role}: exit code ${rc}\n${out}")
  endif()
  if(NOT out MATCHES "Bot: presses Canvas/MenuHud/${button}\n(.*\n)?Bot: the game is over after [0-9.]+ s: \"[^\"]+\"; the screen offers (Next|Restart)\n(.*\n)?Bot: presses Canvas/EndGameHud/BtnRestart\n(.*\n)?Change state Game.States.GameMenuState\n")
    message(FATAL_ERROR "${role}: the bot did not play a game from the menu to the next menu:\n${out}")
  endif()
endforeach()
