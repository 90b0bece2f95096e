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
  codecheck_damaged_files_tests 218
  free_tests 165
  statics_damage_tests 78
  views3d_tests 58
  uiwidgets_tests 18
  starters_tests 10
  vormdatagen_chain_tests 7
  tlinht_run_tests 6
  hanger_tests 6
  asme2_run_tests 5
  vormdatagen_tests 5
  tlheat_run_tests 5
  oxel_tests 5)
while(_talv_costs)
  list(POP_FRONT _talv_costs _talv_name _talv_cost)
  set_tests_properties(${_talv_name} PROPERTIES COST ${_talv_cost})
endwhile()
