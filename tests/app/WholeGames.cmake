# Whole games through the real program: a hide game won and a seek game lost on the first
# level, each from the menu through its countdown, delayed start, end and end-of-game screen
# to the menu of the level that comes next, with what the store holds afterwards. The
# advertising network fills nothing: the games must go on as if it were not there, within
# the same frames as their scripts' game time, never waiting for an advertisement.

# Fails unless the lines appear in `out` in this order (others may lie between).
function(expect_in_order out)
  set(from 0)
  foreach(line ${ARGN})
    string(SUBSTRING "${out}" ${from} -1 rest)
    string(FIND "${rest}" "${line}\n" at)
    if(at LESS 0)
      message(FATAL_ERROR "expected \"${line}\" after the lines before it:\n${out}")
    endif()
    math(EXPR from "${from} + ${at} + 1")
  endforeach()
endfunction()

function(play name seed)
  file(REMOVE_RECURSE ${WORK}-${name})
  execute_process(COMMAND ${GAME} --headless --seconds 57 --seed ${seed} --data-dir ${WORK}-${name}
                          --input ${INPUTS}/${name}.txt --ads ${INPUTS}/ads-no-fill.json
                  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exit code ${rc}\n${out}")
  endif()
  execute_process(COMMAND ${PREFS} ${WORK}-${name} model LastOpen OUTPUT_VARIABLE stored)
  # Every kind was asked for and none came, so none was shown.
  foreach(line "HandleFailedToReceiveAd event received with message: No fill."
               "Failed to load the ad. (reason: No fill.)")
    string(FIND "${out}" "${line}\n" at)
    if(at LESS 0)
      message(FATAL_ERROR "${name}: no \"${line}\":\n${out}")
    endif()
  endforeach()
  if(out MATCHES "HandleAdOpening|Displayed app open ad|HandleRewardedAdLoaded")
    message(FATAL_ERROR "${name}: an advertisement came from a network that fills nothing:\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(stored "${stored}" PARENT_SCOPE)
endfunction()

# A still hider is found in most games; the seeker's patrol is random (and it goes where it
# hears the other hiders), so the test looks for a seed with which it outlasts the play time:
# some 1 in 4 today, so one among the first 20 is all but certain while the game stays fair
# to a hider.
foreach(seed RANGE 1 20)
  play(hide-game-won ${seed})
  if(out MATCHES "end show True\n")
    break()
  endif()
endforeach()
expect_in_order("${out}"
  "Change state Game.States.GameMenuState"
  "Change state Game.States.GamePlayHideState"
  "Change state Game.Player.PlayerLiveState"
  "InitializeMediator"
  "StartTimer"
  # The delayed start: the computer seeker enters after the countdown.
  "Change state Game.Enemy.EnemyLiveState"
  "Time Complete"
  "end show True"
  "RefreshNextLevel"
  # The game is taken down before the level goes.
  "HideGameHudMediator"
  "Change state Game.States.GameUnloadState"
  "Pathlevels/Level2.json"
  "Change state Game.States.GameMenuState")
if(NOT stored STREQUAL "model={\"Level\":2}\nLastOpen=2\n")
  message(FATAL_ERROR "after the win the store holds:\n${stored}")
endif()

play(seek-game-lost 1)
expect_in_order("${out}"
  "Change state Game.States.GameMenuState"
  "Change state Game.States.GamePlaySeekState"
  "InitializeMediator111"
  "StartTimer"
  # The delayed start: the player's seeker gets the stick after the countdown.
  "Change state Game.Player.PlayerLiveState"
  "Time Complete"
  "end show False"
  "RefreshNextLevel"
  "HideGameHudMediator"
  "Change state Game.States.GameUnloadState"
  "Pathlevels/Level1.json"
  "Change state Game.States.GameMenuState")
if(NOT stored STREQUAL "model={\"Level\":1}\nLastOpen=\n")
  message(FATAL_ERROR "after the loss the store holds:\n${stored}")
endif()

# With the content's own advertisements (every kind filled): the app-open one at start, then
# a lost seek game goes on for ten seconds after the rewarded one, and the restart after the
# second loss offers an interstitial before the level comes back.
file(REMOVE_RECURSE ${WORK}-more-time)
execute_process(COMMAND ${GAME} --headless --seconds 90 --seed 1 --data-dir ${WORK}-more-time
                        --input ${INPUTS}/seek-more-time.txt
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "more time: exit code ${rc}\n${out}")
endif()
expect_in_order("${out}" "First" "Displayed app open ad" "Closed app open ad")
expect_in_order("${out}"
  "Change state Game.States.GamePlaySeekState"
  "Time Complete"
  "end show False"
  "MoreTime"
  "is loaded reklama True"
  "HandleRewardedAdRewarded event received for 10 coins"
  "GamePlaySeekState"
  "Continue"
  "REwardSucces"
  "HandleRewardedAdClosed event received"
  # Ten seconds later the time is out again.
  "Time Complete"
  "end show False"
  "HandleAdOpening event received"
  "HandleAdClosed event received"
  "RefreshNextLevel"
  "Change state Game.States.GameUnloadState"
  "Pathlevels/Level1.json"
  "Change state Game.States.GameMenuState")

# The demo plays one hide game by itself and tells how it ended, with the content's own
# advertisements around it (the app-open one at start, an interstitial at the end).
file(REMOVE_RECURSE ${WORK}-demo)
execute_process(COMMAND ${GAME} --headless --demo --seconds 75 --seed 1 --data-dir ${WORK}-demo
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "demo: exit code ${rc}\n${out}")
endif()
expect_in_order("${out}"
  "Change state Game.States.GamePlayHideState"
  "StartTimer")
if(NOT out MATCHES "Demo: the game ended at [0-9.]+ s: \"(You win|Caught!)\", [0-9]+ coins; the screen offers (Next|Restart)\n(.*\n)?Change state Game.States.GameUnloadState\n")
  message(FATAL_ERROR "the demo did not tell a game's end and go on:\n${out}")
endif()
