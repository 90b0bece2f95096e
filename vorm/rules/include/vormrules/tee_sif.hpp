// The stress intensification factors of a tee of the model for the job's design code and
// edition, as short text lines ("SIF = 1.234", or "I/P SIF = " and "O/P SIF = "). Nothing is
// stored; the tee dialog's notes and the centre-line view's tee box show the lines. No widgets.
#pragma once
#include <string>
#include <vector>

#include "vormdoc/document.hpp"

namespace fittingdlgs {

// Wall thickness and mean radius of the run (T, R) and of the branch (t, r), in the job's
// diameter/thickness unit.
struct TeeDimensions {
  double T = 0.0, R = 0.0;
  double t = 0.0, r = 0.0;
};

// The lines of one tee: its type code ("T1" .. "T7" give lines; a code of other than two
// characters none), the design code number, the edition's year (-1 none) and the dimensions.
// A factor that needs a dimension of the tee record that is not given gives no line.
std::vector<std::string> TeeSifLines(const vormdoc::CTee& tee, int design_code, int year, const TeeDimensions& d);

class TeeSifCalculator {
 public:
  // The pending direction is that of a branch pipe about to be added at the point (all zero
  // when every pipe there exists).
  TeeSifCalculator(const vormdoc::TDoc& doc, int point, const vormdoc::CTee& tee, double px = 0.0, double py = 0.0,
                   double pz = 0.0);

  // Appends the tee's lines; true when the list is not empty afterwards. False at once, with
  // nothing appended, when the run and branch or their pipe sizes cannot be found.
  bool Calculate(std::vector<std::string>& lines) const;
  bool GetRunAndBranchDimensions(double& T, double& R, double& t, double& r, int design_code, int year) const;
  // Two pipes at the point and the pending branch: the opposite pair is the run; the branch is
  // the remaining candidate (-1: the pending one).
  bool FindRunWithPendingBranch(int point, int& run1, int& run2, int& branch) const;

 private:
  bool PipeDimensions(int pipe, int design_code, int year, double& wall, double& mean_radius) const;

  const vormdoc::TDoc& doc_;
  int point_;
  const vormdoc::CTee& tee_;
  double pending_[3];
};

}  // namespace fittingdlgs
