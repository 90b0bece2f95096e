// The results file (.SV1) with its Appendix H companion (.sv2), through the results library:
// the open with its checks of every count against the file's size, then the model, the case
// names, the first results of every branch and the companion's tables. The input is the .SV1,
// or, when it begins with "SV2:" and a 4-byte length n, n bytes of .SV1 followed by the .sv2.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "results/results.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  results::ResultsJob results_job;
  results_job.SetMessageSink([](const results::Message&) {});
  std::size_t sv1_size = size;
  const std::uint8_t* sv1 = data;
  bool companion = false;
  if (size >= 8 && std::memcmp(data, "SV2:", 4) == 0) {
    std::uint32_t n = 0;
    std::memcpy(&n, data + 4, 4);
    sv1 = data + 8;
    sv1_size = std::min<std::size_t>(n, size - 8);
    fuzzsup::write("JOB.sv2", sv1 + sv1_size, size - 8 - sv1_size);
    companion = true;
  }
  const std::string path = fuzzsup::write("JOB.SV1", sv1, sv1_size);
  if (results_job.InitialiseJob(path, companion)) {
    const results::ResultModel& m = results_job.GetResultModel();
    std::vector<results::ResultCase> cases;
    results_job.ReadCaseNames(cases);
    (void)results_job.GetTeeMarkerWarnings();
    (void)results_job.GetClass1Header();
    const int branches = static_cast<int>(m.branches.size());
    double r[6];
    for (int b = 1; b <= branches && b <= 50; ++b) {
      std::vector<float> lc;
      results_job.GetLoadcaseData(b, lc);
      if (!cases.empty()) {
        results_job.GetDeflections(b, 1, true, 1, r);
        results_job.GetForces(b, 1, false, 1, r);
      }
    }
    // The code checks' sections and the combination lists, for the first pieces of the first
    // branches (each getter finds its design code's section or answers "not defined").
    std::vector<results::CombinationEntry> entries;
    results_job.BuildCombinationList(entries);
    std::vector<std::string> sets;
    results_job.BuildLoadSetList(sets);
    bool parts[5], flags[102];
    results_job.GetCombinationParts(0, parts);
    results_job.GetBS806CombinationCases(flags);
    results_job.GetCaseSelectionDefaults(flags);
    (void)results_job.HasStressRanging();
    (void)results_job.HasDynamicCombinations();
    float moments[4], stresses[10];
    double q[12];
    std::vector<std::array<int, 2>> pairs(1000);  // the getter fills up to 1000 load-set pairs
    for (int b = 0; b < branches && b < 4; ++b) {
      for (int s = 0; s < 2; ++s) {
        for (bool first : {true, false}) {
          results_job.GetB31Stresses(b, s, first, 0, 1, moments, stresses);
          results_job.Get13480Stresses(b, s, first, 0, 1, moments, stresses);
          results_job.GetB31StressRange(b, s, first, stresses, 1);
          results_job.GetBS806Stresses(b, s, first, 0, q);
          results_job.GetBS806Occasional(b, s, first, 0, 1, q);
          results_job.GetClass1StressCondA(b, s, first, 0, q, pairs.data());
          results_job.GetClass1StressEq9(b, s, first, 0, q);
          for (int type = 0; type < 4; ++type) results_job.GetClass2Stresses(b, s, first, 0, type, q);
          (void)results_job.GetClass23StressRange(b, s, first, true, q);
        }
      }
    }
    char name[16];
    for (int i = 1; i <= results_job.GetAppHCaseCount() && i <= 50; ++i) results_job.GetAppHCaseName(i, name);
    for (int i = 1; i <= results_job.GetAppHLabelCount() && i <= 50; ++i) results_job.GetAppHLabelName(i, name);
  }
  results_job.CloseJob();
  std::remove((fuzzsup::folder() + "/JOB.sv2").c_str());
  return 0;
}
