// The results file (.SV1) with its Appendix H companion (.sv2), through the results library:
// the open with its checks of every count against the file's size, then the model, the case
// names, the first results of every branch and the companion's tables. The input is the .SV1,
// or, when it begins with "SV2:" and a 4-byte length n, n bytes of .SV1 followed by the .sv2.
#include <algorithm>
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
    char name[16];
    for (int i = 1; i <= results_job.GetAppHCaseCount() && i <= 50; ++i) results_job.GetAppHCaseName(i, name);
    for (int i = 1; i <= results_job.GetAppHLabelCount() && i <= 50; ++i) results_job.GetAppHLabelName(i, name);
  }
  results_job.CloseJob();
  std::remove((fuzzsup::folder() + "/JOB.sv2").c_str());
  return 0;
}
