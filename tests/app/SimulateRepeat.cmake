# hideseek simulate through the real program: a seeded report repeats exactly when run
# again, there on another number of worker processes; a bad command line exits with code 2.

function(simulate name jobs)
  execute_process(COMMAND ${GAME} simulate --levels 1 --games 2 --seed 7 --jobs ${jobs}
                          --json ${WORK}-${name}.json
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exit code ${rc}\n${out}\n${err}")
  endif()
  file(READ ${WORK}-${name}.json json)
  set(out_${name} "${out}" PARENT_SCOPE)
  set(err_${name} "${err}" PARENT_SCOPE)
  set(json_${name} "${json}" PARENT_SCOPE)
endfunction()

simulate(first 1)
simulate(four 4)
foreach(other four)
  if(NOT out_${other} STREQUAL out_first)
    message(FATAL_ERROR "the ${other} run's table differs:\n${out_first}\n---\n${out_${other}}")
  endif()
  if(NOT json_${other} STREQUAL json_first)
    message(FATAL_ERROR "the ${other} run's JSON differs:\n${json_first}\n---\n${json_${other}}")
  endif()
endforeach()

foreach(line "Level      Mode  Games  Win rate" "Level1     hide      2" "Level1     seek      2")
  string(FIND "${out_first}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "expected \"${line}\" in the table:\n${out_first}")
  endif()
endforeach()
foreach(field "\"seed\": 7" "\"mode\": \"hide\"" "\"winRate95\"" "\"problems\": []")
  string(FIND "${json_first}" "${field}" at)
  if(at LESS 0)
    message(FATAL_ERROR "expected ${field} in the JSON:\n${json_first}")
  endif()
endforeach()
# Not a terminal: plain progress lines, and the throughput at the end.
if(NOT err_four MATCHES "simulate: 4/4 games, [0-9.]+ games/s" OR
   NOT err_four MATCHES "Played 4 games in [0-9.]+ s on 4 workers: [0-9.]+ games/s, [0-9.]+ games/s per core")
  message(FATAL_ERROR "progress and throughput:\n${err_four}")
endif()

execute_process(COMMAND ${GAME} simulate --levels 99 --games 1 ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT err MATCHES "there is no level 99")
  message(FATAL_ERROR "--levels 99: exit code ${rc}\n${err}")
endif()
