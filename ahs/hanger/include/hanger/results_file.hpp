// Access of the hanger programs to one statics results file: the vertical support load of a
// point in a case and the range of its vertical deflection over a list of cases, in newtons and
// millimetres as the results library delivers them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "hanger/selection_points.hpp"

namespace results {
class ResultsJob;
}

namespace hanger {

class ResultsFile {
 public:
  virtual ~ResultsFile() = default;
  // True when the results file could be opened and read.
  virtual bool IsOpen() const = 0;
  // The calculation name of the job the results are of (empty when the file does not say).
  virtual std::string CalculationName() const { return {}; }
  // The vertical load that the support at the point carries in the case, positive downwards.
  // False with `why` set when the label, the case or the point's constraint is not in the file.
  virtual bool GetVerticalLoad(const SelectionPoint& p, const std::string& case_name, double& load,
                               std::string& why) = 0;
  // The smallest (never above 0) and largest (never below 0) vertical deflection of the point
  // over the cases. False with `why` set when the label, a case or a pipe at the point is missing.
  virtual bool GetVerticalDeflectionRange(const SelectionPoint& p, const std::vector<std::string>& cases,
                                          double& minimum, double& maximum, std::string& why) = 0;
};

// A statics results file read through the results library; each holds its own open job.
class StaticsResultsFile : public ResultsFile {
 public:
  StaticsResultsFile(const std::string& path, talv::VerticalAxis vertical_axis);
  ~StaticsResultsFile() override;
  StaticsResultsFile(const StaticsResultsFile&) = delete;
  StaticsResultsFile& operator=(const StaticsResultsFile&) = delete;

  bool IsOpen() const override { return open_; }
  std::string CalculationName() const override;
  bool GetVerticalLoad(const SelectionPoint& p, const std::string& case_name, double& load,
                       std::string& why) override;
  bool GetVerticalDeflectionRange(const SelectionPoint& p, const std::vector<std::string>& cases, double& minimum,
                                  double& maximum, std::string& why) override;

 private:
  int label_index(const std::string& label) const;
  int case_index(const std::string& name) const;
  std::unique_ptr<results::ResultsJob> job_;
  std::size_t axis_ = 1;  // the vertical component of a result vector
  bool open_ = false;
  std::vector<std::string> case_names_;
};

}  // namespace hanger
