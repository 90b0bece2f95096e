#include "hanger/results_file.hpp"

#include <cmath>
#include <limits>

#include "hanger/text.hpp"
#include "results/results.hpp"

namespace hanger {

StaticsResultsFile::StaticsResultsFile(const std::string& path, talv::VerticalAxis vertical_axis)
    : job_(std::make_unique<results::ResultsJob>()), axis_(Component(vertical_axis)) {
  open_ = job_->InitialiseJob(path, false);
  if (!open_) return;
  std::vector<results::ResultCase> cases;
  job_->ReadCaseNames(cases);
  for (const auto& c : cases) case_names_.push_back(c.name);
}

StaticsResultsFile::~StaticsResultsFile() {
  if (open_) job_->CloseJob();
}

std::string StaticsResultsFile::CalculationName() const {
  const results::ResultJobParameters* p = open_ ? job_->GetJobParameters() : nullptr;
  return p ? Trimmed(p->ncalc) : std::string();
}

int StaticsResultsFile::label_index(const std::string& label) const {
  const auto& labels = job_->GetResultModel().labels;
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (Trimmed(labels[i].text) == label) return static_cast<int>(i);
  return -1;
}

int StaticsResultsFile::case_index(const std::string& name) const {
  for (std::size_t i = 0; i < case_names_.size(); ++i)
    if (case_names_[i] == name) return static_cast<int>(i);
  return -1;
}

bool StaticsResultsFile::GetVerticalLoad(const SelectionPoint& p, const std::string& case_name, double& load,
                                         std::string& why) {
  if (!open_) return why = "no results file is open", false;
  const int l = label_index(p.label);
  if (l < 0) return why = "label " + p.label + " is not in the results", false;
  const int c = case_index(case_name);
  if (c < 0) return why = "loadcase " + case_name + " is not in the results", false;
  double r[6];
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double& v : r) v = nan;
  job_->GetConstraintForces(l, c, r);
  const double v = r[axis_];
  if (!std::isfinite(v) || results::IsUndefined(v))
    return why = "label " + p.label + " carries no constraint force in loadcase " + case_name, false;
  load = -v;
  return true;
}

bool StaticsResultsFile::GetVerticalDeflectionRange(const SelectionPoint& p, const std::vector<std::string>& cases,
                                                    double& minimum, double& maximum, std::string& why) {
  minimum = maximum = 0.0;
  if (!open_) return why = "no results file is open", false;
  const results::ResultModel& m = job_->GetResultModel();
  const int l = label_index(p.label);
  if (l < 0) return why = "label " + p.label + " is not in the results", false;
  const int point = m.labels[static_cast<std::size_t>(l)].point;
  // The first pipe at the point and its slot in its branch.
  int branch = -1, slot = -1;
  bool first_end = false;
  for (std::size_t i = 0; i < m.pipes.size() && branch < 0; ++i) {
    const results::ResultPipe& pipe = m.pipes[i];
    if (pipe.point1 != point && pipe.point2 != point) continue;
    if (pipe.branch < 0 || pipe.branch >= static_cast<int>(m.branches.size())) break;
    const auto& slots = m.branches[static_cast<std::size_t>(pipe.branch)].slots;
    for (std::size_t s = 0; s < slots.size(); ++s)
      if (slots[s] == static_cast<int>(i)) slot = static_cast<int>(s);
    if (slot < 0) break;
    branch = pipe.branch;
    first_end = pipe.point1 == point;
  }
  if (branch < 0 || point < 0) return why = "no pipe of the results meets label " + p.label, false;
  for (const std::string& name : cases) {
    const int c = case_index(name);
    if (c < 0) return why = "loadcase " + name + " is not in the results", false;
    double r[6];
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double& v : r) v = nan;
    job_->GetDeflections(branch, slot, first_end, c, r);
    const double v = r[axis_];
    if (!std::isfinite(v) || results::IsUndefined(v))
      return why = "label " + p.label + " has no deflection in loadcase " + name, false;
    if (v < minimum) minimum = v;
    if (v > maximum) maximum = v;
  }
  return true;
}

}  // namespace hanger
