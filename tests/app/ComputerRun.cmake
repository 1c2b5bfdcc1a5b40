# hideseek --headless --computer: the computer drives every unit of the first level and the
# seeker catches; the same seed gives the same run, line for line.
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}-${run})
  execute_process(COMMAND ${GAME} --headless --computer --seconds 40 --seed 3 --data-dir ${WORK}-${run}
                  OUTPUT_VARIABLE out_${run} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc}\n${out_${run}}")
  endif()
  # The runs differ only in the data folder they name.
  string(REGEX REPLACE "^Data folder: [^\n]*\n" "" out_${run} "${out_${run}}")
endforeach()
string(FIND "${out_a}" "Change state Game.States.GameMenuState\n" menu)
string(FIND "${out_a}" "Computer run: 5 units\n" started)
if(menu LESS 0 OR started LESS menu)
  message(FATAL_ERROR "the computer run did not start after the menu:\n${out_a}")
endif()
string(REGEX MATCH "Computer run: caught [^\n]+ after [0-9.]+ s" caught "${out_a}")
if(NOT caught)
  message(FATAL_ERROR "the seeker caught nobody in 40 s:\n${out_a}")
endif()
if(NOT out_a STREQUAL out_b)
  message(FATAL_ERROR "two runs with the same seed differ:\n${out_a}\n----\n${out_b}")
endif()
