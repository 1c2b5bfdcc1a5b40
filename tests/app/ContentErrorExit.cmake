# Content the game cannot go past stops the run with exit code 1 after the error line that
# names the file and the place: a level, a behaviour graph, the config resource, the
# advertisement unit identifiers, the content list. The window
# shows the same error in a panel (here on the offscreen driver) and fails as well.
function(broken_copy name)
  file(REMOVE_RECURSE ${WORK}/${name})
  file(COPY ${CONTENT}/ DESTINATION ${WORK}/${name}/content)
endfunction()

function(expect_stop name pattern)
  execute_process(COMMAND ${GAME} --headless --seconds 5 --content ${WORK}/${name}/content
                          --data-dir ${WORK}/${name}/data
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${name}: expected exit code 1, got ${rc}\n${out}\n${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: no error line matching '${pattern}':\n${out}")
  endif()
  # The run stops at the error: nothing comes after it but the stop.
  if(out MATCHES "GameMenuState")
    message(FATAL_ERROR "${name}: the game went on to the menu:\n${out}")
  endif()
endfunction()

broken_copy(level)
file(WRITE ${WORK}/level/content/levels/Level1.json "{\"map\": 5}")
expect_stop(level "levels/Level1.json: at /: missing member \"Duration\"")

# A level that reads but cannot be played: its second unit is walled in.
broken_copy(walled)
file(WRITE ${WORK}/walled/content/levels/Level1.json [[{
  "Duration": 30,
  "map": ["#########", "#.....###", "#.....#.#", "#########"],
  "units": [{"name": "Seeker", "cell": [3, 2], "heading": 270}, {"name": "Walled", "cell": [7, 2]}]
}]])
expect_stop(walled "levels/Level1.json: at /units/1 \\(unit \"Walled\", column 7, row 2\\): the unit cannot be reached from the seeker")

broken_copy(graph)
file(WRITE ${WORK}/graph/content/graphs/seeker-patrol.json "{")
expect_stop(graph "at /units/0/graph: behaviour graph \"seeker-patrol\" is malformed .*graphs/seeker-patrol.json: line 1, column 2")

broken_copy(config)
file(WRITE ${WORK}/config/content/resources/config.json "{\"ParamsMap\": {\"EnemySpeed\": [1]}}")
expect_stop(config "resources/config: at /ParamsMap/EnemySpeed")

broken_copy(adunits)
file(WRITE ${WORK}/adunits/content/resources/adunits.json "{\"rewardIdAndroid\": 3}")
expect_stop(adunits "resources/adunits.json: at /rewardIdAndroid: expected a string")

broken_copy(level-first)
file(WRITE ${WORK}/level-first/content/project.json
     "{\"scenes\": [\"levels/Level1.json\", \"shell/Shell.scene\"], \"layers\": {\"0\": \"Default\", \"8\": \"Victim\"}}")
expect_stop(level-first "project.json: at /scenes/0: expected the shell scene")

broken_copy(no-layers)
file(WRITE ${WORK}/no-layers/content/project.json
     "{\"scenes\": [\"shell/Shell.scene\", \"levels/Level1.json\"]}")
expect_stop(no-layers "project.json: at /: missing member \"layers\"")

execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen
                        ${GAME} --screenshot ${WORK}/level/stopped.png --frames 20
                        --content ${WORK}/level/content --data-dir ${WORK}/level/data
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "window: expected exit code 1, got ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK}/level/stopped.png)
  message(FATAL_ERROR "window: no picture of the error panel\n${out}\n${err}")
endif()
