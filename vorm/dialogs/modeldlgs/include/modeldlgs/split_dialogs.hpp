// Cutting geometry without changing its shape: the bend at the current point into two bends or
// equal sectors ("Split Bend"), the current pipe into pieces ("Split Pipe").
#pragma once
#include <string>

#include "uilib/geometry.hpp"
#include "vormbase/err_dialog.hpp"

namespace modeldlgs {

// The two new bend corners and the tangent point of a split of the bend at P (radius R) between
// the tangent lines towards A and B, at the angle s (radians) counted from A's side: D1 on the
// line A-P, D2 on the line P-B, T where the two new arcs meet.
struct SplitBendPoints {
  uilib::Vector3D d1, d2, t;
};
SplitBendPoints SplitBendGeometry(const uilib::Vector3D& a, const uilib::Vector3D& p, const uilib::Vector3D& b,
                                  double radius, double s);

// The length of one of n equal pieces, cut towards zero: to 3 decimals in "m", 1 in "in", whole
// units otherwise.
double SectionLength(double length, int pieces, const std::string& unit);

class TSplitBendDlg : public vormshell::TErrDialog {
 public:
  enum : int {
    kAngleText = 801, kFromA = 101, kFromB = 102, kAngle = 401, kSectors = 402, kSplitAtAngle = 751,
    kSplitIntoSectors = 752
  };
  explicit TSplitBendDlg(QWidget* parent);
  double BendAngle() const { return angle_; }

 protected:
  bool OnInitDialog() override;
  void OnSplitAtAngle();
  void OnSplitIntoSectors();

 private:
  bool ReadBend();
  void SplitAt(double s, bool first);
  double angle_ = 0.0;  // radians
  int pipe_a_ = -1, pipe_b_ = -1;
};

class TSplitPipeDlg : public vormshell::TErrDialog {
 public:
  enum : int {
    kEnd1Label = 61214, kEnd1 = 801, kEnd2Label = 61215, kEnd2 = 802, kLengthLabel = 1453, kLength = 803,
    kAtMidPoint = 1073, kAtBendEnds = 1072, kEqualSections = 1070, kAtDistance = 1071, kValueLabel = 1551,
    kValue = 401, kReadMore = 1524
  };
  explicit TSplitPipeDlg(QWidget* parent);
  double PipeLength() const { return length_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnEqualSections();
  void OnSplitAtDistance();
  void OnHideValue();

 private:
  bool SplitAtDistance(double d);
  int end1_ = -1, end2_ = -1, pipe_ = -1;
  double length_ = 0.0;
};

}  // namespace modeldlgs
