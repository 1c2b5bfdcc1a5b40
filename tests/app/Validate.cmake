# hideseek validate: the shipped levels pass, a level with a hider walled in fails with a
# message naming the file, the unit and the fault, and bad arguments exit 2.
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${GAME} validate OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the shipped levels: expected exit code 0, got ${rc}:\n${out}${err}")
endif()
if(NOT out MATCHES "levels/Level1.json: ok")
  message(FATAL_ERROR "the shipped levels: expected a line per level, got:\n${out}")
endif()

set(walled ${WORK}/walled.json)
file(WRITE ${walled} [[{
  "Duration": 30,
  "map": ["#########",
          "#.....###",
          "#.....#.#",
          "#########"],
  "units": [{"name": "Seeker", "cell": [3, 2], "heading": 270}, {"name": "Walled", "cell": [7, 2]}]
}]])
execute_process(COMMAND ${GAME} validate ${walled} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a hider walled in: expected exit code 1, got ${rc}:\n${out}${err}")
endif()
if(NOT out MATCHES "error: [^\n]*walled.json: at /units/1 \\(unit \"Walled\", column 7, row 2\\): the unit cannot be reached from the seeker \"Seeker\"[^\n]*walled in")
  message(FATAL_ERROR "a hider walled in: expected a located message, got:\n${out}")
endif()

foreach(bad "--strict" "${WORK}/no-such-level.json" "--content")
  execute_process(COMMAND ${GAME} validate ${bad} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "hideseek validate: ")
    message(FATAL_ERROR "validate ${bad}: expected exit code 2 and a message, got ${rc}: ${err}")
  endif()
endforeach()
