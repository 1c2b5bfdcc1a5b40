# A run without --seed draws its seed from the clock and logs it; --seed with that number
# plays the same run again, line for line. Two runs without --seed draw different seeds.
file(REMOVE_RECURSE ${WORK}-a ${WORK}-b)
execute_process(COMMAND ${GAME} --headless --computer --seconds 20 --data-dir ${WORK}-a
                OUTPUT_VARIABLE out_a RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out_a}")
endif()
if(NOT out_a MATCHES "^Data folder: [^\n]*\nSeed ([0-9]+)\n")
  message(FATAL_ERROR "expected \"Seed N\" after the data folder at start-up:\n${out_a}")
endif()
set(seed ${CMAKE_MATCH_1})
execute_process(COMMAND ${GAME} --headless --computer --seconds 20 --seed ${seed} --data-dir ${WORK}-b
                OUTPUT_VARIABLE out_b RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out_b}")
endif()
foreach(run a b)
  string(REGEX REPLACE "^Data folder: [^\n]*\n" "" out_${run} "${out_${run}}")
endforeach()
if(NOT out_a STREQUAL out_b)
  message(FATAL_ERROR "--seed ${seed} did not repeat the run that logged it:\n${out_a}\n----\n${out_b}")
endif()

file(REMOVE_RECURSE ${WORK}-c)
execute_process(COMMAND ${GAME} --headless --frames 1 --data-dir ${WORK}-c OUTPUT_VARIABLE out_c
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out_c MATCHES "\nSeed ([0-9]+)\n")
  message(FATAL_ERROR "exit code ${rc}, expected a \"Seed N\" line:\n${out_c}")
endif()
if(CMAKE_MATCH_1 STREQUAL seed)
  message(FATAL_ERROR "two runs without --seed both used the seed ${seed}")
endif()
