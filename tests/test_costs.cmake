# The longest cases, with their rough time in seconds under the sanitizers: CTest starts them first
# when it runs cases side by side, so that none is left running alone at the end of the suite.
# (CTest learns each case's time from a build folder's earlier runs; a fresh folder, as in CI, has
# none, and would start them where they come in the list.) A name that is no longer a case is
# passed over.
cmake_policy(VERSION 3.25)
set(long_cases
  SaveFuzzTest.MutatedSavesAreRejectedWholeOrPlayOn 52
  Starts/SoakTest.RandomTouchesBreakNoRule/poor 26
  Starts/SoakTest.RandomTouchesBreakNoRule/many_missions 25
  Starts/SoakTest.RandomTouchesBreakNoRule/mid_journey 23
  Starts/SoakTest.RandomTouchesBreakNoRule/new_game 22
  Starts/SoakTest.RandomTouchesBreakNoRule/rich 20
  AutopilotGame.PlaysFromNewGameToTheVictoryAndTheCredits 13
  AutopilotGame.LoadingTheSaveAtEveryDockingChangesNothingThatFollows 13
  GalaxyLongRunTest.TenThousandJumpsKeepEveryInvariant 12
  SaveGenerationsTest.TwoCrashesInARowStillLeaveOneSaveWhole 8
  AutopilotGame.TradesForFortyJumpsWithCreditsGrowingAndEveryRuleKept 8)
while(long_cases)
  list(POP_FRONT long_cases name seconds)
  set_tests_properties(${name} PROPERTIES COST ${seconds})
endwhile()
