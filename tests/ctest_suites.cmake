# Read by CTest (the build folder's quorvane_tests_include.cmake sets `tests_program` and includes
# this file): registers the test program's cases, one CTest test a suite. Each suite runs in a
# process of its own, its cases one after another as GoogleTest runs them; a process start costs
# about 0.14 s under the sanitizers (their start and leak check) and 0.03 s plain, which one
# process a case paid 1311 times. The cases of every suite pass in one process; the whole program
# in one process does not (a few suites' saves then find the data folder's lock held as an earlier
# suite left it, and refuse to write).
#
# The longest cases and suites follow, with their time in seconds under the sanitizers at two
# tests a core. CTest starts them first when it runs tests side by side, so that none is left
# running alone at the end (a fresh build folder, as in CI, has no earlier times to go by). A
# listed case runs in a process of its own, beside its suite's other cases; a listed suite is only
# given its time. A name that is no longer a case or a suite is passed over.
cmake_policy(VERSION 3.25)
set(long_tests
  SaveFuzzTest.MutatedSavesAreRejectedWholeOrPlayOn 69
  Starts/SoakTest.RandomTouchesBreakNoRule/mid_journey 45
  Starts/SoakTest.RandomTouchesBreakNoRule/poor 44
  Starts/SoakTest.RandomTouchesBreakNoRule/new_game 42
  Starts/SoakTest.RandomTouchesBreakNoRule/many_missions 42
  Starts/SoakTest.RandomTouchesBreakNoRule/rich 42
  AutopilotGame.PlaysFromNewGameToTheVictoryAndTheCredits 31
  AutopilotGame.LoadingTheSaveAtEveryDockingChangesNothingThatFollows 31
  GalaxyLongRunTest.TenThousandJumpsKeepEveryInvariant 28
  SaveGenerationsTest.TwoCrashesInARowStillLeaveOneSaveWhole 24
  AutopilotGame.TradesForFortyJumpsWithCreditsGrowingAndEveryRuleKept 21
  Screens/ShortcutKeysTest 20
  Stages/SaveRecoveryTest 18
  Stages/StageSaveTest 12
  TextRasterTest 11
  Stages/FallbackCrashTest 10
  JourneyEndingsTest 9
  AtAPhonesScale/SmallControlsTest 8
  Assets/MusicAsset 8
  NewGameTest 8
  ImageCacheTest 8)

get_filename_component(tests_folder "${tests_program}" DIRECTORY)
execute_process(COMMAND "${tests_program}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed ERROR_QUIET)
if(NOT listed EQUAL 0)
  # The listing again as the one test, so that a program that is missing or does not start is a
  # failure CTest reports with the program's own words, not an empty suite that passes.
  add_test(quorvane_tests_NOT_LISTED "${tests_program}" --gtest_list_tests)
  return()
endif()

# Every case of the listing, grouped by suite: `--gtest_list_tests` prints "Suite." and then each
# case on a line of its own, indented, a parameterised case followed by "  # GetParam() = ...".
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("cases_of_${suite}" "")
  elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
    list(APPEND "cases_of_${suite}" "${CMAKE_MATCH_1}")
  endif()
endforeach()

# add_suite_test(NAME FILTER): NAME runs the cases FILTER picks, in the tests' folder. A skipped
# case is reported by GoogleTest in the suite's output; scripts/test.sh lists the skipped cases.
function(add_suite_test name filter)
  add_test("${name}" "${tests_program}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${tests_folder}")
endfunction()

set(alone "")
set(costs ${long_tests})
while(costs)
  list(POP_FRONT costs name seconds)
  set("cost_of_${name}" ${seconds})
  if(NOT name MATCHES "^(.+)\\.([^.]+)$")
    continue()
  endif()
  set(case "${CMAKE_MATCH_2}")
  if(case IN_LIST "cases_of_${CMAKE_MATCH_1}")
    list(APPEND alone "${name}")
    add_suite_test("${name}" "${name}")
    set_tests_properties("${name}" PROPERTIES COST ${seconds})
  endif()
endwhile()

foreach(suite IN LISTS suites)
  set(rest "")
  set(left_out "")
  foreach(case IN LISTS "cases_of_${suite}")
    if("${suite}.${case}" IN_LIST alone)
      list(APPEND left_out "${suite}.${case}")
    else()
      list(APPEND rest "${case}")
    endif()
  endforeach()
  if(NOT rest)
    continue()
  endif()
  set(filter "${suite}.*")
  if(left_out)
    list(JOIN left_out ":" left_out)
    string(APPEND filter "-${left_out}")
  endif()
  add_suite_test("${suite}" "${filter}")
  if(DEFINED "cost_of_${suite}")
    set_tests_properties("${suite}" PROPERTIES COST ${cost_of_${suite}})
  endif()
endforeach()
