# Game code reaches the engine only through its public headers, and never sees a
# third-party header (they stay inside engine/src); the engine includes no game code.
set(bad)
foreach(dir core game units world ui shell ads bots app)
  file(GLOB_RECURSE files ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(line MATCHES "engine/src|SDL|epoxy|GL/|bullet|btBullet|Bullet|Recast|Detour|sqlite|nlohmann|png")
        list(APPEND bad "${f}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
file(GLOB_RECURSE public ${ROOT}/engine/include/*.h)
foreach(f ${public})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "SDL|epoxy|GL/|btBullet|Bullet|Recast|Detour|sqlite|nlohmann|png")
      list(APPEND bad "${f}: ${line}")
    endif()
  endforeach()
endforeach()
file(GLOB_RECURSE engine_files ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp)
foreach(f ${engine_files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    # engine/src has areas named like some game folders (core, ui): those are its own.
    if(line MATCHES "\"((core|game|units|world|ui|shell|ads|bots|app)/[^\"]+)\"")
      if(NOT EXISTS ${ROOT}/engine/src/${CMAKE_MATCH_1})
        list(APPEND bad "${f}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()

# Inside the game the folders keep an order: a file includes its own tier and those below.
# From the bottom: core/ (its own library); the shared model; units and world; HUD, shell and
# ads; start-up, game states and level loading; the player bots; app/, which wires the content.
function(game_tier path out)
  if(path MATCHES "^core/")
    set(tier 0)
  elseif(path MATCHES "^game/(config|model)/")
    set(tier 1)
  elseif(path MATCHES "^(units|world)/")
    set(tier 2)
  elseif(path MATCHES "^(ui|shell|ads)/")
    set(tier 3)
  elseif(path MATCHES "^game/")
    set(tier 4)
  elseif(path MATCHES "^bots/")
    set(tier 5)
  elseif(path MATCHES "^app/")
    set(tier 6)
  else()
    set(tier "")
  endif()
  set(${out} "${tier}" PARENT_SCOPE)
endfunction()

# Calls the game makes from a lower object to an upper one, each named with its reason (the
# README lists them too). Core and the shared model have none and may never have one.
set(upward_allowed
  # The player's control steers by the stick on the game HUD.
  "units/player/PlayerLiveState.cpp -> ui/GameHud.h"
  # The world's cages, coin sparks and footstep marks come from the shell's instance pools.
  "world/CagesManager.cpp -> ui/pool/ComponentPoolFactory.h"
  "world/CoinsManager.cpp -> ui/pool/ComponentPoolFactory.h"
  "world/HearStepsManager.cpp -> ui/pool/ComponentPoolFactory.h"
  "world/PlayingEffects.cpp -> ui/pool/ComponentPoolFactory.h"
  # The level start of the mode holder reads the configuration and switches the game's state
  # machine to a new unload state.
  "shell/MyGameManager.cpp -> game/GameStartBehaviour.h"
  "shell/MyGameManager.cpp -> game/states/GameInitializeState.h"
  "shell/MyGameManager.cpp -> game/states/GameUnloadState.h"
  # The shell scene carries the start-up object.
  "shell/ShellScene.cpp -> game/GameStartBehaviour.h"
  # The end-of-game screen's continue stores the progress and switches the game's state
  # machine to a new unload state.
  "ui/EndGameHudMediator.cpp -> game/states/GameState.h"
  "ui/EndGameHudMediator.cpp -> game/states/GameUnloadState.h"
  # The more-time reward resumes the ended game's play state.
  "shell/MoreTime.cpp -> game/states/GamePlayHideState.h"
  "shell/MoreTime.cpp -> game/states/GamePlaySeekState.h")

set(upward)
foreach(dir core game units world ui shell ads bots app)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(f ${files})
    game_tier(${f} from)
    file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
      game_tier(${included} to)
      if(NOT to STREQUAL "" AND to GREATER from)
        list(FIND upward_allowed "${f} -> ${included}" allowed)
        if(allowed EQUAL -1 OR from LESS 2)
          list(APPEND upward "${f}: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# The bots decide from what the screen shows and answer with input only: their thinking sees
# the game through ScreenView (what ScreenReader reads off the screen) and the engine's
# plain math, nothing else. Only the reader and the driver that plays the input reach
# further.
set(peeking)
file(GLOB bot_files RELATIVE ${ROOT} ${ROOT}/bots/*.h ${ROOT}/bots/*.cpp)
foreach(f ${bot_files})
  if(f MATCHES "^bots/(ScreenReader\\.cpp|BotDriver\\.(h|cpp))$")
    continue()
  endif()
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(NOT included MATCHES "^bots/" AND NOT included STREQUAL "engine/Math.h")
      list(APPEND peeking "${f}: ${line}")
    endif()
  endforeach()
endforeach()

set(report)
if(peeking)
  string(REPLACE ";" "\n" peeking "${peeking}")
  string(APPEND report "bot code that reaches past the screen view (only bots/ScreenReader.cpp reads the game):\n${peeking}\n")
endif()
if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  string(APPEND report "includes that cross the engine boundary:\n${bad}\n")
endif()
if(upward)
  string(REPLACE ";" "\n" upward "${upward}")
  string(APPEND report "includes of a higher game folder (see the README's layout for the order):\n${upward}\n")
endif()
if(report)
  message(FATAL_ERROR "${report}")
endif()
