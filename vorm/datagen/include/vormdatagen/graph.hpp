// The output graph on which the input writer works: one label per label slot of the document,
// one branch per branch slot, and per branch a doubly linked chain of projections (straight
// runs) that the passes split, join and mark with bends, tees and markers before the cards are
// written. Built for one writing and thrown away after it.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "vormdatagen/card_stream.hpp"
#include "vormdoc/document.hpp"

namespace vormdatagen {

class TDatagenWriter;
class TDatagenBranch;

using Vec3 = std::array<double, 3>;

// Reports through the writer's message list.
class TDatagenBase {
 public:
  explicit TDatagenBase(TDatagenWriter& w) : writer_(&w) {}
  virtual void Error(const std::string& text);
  void ErrorId(int id);
  virtual void Warning(const std::string& text);
  void WarningId(int id);
  TDatagenWriter& Writer() const { return *writer_; }

 protected:
  ~TDatagenBase() = default;

 private:
  TDatagenWriter* writer_;
};

class TDatagenLabel final : public TDatagenBase {
 public:
  TDatagenLabel(const vormdoc::TBranchEndLabel& label, TDatagenWriter& w);
  // Throws "Too many branches in TDatagenLabel" beyond six.
  void AddBranch(int branch);
  // Throws "Bounds exception in TDatagenLabel" outside 0..count-1.
  int GetBranch(int i) const;
  int BranchCount() const { return count_; }
  const std::string& GetName() const { return name_; }
  int Point() const { return point_; }
  bool junction_bend = false;
  bool tee = false;

 private:
  std::array<int, 6> branches_{};
  int count_ = 0;
  int point_ = -1;
  std::string name_;
};

struct TProjectionItem {
  struct End {
    bool flag = false;
    std::string name;
    double value = kUnset;
  };
  End start, end;
  struct Reducer {
    bool flag = false;
    std::string text;
    std::array<double, 5> values{kUnset, kUnset, kUnset, kUnset, kUnset};
  } reducer;
  struct BendWeld {
    bool flag = false;
    double value = 0.0;
    std::string longitudinal;
    std::string butt;
  } bend_weld;
};

// The warning for a fitting without weight (its length in the job's length unit, or not given;
// whether fittings carry their contents): what the loads miss, where the weight is entered.
std::string NoFittingWeightText(const vormdoc::CFitting& f, double length, const std::string& length_unit,
                                bool contents);

class TDatagenProjection final : public TDatagenBase {
 public:
  // From a pipe of the document.
  TDatagenProjection(TDatagenWriter& w, TDatagenBranch& owner, const vormdoc::TPipe& pipe);
  // From explicit values.
  TDatagenProjection(TDatagenWriter& w, TDatagenBranch& owner, const Vec3& start, const Vec3& end, double mass,
                     double contents, double od, double wall, double corroded, int marker_start, int marker_end,
                     const std::string& bend, double reduced);
  // A full copy, links included.
  TDatagenProjection(const TDatagenProjection& other) = default;
  TDatagenProjection& operator=(const TDatagenProjection&) = delete;
  ~TDatagenProjection() = default;

  void Error(const std::string& text) override;
  void Warning(const std::string& text) override;

  // Orients the chain from this projection on (start point `from`, -1 for none) and fills each
  // projection from the document.
  void OrientChain(int from);
  void ApplyPipeSize();
  void ApplyFitting(int key);
  void ApplyReducer(int reducer);
  void ApplySpecial(int special);
  void ApplyRigid(int rigid);
  void ApplyColdPull(int cold_pull);
  void MatchReducerEnds(const vormdoc::CReducer& r, std::string& start_nominal, std::string& start_schedule,
                        std::string& end_nominal, std::string& end_schedule) const;
  double CorrodedThickness(double t, double c, double m) const;
  void ComputeMassPerLength();
  void SetFittingContents(double length);
  double FittingWeight(const vormdoc::CFitting& f) const;
  double FittingInertia(const vormdoc::CFitting& f) const;

  void SetBend(const vormdoc::CBend& bend);
  void PlaceBends();
  TDatagenProjection* SplitBeforeEnd();
  TDatagenProjection* SplitAtPoint(const Vec3& s);
  TDatagenProjection* SplitAt(const Vec3& s);
  void MoveEnd(const Vec3& e);
  void ThickenBendZone(double x);
  void Thicken(double x);
  void ApplyTee(const vormdoc::CTee& tee);
  bool EndsAtJunctionBend();

  bool HasPart() const { return fitting >= 0 || special >= 0 || rigid >= 0; }
  double Length() const;
  void ComputeVector();
  // The angle to the next projection's direction; 0 when either length is 0.
  static double Angle(const Vec3& a, const Vec3& b);
  static bool IsCorner(double angle);

  Vec3 vec{0, 0, 0};
  std::string code;
  double od = kUnset, wall = kUnset, corroded = kUnset, reduced = kUnset;
  double inertia = kUnset, mass = kUnset, contents = kUnset;
  double bend_radius = kUnset;
  double radius1 = 0.0, radius2 = 0.0, od_radius_unit = 0.0;
  int cold_pull = -1, special = -1, nozzle = -1, fitting = -1, rigid = -1;
  std::string bend_name;
  int marker_start = -1, marker_end = -1;
  Vec3 start{0, 0, 0}, end{0, 0, 0};
  std::array<double, 12> sif;  // slots 1..12 at 0..11
  TProjectionItem item;
  int start_point = -1, end_point = -1, reducer = -1;
  std::string nominal, schedule;
  double tolerance = kUnset, corrosion = kUnset;
  TDatagenProjection* next = nullptr;
  TDatagenProjection* prev = nullptr;
  TDatagenBranch* owner;

 private:
  void LinkAfter(TDatagenProjection* q);
  // A new projection from s to this one's end with its section and end data; this one ends at s.
  TDatagenProjection* SplitOffTail(const Vec3& s);
};

class TDatagenBranch final : public TDatagenBase {
 public:
  TDatagenBranch(const vormdoc::CBranch& branch, TDatagenWriter& w, int index);
  ~TDatagenBranch();
  TDatagenBranch(const TDatagenBranch&) = delete;
  TDatagenBranch& operator=(const TDatagenBranch&) = delete;

  const std::string& GetStartLabelName() const { return start_label_name; }
  const std::string& GetEndLabelName() const { return end_label_name; }
  int GetNumber() const { return number; }
  TDatagenProjection* Last() const;
  int ProjectionCount() const;

  void MergeCollinearRigids();
  void CheckRigidRuns();
  void PlaceBends();
  void ApplySifMarkers();
  void ApplyTees();
  bool ThickenTeeZone(const vormdoc::CTee& tee, bool at_end);
  bool HasNoStraightContinuation(bool at_end) const;
  void MarkAttachedWelds();
  void FindFirstColdPull();
  void RemoveZeroLengthProjection();
  void CheckRigidSandwiches();
  bool IsRestrainedEnd(int label) const;
  bool IsFlexible() const;
  int LabelBranchCount(const std::string& name) const;
  bool IsTeeLabel(const std::string& name) const;
  void AddNozzleProjections();
  void WriteSpecialAndNozzleCards(int sequence);
  void WriteNozzleCards(int entry, int position, int sequence);
  void WriteSpecialCards(int special, int position, int sequence, const TDatagenProjection& p);
  // Unlinks and deletes p.
  void Remove(TDatagenProjection* p);

  double density = kUnset;
  double contents_density = kUnset, cladding_density = kUnset, cladding_thickness = kUnset;
  double insulation_density = kUnset, insulation_thickness = kUnset;
  double lining_density = kUnset, lining_thickness = kUnset;
  std::array<int, 2> asme_ints{0, -1};
  std::array<double, 3> asme_values{kUnset, kUnset, kUnset};
  int index = -1;
  int loadcase_data = -1;
  int thermal_data = -1;
  vormdoc::CMaterial material;
  bool material_found = false;
  int first_cold_pull = -1;
  vormdoc::CColdPull cold_pull_record;
  bool has_cold_pull = false;
  int start_point = -1, end_point = -1;
  int start_label = -1, end_label = -1;
  std::string start_label_name, end_label_name;
  int number = 0;
  std::string material_code;
  TDatagenProjection* head = nullptr;
};

// "TF", "3T", "3F", "B2", "L1", "L2" (blanks around the text ignored).
bool IsItemMarkerCode(const std::string& text);

}  // namespace vormdatagen
