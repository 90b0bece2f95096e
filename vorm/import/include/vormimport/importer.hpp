// The editor's model import: a keyword file (".CNV"), written by one of the import converters or
// by hand, read line by line into a job document. The reader needs no display: every message
// it raises is kept in its message list and, unless switched off, shown through the UI
// services (boxes "Error", "Warning" and "Import failed"). The Import Options dialog is a
// callback, so the finishing steps run headless too.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "textconv/keyword_file.hpp"
#include "vormdoc/b31_1980.hpp"
#include "vormdoc/document.hpp"

class QWidget;

namespace vormimport {

// The settings "VORM\Import" that the finishing steps act on, and the value each has until the
// Import Options dialog stores one: end-point anchors become nozzles ("Nozzles") and unmarked
// junctions tees T3 ("TeeAssign"). The dialog shows these same defaults.
inline constexpr const char* kImportSection = "Import";
inline constexpr int kNozzlesDefault = 1;
inline constexpr int kTeeAssignDefault = 1;

// Job names are the file titles of job files, of at most 31 characters.
inline constexpr std::size_t kMaxJobNameLength = 31;

// The name an imported job takes: the base name of the imported file, or, when a ".INP" or
// ".VWB" of that name (in any letter case) lies in the folder, the base name followed by "_1",
// "_2" ... (cut to 31 characters), the first whose files are not there.
std::string ImportedJobName(const std::string& folder, const std::string& base);

// One box that the import raised: its caption ("Error", "Warning", "Import failed") and text.
struct ImportMessage {
  std::string caption;
  std::string text;
  bool operator==(const ImportMessage&) const = default;
};

// The failure of the conversion step: "File conversion error" when no keyword file is left.
class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The reader's numbered error texts (0 is never shown).
inline constexpr int kReaderMessages = 20;
const std::array<const char*, kReaderMessages>& ReaderMessageTable();

// The 1980 combination table of ASME B31.1 (2,404 bytes).
using TCombination1980 = vormdoc::TB31180Combination;
using TCombinationTable1980 = vormdoc::TB31180Combinations;

// A reducer that a USERFIT "CR" line defines (the 168-byte user fitting record).
struct TUserFitting {
  std::string code, kind, description, name2, name3, name4;
  std::int32_t flag = 1;
  std::int32_t integer = 0;
  double length = vormdoc::UnsetValue, weight = vormdoc::UnsetValue, third = vormdoc::UnsetValue;
};

// One fitting waiting for the next pipe: kind 0 fitting key, 2 special part data index,
// 3 imported bend index, 4 user fitting index.
struct TWaitingFitting {
  int kind = 0;
  vormdoc::TFittingKey key;
  int index = -1;
  bool plus = false;  // special parts: the sense "+"
};

class TCnvImporter {
 public:
  static constexpr int kWaitingFittings = 20;
  static constexpr int kSpectrumPoints = vormdoc::TResponseSpectra::kPoints;
  static constexpr int kSupportLines = vormdoc::kMaxUserSupportLines;
  static constexpr int kRaftLines = 30;

  // Starts an import into the document (not owned). A new job (no spectra yet) gets the empty
  // table that slot 0, the damping function, holds.
  TCnvImporter(vormdoc::TDoc& doc, bool merge);

  // Owner window of the boxes; whether boxes are shown (they are always listed).
  void SetOwner(QWidget* owner) { owner_ = owner; }
  void SetShowBoxes(bool on) { show_boxes_ = on; }
  // The Import Options dialog, given the default bend text and the lost-value lines; none: the
  // step is left out.
  using OptionsDialog = std::function<void(const std::string& default_bend, const std::vector<std::string>& lost)>;
  void SetOptionsDialog(OptionsDialog dialog) { options_dialog_ = std::move(dialog); }
  // The converter's account of the input's values that the keyword file cannot carry (lines of
  // its ".notes" file); the finishing steps name them, branch by branch, in a warning and in
  // the options dialog, in the terms of the windows where each is entered (a contents mass as
  // the density over the imported pipe's bore, a corroded wall against the pipe's wall), and
  // card by card ("|line|what|card" lines). A line of a kind the import does not know is named
  // as it stands. A keyword file's NOTES= count is checked against these lines.
  void SetLostValues(const std::vector<std::string>& notes) { notes_ = notes; }
  // The lines named, once the finishing steps have run.
  const std::vector<std::string>& LostValues() const { return lost_values_; }
  // The model name of the job: the keyword file's base name (sets the modified flag).
  void SetModelName(const std::string& name);

  // The reading loop: every line trimmed of blanks, empty lines skipped, the others dispatched;
  // false at the first line that fails (the lines before it stay) or when the stream breaks
  // before its end. The finishing steps follow only with `finish`.
  bool Read(std::istream& in, bool finish = true);
  // One trimmed, non-empty line; false (after its boxes) when it fails.
  bool ReadLine(const std::string& line);
  // The finishing steps: fitting report, loadcase data compaction, empty point forces at free
  // ends, ambient temperature and loadcase modulus modes (new jobs), the options dialog, then
  // nozzles at free ends and tees at junctions as the settings "VORM\Import" say.
  void Finish();

  const std::vector<ImportMessage>& Messages() const { return messages_; }
  // The vertical axis that a VERTICAL line named ("X", "Y", "Z"; empty when none).
  const std::string& VerticalAxis() const { return vertical_; }
  const std::string& DefaultBendText() const { return default_bend_text_; }
  const std::set<std::string>& InconsistentFittings() const { return inconsistent_; }

  // Field cutting: white space dropped anywhere, a field per comma, the rest after the last
  // comma when not empty; empty fields appended up to `minimum`.
  static std::vector<std::string> SplitFields(std::string_view text, int minimum);
  // Empty: not given; otherwise the number at the start of the field, 0 when there is none.
  static double ReadReal(const std::string& field);
  // Empty: -1; otherwise the integer at the start of the field, 0 when there is none.
  static int ReadInt(const std::string& field);
  // 'Y'/'y' 1, 'N'/'n' 0, anything else -1 (refused).
  static int ReadYesNo(const std::string& field);

 private:
  using Fields = std::vector<std::string>;
  struct Keyword;
  static const std::array<Keyword, cnv::kKeywordCount>& Keywords();

  bool Error(int number);
  bool Error(const std::string& text);
  void Warning(const std::string& text);
  void Show(const std::string& caption, const std::string& text, unsigned style);

  vormdoc::TCurrentState State() const;
  std::string Unit(int quantity) const;
  int LabelAtCurrentPoint() const;
  int LoadcasePosition(const std::string& name) const;

  // Job data
  bool Calc(const std::string& v);
  bool Title(const std::string& v);
  bool DesignCode(const Fields& f);
  bool Statics(const Fields& f);
  bool Dynamics(const Fields& f);
  bool Vertical(const std::string& v);
  bool Output(const std::string& v);
  bool Ambient(const std::string& v);
  bool InputUnit(const Fields& f);
  bool Loadcase(const Fields& f);
  bool LcData(const Fields& f);
  // Geometry
  bool Label(const Fields& f);
  bool StartLabel(const std::string& v);
  bool Proj(const std::string& v);
  bool EndLabel(const std::string& v);
  bool FitProj(const std::string& v);
  bool FitEndLabel(const Fields& f);
  bool PipeData(const Fields& f);
  bool BranchData(const Fields& f);
  bool ColdPull();
  bool ParseProjection(const std::string& v, double& dx, double& dy, double& dz) const;
  // The current coordinates plus the projection are finite numbers.
  bool Reachable(double dx, double dy, double dz) const;
  bool MakeFittingKey(const std::string& code, const std::string& nominal, const std::string& rating,
                      const std::string& name, int& key);
  void EndBranchAt(int label_point, int fitting_key);
  // Fittings
  bool ForBacFit(const Fields& f, bool forward);
  bool SpecForBacFit(const Fields& f, bool forward);
  bool UserFit(const Fields& f);
  bool Special(const Fields& f);
  bool DefBend(const std::string& v);
  bool UserPipe(const Fields& f);
  bool AddWaiting(std::vector<TWaitingFitting>& list, const TWaitingFitting& w);
  void PlaceWaitingFittings(int start_point, int end_point, int pipe);
  void PlaceList(const std::vector<TWaitingFitting>& list, int point, bool backward);
  // Label data
  bool Nozzle(const Fields& f);
  bool Tee(const Fields& f);
  bool Support(const Fields& f);
  bool Notes(const Fields& f);
  bool Constraint(const Fields& f);
  bool EndConstraint();
  bool Hanger(const Fields& f);
  bool PointForce(const Fields& f);
  bool EndPointForce();
  bool AnchorDisp(const Fields& f);
  bool EndAnchorDisp();
  void ResetPendingLoads();
  // Code compliance
  bool DCode(const Fields& f);
  bool DCodeS(const Fields& f);
  bool DCodeO(const Fields& f);
  bool Class1(const Fields& f);
  bool DCode806(const Fields& f, int which);
  // Dynamics
  bool Spectrum(const Fields& f, bool damping);
  bool EndSpectrum(bool damping);
  bool Raft(const std::string& v);
  bool EndRaft();
  bool SrsCase(const Fields& f);
  bool SrsComb(const Fields& f);
  bool MrsCase(const Fields& f);
  // Finishing
  // The role the code compliance data give a loadcase (a loadcase type); a case given two roles
  // takes none.
  void NoteLoadcaseRole(const std::string& name, int type);
  void NoteLoadcaseRoles(const std::string& sustained, const std::string& occasional, const std::string& thermal);
  void TakeLoadcaseTypes();
  std::vector<std::string> DescribeLostValues() const;
  std::string ContentsInDialogTerms(int branch, const std::string& value) const;
  std::string WallInDialogTerms(int branch, const std::string& value) const;
  int BranchBetween(const std::string& start, const std::string& end) const;
  void ReportInconsistentFittings();
  void ClearEmptyPointForces();
  void MakeNozzlesAtFreeEnds();
  void MakeTeesAtJunctions();

  vormdoc::TDoc& doc_;
  bool merge_;
  QWidget* owner_ = nullptr;
  bool show_boxes_ = true;
  OptionsDialog options_dialog_;
  std::vector<std::string> notes_;
  std::vector<std::string> lost_values_;
  // The loadcase type the code compliance data name each case for (1 sustained, 2 non-intensified
  // deadweight, 3 occasional, 4 thermal, 5 hot stress), by name; 0 where they disagree.
  std::vector<std::pair<std::string, int>> row_types_;
  std::vector<ImportMessage> messages_;
  std::istream* in_ = nullptr;  // the stream being read (SPECIAL reads its three lines)
  std::string vertical_;

  vormdoc::TResponseSpectra open_table_;  // count -1: no table open
  std::int32_t open_count_ = -1;          // points read, also beyond the 500 kept
  bool points_dropped_ = false;
  std::vector<vormdoc::TUserSupportLine> support_lines_;
  vormdoc::CPointForce pending_force_;
  vormdoc::CAnchorDisp pending_disp_;
  vormdoc::TSeismicRaft pending_raft_;
  std::vector<vormdoc::CBend> imported_bends_;
  std::vector<TUserFitting> user_fittings_;
  std::set<std::string> inconsistent_;
  std::string default_bend_text_ = "ERROR";
  vormdoc::CColdPull pending_cold_pull_;
  std::vector<TWaitingFitting> forward_, backward_;
  int branch_start_ = -1;
};

// The conversion step of an import: for ".VD3", ".INP" and ".PXF" (any case) the converter
// (vormconv, textconv or pxfconv in `program_folder`) runs with the input's folder as working
// folder and the base name (".VD3"), base + ".inp" or base + ".pxf" as its one argument, and
// the import goes on with "<folder>/<base>.CNV"; an old keyword file of that name is removed
// first, so only what the converter writes can be read. Any other file is the keyword file.
// Throws ImportError "File conversion error" when the converter left no keyword file; a
// converter that cannot be started is named in `messages` first.
std::string PrepareKeywordFile(const std::string& path, const std::string& program_folder,
                               std::vector<ImportMessage>& messages);

// What an import run takes besides the file and the document.
struct ImportRun {
  bool merge = false;
  std::string program_folder;  // empty: the folder of the running program
  QWidget* owner = nullptr;
  bool show_boxes = true;
  TCnvImporter::OptionsDialog options_dialog;
};

// The whole import of one file into the document: conversion, reading, finishing steps. False
// when the conversion failed, the file cannot be read or a line failed; the messages (boxes
// shown) are appended to `messages`. The vertical axis text, when a line named one, goes to
// `vertical`.
bool ImportModelFile(vormdoc::TDoc& doc, const std::string& path, const ImportRun& run,
                     std::vector<ImportMessage>& messages, std::string* vertical = nullptr);

}  // namespace vormimport
