# The browser build's tests (label `browser`), in the plain builds only: one build for the web
# is enough, and the sanitizers do not reach into it. Each skips with a line saying why when
# emscripten or chromium is missing.
#
#   WebBuild                   scripts/build-web.sh into build/<preset>/web (the libraries once,
#                              into ~/.cache/maneken-web)
#   WebSimulatorMatchesNative  the same --json results from both simulators, 48 races
#   WebSimulatorVerifiesReplays the native game's replays, a changed and a damaged one:
#                              the same --verify lines from both simulators
#   BrowserPlaysTheGame        menu, a race with three runners, a tap that jumps, a reload; on a
#                              phone: sound after a tap, typing, fullscreen, touch targets; two
#                              tabs, a full store, the real page ignoring its address, updates
#                              taken whole
if(MANEKEN_SANITIZE)
  return()
endif()
set(web_dir ${CMAKE_BINARY_DIR}/web)
add_test(NAME WebBuild COMMAND ${CMAKE_COMMAND} -E env MANEKEN_WEB_BUILD=${web_dir}
         bash ${CMAKE_CURRENT_LIST_DIR}/build_or_skip.sh ${CMAKE_SOURCE_DIR})
add_test(NAME WebSimulatorMatchesNative
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/sim_compare.py
         $<TARGET_FILE:maneken-sim> ${web_dir}/maneken-sim.js --races 2 --seed 1)
add_test(NAME WebSimulatorVerifiesReplays
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/replay_compare.py
         $<TARGET_FILE:maneken> $<TARGET_FILE:maneken-sim> ${web_dir}/maneken-sim.js)
find_program(MANEKEN_NODE node)
add_test(NAME BrowserPlaysTheGame
         COMMAND ${MANEKEN_NODE} --experimental-websocket ${CMAKE_CURRENT_LIST_DIR}/browser.mjs test ${web_dir})
set_tests_properties(WebBuild PROPERTIES LABELS browser FIXTURES_SETUP web_build TIMEOUT 1800
                     SKIP_RETURN_CODE 77)
set_tests_properties(WebSimulatorMatchesNative WebSimulatorVerifiesReplays BrowserPlaysTheGame PROPERTIES LABELS browser
                     FIXTURES_REQUIRED web_build TIMEOUT 600 SKIP_RETURN_CODE 77)
