# Read by ctest before the tests of this folder: the tests that run longest, with their seconds on
# two cores (docs/PERFORMANCE.md, "The test run"), so that a run without ctest's own record of
# times (a fresh clone, CI) starts them first and its jobs end together instead of waiting on a
# long test started last. Once ctest has timed a test (build/Testing/Temporary/CTestCostData.txt)
# its record replaces the figure here; a name that no test has is passed over (the executables'
# names in the default form, the GoogleTest tests' names in the form of one test per executable).
set(_talv_costs
  InputDamage.BadFields 100
  InputDamage.CardsOutOfPlace 75
  ModelFileDamage.TruncatedFiles 45
  InputDamage.CutShort 40
  ModelFileDamage.SpoiltCountsAndIndexes 33
  ModelFileDamage.SpoiltValues 32
  ModelFileDamage.RecordsOfTheWrongLength 21
  "Programs/DamagedResults.EveryRunEndsAndAFailedRunLeavesTheFile/DSGC13  # GetParam() = DSGC13" 20
  OxelCommands.SaveAllToWordPutsOnePicturePerConstraintIntoTheDocument 8
  HangerProgram.InstalledTreeFindsItsLibrary 8
  DxfExport.FixtureReadsBackWithItsEntitiesLayersArcAndHandles 8
  DxfExport.EmptyJobHasTheLeastSeedNoEntityAndLooksDown 8
  oxel_gl_tests 7
  "Programs/DamagedResults.EveryRunEndsAndAFailedRunLeavesTheFile/DSGC06  # GetParam() = DSGC06" 7
  "Programs/DamagedResults.EveryRunEndsAndAFailedRunLeavesTheFile/DSGC45  # GetParam() = DSGC45" 7
  "Programs/DamagedResults.EveryRunEndsAndAFailedRunLeavesTheFile/DSGC18  # GetParam() = DSGC18" 7
  "Programs/DamagedResults.EveryRunEndsAndAFailedRunLeavesTheFile/DSGC14  # GetParam() = DSGC14" 6
  "Programs/DamagedResults.EveryRunEndsAndAFailedRunLeavesTheFile/DSGC10  # GetParam() = DSGC10" 6
  "Programs/DamagedResults.EveryRunEndsAndAFailedRunLeavesTheFile/TALVC1  # GetParam() = TALVC1" 6
  "Programs/DamagedResults.EveryRunEndsAndAFailedRunLeavesTheFile/DSGC03  # GetParam() = DSGC03" 5
  DamagedDynamics.EveryRunEndsAndAFailedRunLeavesTheResultsFile 5
  OutputDialogTest.ManyLinesArriveInOrderBeforeTheFailureLine 5
  DatagenRoad.NewJobsOfEachCarbonSteelAt20Degrees 5
  WindowCensus.Vorm 5
  uiviews_gl_tests 4
  TlheatSweep.CorruptedCardWordsEndWithoutASignal 4
  # One ctest test per executable (TALV_CTEST_PER_EXECUTABLE=1, tools/run-tests): the executables
  # that hold the long tests above, with their seconds as one process each.
  codecheck_damaged_files_tests 167
  free_tests 123
  uiwidgets_tests 75
  statics_damage_tests 55
  views3d_tests 39
  vormdatagen_chain_tests 25
  launcher_tests 18
  oxel_tests 17
  starters_tests 15
  vormdatagen_tests 13
  libedit_support_tests 13
  shell_tests 13
  vorm_road_tests 12
  vormdoc_tests 10)
while(_talv_costs)
  list(POP_FRONT _talv_costs _talv_name _talv_cost)
  set_tests_properties(${_talv_name} PROPERTIES COST ${_talv_cost})
endwhile()
