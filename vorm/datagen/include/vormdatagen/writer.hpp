// The writer of a job's analysis input: `<job>.INP` (run kind 0), the hanger selection inputs
// `<job>.HSW` (1) and `<job>.HS2` (2), and for ASME III jobs the supplementary file `<job>.ASM`.
// It holds the run state of one writing: the job data copied from the document, the card
// streams, the once-per-file flags, the output graph and the message list. It has no widgets;
// the data generation dialog drives it and shows its message list.
#pragma once
#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "vormdatagen/card_stream.hpp"
#include "vormdatagen/graph.hpp"
#include "vormdatagen/messages.hpp"
#include "talv/kinds.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/document.hpp"

namespace vormdatagen {

// The notice after the hanger selection points that have no support yet.
inline constexpr const char* kHangerSelectionFirst =
    "Run File > Run hanger selection first: it selects a support at each hanger selection point.";

struct NozzleEntry {
  vormdoc::TNozzle nozzle;
  std::string label;
};

class TDatagenWriter {
 public:
  // Copies the job data that a run needs from the document (LoadJobData).
  explicit TDatagenWriter(const vormdoc::TDoc& doc);
  virtual ~TDatagenWriter();
  TDatagenWriter(const TDatagenWriter&) = delete;
  TDatagenWriter& operator=(const TDatagenWriter&) = delete;

  void LoadJobData();

  // ---- mode and run state set by the caller
  int run_kind = 0;               // 0 .INP, 1 .HSW, 2 .HS2
  bool hanger_mode = false;
  bool full_analysis = true;      // disabled loadcases take part
  bool keep_supplementary = false;
  // Hanger selection points that the last analysis input left without a support.
  int unselected_hanger_points = 0;
  // The job path without extension; files are `<job_path>.<ext>`. Taken from the model name.
  std::string job_path;
  // The editor's "Enter or modify design code specific data" command, run once when the code
  // data are not confirmed; without one the run reports error 3020.
  std::function<void()> code_data_command;
  // Whether some branch in use is of ASME III class 1, and of class 2 or 3; by default the
  // editing facade's answers on its current document.
  std::function<bool()> any_class1_branch;
  std::function<bool()> any_class2or3_branch;

  MessageList& Messages() { return messages_; }
  const MessageList& Messages() const { return messages_; }
  void AddMessage(const std::string& text, int kind) { messages_.Add(text, kind); }
  void AddMessageId(int id, int kind) { messages_.AddId(id, kind); }

  // Writes `<job>.<ext>` (and `<job>.ASM` for ASME III). Texts thrown by the graph close both
  // files, add an error line and end the writing.
  void WriteInputFile(const std::string& ext);

  // ---- sections (public for the tests)
  bool WriteHeaderCards();
  bool WriteDynamicsOptionCard();
  bool WriteUnitsAndWeightCards();
  bool HasOneWayDefinableSupport() const;
  bool IsLoadcaseIncluded(int i) const;
  bool BuildAndCheckGraph();
  bool WriteGeometry();
  void ReportUnrestrainedEnds();
  void WriteCodeComplianceCards();

  // ---- job data and helpers that the graph uses
  const vormdoc::TDoc& Doc() const { return doc_; }
  const std::string& UnitText(int quantity) const { return units_[static_cast<std::size_t>(quantity)]; }
  // The editor's number of the job's design code (for the document's and the library's calls)
  // and its type, which the writer's decisions compare.
  int DesignCode() const { return analysis_.design_code; }
  talv::CodeType Code() const { return vormdoc::CodeTypeOf(analysis_.design_code); }
  int EditionYear() const;
  bool Dynamics() const { return analysis_.dynamics != 0; }
  bool ContentsForFittings() const { return analysis_.contents_for_fittings != 0; }
  const vormdoc::TDynamicsParams& DynamicsParams() const { return dynamics_; }
  CInpFile* Input() { return inp_.get(); }
  CInpFile* Supplementary() { return asm_.get(); }
  int AddNozzleEntry(const vormdoc::TNozzle& n, const std::string& label);
  const std::vector<NozzleEntry>& NozzleList() const { return nozzles_; }
  bool& SpecialUnitsWritten() { return units2_written_; }
  // The document's label at a point (first in slot order), -1 when none; through an index.
  int FindDocLabelAtPoint(int point) const;
  // The document's first label of that name, -1 when none.
  int FindDocLabel(const std::string& name) const;
  // The branch's pipes in chain order from its start point (at most `max`); false when not
  // every pipe of the branch was chained.
  bool GetBranchPipes(int branch, std::vector<int>& pipes, int max) const;
  // Fixed-point text of a length: 4 decimals when the projection length unit is "m", else 1.
  std::string FormatLength(double v) const;

  // Output graph access.
  TDatagenLabel* OutputLabel(int i) const;
  TDatagenBranch* OutputBranch(int i) const;
  int OutputLabelCount() const { return static_cast<int>(labels_.size()); }
  int OutputBranchCount() const { return static_cast<int>(branches_.size()); }
  const std::vector<int>& OutputOrder() const { return order_; }
  int FindLabelByName(const std::string& name) const;
  int FindLabelIndexAtPoint(int point) const;
  // The projections at a two-branch label: the first and the second attached branch's end
  // projection, each with its leaving flag; false ("Corrupted datagen tables") when a branch
  // has neither end there.
  bool GetJunctionProjections(int label, TDatagenProjection*& p1, bool& leaving1, TDatagenProjection*& p2,
                              bool& leaving2, std::string* bend_name = nullptr);

  // Material values (Part of the geometry section, used by the ASME III cards too).
  double MaterialModulus(const TDatagenBranch& b, double t, int kind);
  // The expansion from the ambient to t; not given (kUnset) when either lies outside the
  // material's table, which is then an error.
  double ThermalExpansion(const TDatagenBranch& b, double ambient, double t);
  // A failed look-up in a material table: the text followed by the branch, the material, the
  // temperature asked (t, in the job's unit) and the range the table holds.
  std::string InterpolationText(const std::string& text, const TDatagenBranch& b, double t, const float* temps,
                                std::size_t n) const;
  void ReportExpansionFailure(const TDatagenBranch& b, double t, int kind);
  double PressureInBar(double x) const;
  double MaxDiameterRatio(const TDatagenBranch& b) const;
  // The coefficient of the material's expansion table at t (material unit); false outside it.
  static bool InterpolateExpansion(const vormdoc::CMaterial& m, double t, double& value);
  static bool InterpolateModulus(const vormdoc::CMaterial& m, double t, int kind, double& value);

 protected:
  // The byte sink of a card file; a test replaces it to make writes fail.
  virtual std::unique_ptr<std::streambuf> OpenTarget(const std::string& path);

 private:
  // A card file is written under a new name beside `path` and takes its place only when it was
  // written whole and the writing reported no error: otherwise the old file stays.
  struct CardFile {
    std::string path;
    std::string temp;
    std::unique_ptr<std::streambuf> target;
  };
  bool OpenCardFile(const std::string& path, CardFile& file, std::unique_ptr<CInpFile>& stream);
  void CloseCardFile(CardFile& file, std::unique_ptr<CInpFile>& stream, bool closing_line);
  void CloseInputFile();
  void CloseSupplementaryFile();
  void DeleteGraph();
  void SetStreamFlags(CInpFile& s) const;

  bool CreateGraph();
  void SortBranchesByNumber();
  bool AttachBranchesToLabels();
  bool CheckConnectivity();
  void MarkReachableBranches(int label, std::vector<char>& marked);
  void PlaceJunctionBends();
  void PlaceJunctionBend(TDatagenLabel& label, TDatagenProjection* p1, bool leaving1, TDatagenProjection* p2,
                         bool leaving2, const vormdoc::CBend& bend);
  void CheckJunctions();
  void CheckRigidBranches();
  void WriteDummyStartBranch();

  void WriteProjectionCards(TDatagenBranch& b);
  void WriteProjectionUnitsCard();
  void WriteProjectionCard(const TDatagenProjection& p);
  void WriteLoadcaseCards(TDatagenBranch& b);
  void WriteLoadcaseCard(int k, const std::string& name, const std::array<double, 14>& v);

  bool WriteAsmFile();
  void WriteAsmBranchCards(TDatagenBranch& b, int position);
  void WriteAsmProjectionCards(TDatagenBranch& b);
  void WriteAsmThermalCards(TDatagenBranch& b);
  void WriteDesignCard(int n, int pipe_class, const std::array<double, 3>& values, double e);
  void WriteThermalCard(int k, const std::string& name, std::array<double, 5> v);

  bool IsSuppressedLoadcaseName(const std::string& name) const;
  void ReportSuppressedCodeItems();
  void WriteB311980Cards();
  void WriteB31Cards();
  void WriteAsmeCards();
  void WriteBS806Cards();
  void WriteEN13480Cards();

  const vormdoc::TDoc& doc_;
  MessageList messages_;

  // Job data copied when the writer is made.
  std::array<std::string, vormdoc::kInputQuantities> units_;
  vormdoc::TAnalysisParams analysis_;
  vormdoc::TDynamicsParams dynamics_;
  std::vector<vormdoc::CLoadcase> loadcases_;  // in slot order, packed
  std::vector<int> loadcase_slots_;             // slot of each packed entry
  std::array<int, 100> loadcase_order_{};
  int loadcase_count_ = 0;                      // slots of the document
  int errors_at_start_ = 0;                     // errors listed before this input was written
  vormdoc::THangerDesign hanger_;
  talv::VerticalAxis vertical_ = talv::VerticalAxis::Y;

  // Run state.
  CardFile inp_file_, asm_file_;
  std::unique_ptr<CInpFile> inp_, asm_;
  bool units2_written_ = false, units4_written_ = false, units5_written_ = false;
  bool unitsD_written_ = false, unitsF_written_ = false;
  bool pressure_effect_ = false;
  double reduced_thickness_memory_ = 999999999.0;
  bool suppressed_items_ = false;
  std::vector<NozzleEntry> nozzles_;
  std::vector<std::unique_ptr<TDatagenLabel>> labels_;
  std::vector<std::unique_ptr<TDatagenBranch>> branches_;
  std::vector<int> order_;
  std::string start_label_name_;
  bool dummy_start_label_mode_ = false;
  std::unordered_map<int, int> doc_label_at_point_;
  std::unordered_map<std::string, int> doc_label_by_name_;
  std::unordered_map<std::string, int> output_label_by_name_;
  std::unordered_map<int, int> output_label_at_point_;
  std::vector<std::vector<int>> pipes_of_branch_;
  bool indexes_built_ = false;
  void BuildIndexes();

  // ==== Sections 7, 8 and 9 (loads.cpp, supports.cpp) and the dynamics sections (dynamics.cpp)
 public:
  bool WriteAnchorDisplacementSection();
  bool WritePointForceSection();
  bool WriteSupportSection();
  void WriteDynamicsSections();
  // The spectrum numbers that the dynamics cards use, ascending; the run empties it.
  std::set<int>& UsedSpectra() { return used_spectra_; }
  // Packed loadcase indices in the job's loadcase order.
  std::vector<int> LoadcasesInOrder() const;
  std::string LoadcaseName(int i) const;
  int LoadcaseType(int i) const;
  int HangerRole(int i) const;
  // The vertical axis of the job (talv::vertical_from_letter of the document's letter), and its
  // place 0, 1 or 2 among the X, Y, Z components of a record.
  talv::VerticalAxis Vertical() const { return vertical_; }
  int VerticalIndex() const { return talv::index1(vertical_) - 1; }
  // The loadcases in use as the run copied them (slot order, packed), the number of slots of
  // the job, and the vertical axis's letter as the cards write it.
  const std::vector<vormdoc::CLoadcase>& LoadcaseTable() const { return loadcases_; }
  int LoadcaseSlots() const { return loadcase_count_; }
  std::string VerticalAxisText() const { return std::string(1, talv::letter(vertical_)); }
  // The job's output units as the header card names them: "KGM", "NM" or "LBFT" ("NM" when the
  // job holds none of the three).
  std::string OutputUnitsCode() const;
  const vormdoc::TAnalysisParams& AnalysisParams() const { return analysis_; }
  const vormdoc::THangerDesign& HangerRoles() const { return hanger_; }
  void SetHangerRoles(const vormdoc::THangerDesign& h) { hanger_ = h; }

 private:
  bool IsForceType(int i);
  void WriteConstraintUnitsCard();
  void ReportSupportFailure(const std::string& label);
  bool WriteSupportCards(const vormdoc::TBranchEndLabel& l);
  void WriteVerticalSupportCard(const std::string& name);
  bool SupportDirection(const vormdoc::TBranchEndLabel& l, bool guide, std::array<double, 3>& d);
  void WriteDirectionCard(const vormdoc::TBranchEndLabel& l, bool guide);
  void WriteGuideCard(const vormdoc::TBranchEndLabel& l);
  void WriteLineStopCard(const vormdoc::TBranchEndLabel& l);
  void WriteAnchorCards(const vormdoc::TBranchEndLabel& l);
  void WriteLoadcaseAnchorCards(const vormdoc::TBranchEndLabel& l);
  void WriteSpringCards(const vormdoc::TBranchEndLabel& l, const vormdoc::CSupport& sup, double share);
  bool WriteDefinableSupportCards(const vormdoc::TBranchEndLabel& l, int index);
  void WriteAnchorDisplacement(const std::string& label, int index);
  void WriteLoadValueCards(bool displacements, vormdoc::TLoadcaseVectors& rec, const std::string& label);
  bool WriteSrsCaseCards();
  void WriteUserSpectrumCards();
  void WriteSrsCombinationCards();
  bool WriteSeismicRaftCards();
  bool WriteMrsCaseCards();
  void WriteMrsSpectrumCards();
  bool WriteTimeHistoryLoadCards();
  void WriteForcingFunctionCards();
  void WriteDampingFunctionCards();
  bool FindSpectrum(int number, vormdoc::TResponseSpectra& out) const;
  std::set<int> UsedTrigNumbers() const;

  bool constraint_header_ = false;
  std::set<int> used_spectra_;
};

}  // namespace vormdatagen
