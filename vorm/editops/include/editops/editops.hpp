// The editing functions over the editor's one current job document: free functions without a
// document argument that every command, dialog, pane and view calls. Each reads the current
// document anew at every call. What they need of other parts of the editor (the Merge Data
// dialog, the main frame's job test, the window that parents their messages) goes through
// replaceable functions, so that everything here runs without a display.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vormdoc/document.hpp"

class QWidget;

namespace editops {

using vormdoc::TDoc;

// ---------------------------------------------------------------- current document and modes

// Makes `doc` the document that every function here works on (the main frame when it creates a
// document, and the host's document replacement after an undo step).
void SetCurrentDocument(TDoc* doc);
// The current document; nullptr before one is set.
TDoc* CurrentDocument();

// The branch indices an edit applies to: the visual definition's members, else the frozen list,
// else the document's visible branches (empty outside any selection).
std::vector<int> GetActiveBranches();
// True: snapshot the active branches and use the snapshot until released; false: release it.
void FreezeActiveBranches(bool on);
bool IsGroupEditing();
bool IsSelectiveDisplay();
void ClearSubstructureSelection();
std::string GetSubstructureName();
std::string GetAdaptingGroupDescription();
std::string GetSubstructureStatusText();

// Visual definition of a substructure: the group being defined by picking and its position in
// the substructures dialog's list.
struct VisualGroup {
  vormdoc::TGroup record;
  int list_position = -1;
};
bool IsVisualGroupActive();
void SetVisualGroupActive(bool on);
VisualGroup& VisualGroupRecord();

// ---------------------------------------------------------------- current position

int GetCurrentPoint();
int GetCurrentPipe();
int GetCurrentBranch();
std::string GetCurrentLabelName();
// Names of the labels at the branch's start and end point (empty where none).
void GetBranchLabelNames(int branch, std::string& start, std::string& end);
void GetCurrentBranchLabels(std::string& start, std::string& end);
int GetCurrentBranchClass();
vormdoc::CLoadcaseData GetCurrentLoadcaseData();
// The unit text of an input quantity 0..17; "Error" for another index.
std::string GetUnitText(int quantity);

// ---------------------------------------------------------------- job parameters

bool IsStaticsAnalysis();
bool IsDynamicsAnalysis();
bool IsBS806AppendixHAtTees();
bool GetContentsForFittings();
int GetDesignCode();
int GetDesignCodeEdition();
// The edition's year; -1 without a design code or edition, or when the edition text does not
// begin with a year.
int GetDesignCodeYear();
std::string GetModelName();
std::string GetCalculationId();
std::vector<std::string> GetComments();  // always five lines
int GetOutputUnits();
double GetPoissonsRatio();
bool CodeUsesLiner();
int GetDynamicsAnalysisType();
bool HasDynamicCases();
bool AnyClass1Branch();
bool AnyClass2Or3Branch();
std::string GetVerticalAxis();

// The main frame's "a job is open" test; false until the frame installs one.
bool IsJobOpen();
void SetJobOpenQuery(std::function<bool()> query);

// The editor's autosave settings.
struct TAutosaveSettings {
  std::uint8_t enabled = 0;
  std::uint8_t file_type = 0;
  std::uint32_t last_tick = 0;      // milliseconds
  std::uint32_t delay_minutes = 0;
};
TAutosaveSettings GetAutosaveSettings();

// ---------------------------------------------------------------- record access and lists

int AddGroup(const vormdoc::TGroup& g);
int AddAdaptingGroup(const vormdoc::AdaptingGroup& g);
int AddAnchorDisp(const vormdoc::CAnchorDisp& d);
int AddPointForce(const vormdoc::CPointForce& f);
bool GetAnchorDisp(vormdoc::CAnchorDisp& out, int i);
bool GetPointForce(vormdoc::CPointForce& out, int i);
vormdoc::TVormPoint GetPointRecord(int point);
vormdoc::CBranch GetBranchRecord(int branch);
std::string GetNoteText(int note);
std::vector<std::string> GetStaticLoadcaseNames();
std::vector<vormdoc::CLoadcase> GetLoadcases();
std::vector<vormdoc::CMRSCase> GetMrsCases();
std::vector<vormdoc::TSRSCase> GetSrsCases();
std::vector<vormdoc::TSRSComb> GetSrsCombinations();
std::vector<std::string> GetMaterialNames();
bool FindMaterialCode(const std::string& description, std::string& code);
int FindSpecialByName(const std::string& name);
int FindSpecialByDrawingCode(const std::string& code);
libfiles::FittingCatalogue GetJobFittingsOfCode(const std::string& code);
libfiles::FittingCatalogue GetLibraryFittingsOfCode(const std::string& code);
void SortLoadcases();
bool IsBranchNumberUnused(int number);

// ---------------------------------------------------------------- labels

bool LabelNameExists(const std::string& name);
vormdoc::TBranchEndLabel GetLabelByName(const std::string& name);
std::vector<std::string> GetLabelNames();
bool IsNozzleOrAnchorLabel(int label);
// The first free name of the prefix and a number (from 1, or past the support and hanger
// selection point slots for a support label), within the 8 bytes of a label: a long prefix is
// cut to make room for the number.
std::string SuggestLabelName(const std::string& prefix, bool support);
// A free name unchanged; a taken one replaced by a free one of at most 8 characters.
std::string MakeUniqueLabelName(const std::string& name);

// ---------------------------------------------------------------- small operations

void SetCurrentBranch(int branch);
void SetCurrentPipe(int pipe);
// The current point on the current pipe again, so that the derived fields follow.
void RefreshCurrentPosition();
// The window that parents the messages of the editing functions (nullptr: none).
void SetMainWindow(QWidget* window);
QWidget* MainWindow();
// Copies at most `size` bytes of the code compliance block, and never more than the block
// holds, when it holds data of the job's design code and edition; otherwise leaves the buffer.
void GetComplianceBlock(void* buffer, std::size_t size);
void SetComplianceBlock(const void* buffer, std::size_t size);
void ClearAllGroups();
std::vector<std::string> GetLabelsForDataChecks();
void SetPointNote(const std::string& text, int point);

// ---------------------------------------------------------------- setters and registry defaults

void SetStaticsAnalysis(bool on);
void SetDynamicsAnalysis(bool on);
void SetBS806AppendixHAtTees(bool on);
void SetContentsForFittings(bool on);
void SetDesignCodeAndEdition(int code, int edition);
void SetOutputUnits(int choice);
void SetModelName(const std::string& text);
void SetCalculationId(const std::string& text);
void SetComments(const std::vector<std::string>& lines);
void SetPoissonsRatio(double v);
void SetVerticalAxis(const std::string& axis);
void SetAutosaveSettings(const TAutosaveSettings& s);

inline constexpr int kInputUnitCount = 18;
using InputUnitSlots = std::array<libfiles::CText<12>, kInputUnitCount>;
// The registry value name and default of each input quantity.
struct InputUnitDefault {
  const char* value_name;
  const char* default_text;
};
extern const std::array<InputUnitDefault, kInputUnitCount> kInputUnitDefaults;
void SaveInputUnitDefaults(const InputUnitSlots& units);
void LoadInputUnitDefaults(InputUnitSlots& units);

// ---------------------------------------------------------------- new job

void InitialiseNewDocument();

// ---------------------------------------------------------------- bends and reducers

void ApplyBendLibraryChanges(const std::vector<vormdoc::CBend>& bends,
                             const std::map<std::string, std::string>& renames);
std::vector<std::string> GetJobBendNames();
std::vector<std::string> GetBendNamesInUse();
std::vector<int> FindBendUses(const std::string& name);
bool IsJobBend(const std::string& name, vormdoc::CBend& out);
bool IsLibraryBend(const std::string& name, vormdoc::CBend& out);
vormdoc::CBend GetBendDefinition(const std::string& name);
bool GetBendAtCurrentPoint(vormdoc::CBend& out);
std::vector<vormdoc::CBend> GetBendLibrary();
// A 32-bit count, then that many 236-byte bend records; stops at the end of the data with the
// whole records read so far.
std::vector<vormdoc::CBend> ReadBendRecords(std::istream& in);
// Refills the program-wide reducer library from the data folder's "SYSRED.DAT".
void LoadReducerLibrary();
// The same from the given data folder.
void LoadReducerLibrary(const std::filesystem::path& data_folder);

// ---------------------------------------------------------------- combining and merging

// One row of the Merge Data dialog: the item and its value in each set.
struct TMergeItem {
  std::string name;
  std::string value1, value2;
  TMergeItem(std::string n, std::string v1, std::string v2)
      : name(std::move(n)), value1(std::move(v1)), value2(std::move(v2)) {}
  // Numbers as FormatMergeValue writes them (empty when not given).
  TMergeItem(std::string n, double v1, double v2);
};

// What the Merge Data dialog shows.
struct TMergeData {
  std::string caption, prompt;
  std::string heading1, heading2;
  std::string title1, title2;
  std::vector<TMergeItem> items;
};

// The Merge Data dialog: 1 "Set 1", 2 "Set 2", 0 "Cancel". Without an installed chooser every
// request is cancelled.
int ChooseMergeData(const TMergeData& request);
using MergeDataChooser = std::function<int(const TMergeData&)>;
void SetMergeDataChooser(MergeDataChooser chooser);

// Each compares the two branches' (pipes') records, asks which set to keep when they differ, and
// leaves the choice in the caller's copies; false when the user cancelled (nothing added).
bool CombineBranchData(vormdoc::CBranch& b1, vormdoc::CBranch& b2);
bool CombineLoadcaseData(vormdoc::CBranch& b1, vormdoc::CBranch& b2);
bool CombineThermalData(vormdoc::CBranch& b1, vormdoc::CBranch& b2);
// False, after the refusal message, when both branches carry cold pull.
bool CheckColdPullForMerge(int branch1, int branch2);
bool CombinePipeData(vormdoc::TPipe& p1, vormdoc::TPipe& p2);
void SetMergeBranchHeadings(TMergeData& request, const vormdoc::CBranch& b1, const vormdoc::CBranch& b2);
std::string FormatMergeValue(double v);

// ---------------------------------------------------------------- deletion

// Refusal codes of the point and pipe deletions (texts of the message catalogue).
inline constexpr int kOnlyFreeEndPipes = 148;
inline constexpr int kRemoveLabelFirst = 150;
inline constexpr int kSystemEndPoint = 151;
inline constexpr int kFittingEdge = 153;
// An unlabelled point where three or four pipes meet cannot be joined away. The catalogue has
// no text for it (147 speaks of labels), so the refusal carries its own.
inline constexpr int kJunctionPoint = 1147;
inline constexpr const char* kJunctionPointText = "This point can't be deleted as more than two pipes meet there.";

// Joins the two pipes at the point and removes it; false with a refusal code, or with 0 when
// nothing is to be shown (cancelled, or no such point).
bool DeletePoint(int point, int& code);
// Removes a pipe whose start (or else end) is an unlabelled free end; false with 148 otherwise,
// or with the code untouched when the pipe does not exist.
bool DeleteEndPipe(int pipe, int& code);
// Removes every pipe of the branch with what it leaves unconnected, then the branch; records
// the undo step "delete branch".
void DeleteBranch(int branch, bool force);
void RemoveFittingRun(int pipe, int keep_point);
void RemovePointNote(int point);
void PurgeDeletedBranchesFromGroups(std::string& text);

// ---------------------------------------------------------------- branch copy

struct TBranchCopyRequest {
  int source = -1;             // branch index
  std::string target_label;    // the copy attaches at this label's point
  std::string new_label;       // the label at the copy's far end (at most 8 characters)
  bool from_start = true;      // the copy begins at a copy of the source's start label
  int code = 0;                // out: refusal code, 0 when none
  // The tee data of the junction the copy makes (three-way flag, label index, direction of the
  // new pipe); a result of 2 cancels the copy.
  std::function<int(bool, int, const std::array<double, 3>&)> junction;
};
bool CopyBranch(TBranchCopyRequest& request);
int CopyPoint(int point, double dx, double dy, double dz);
int CopyLabelledPoint(vormdoc::TBranchEndLabel& label, double dx, double dy, double dz, int& counter,
                      const std::string& stub);

// ---------------------------------------------------------------- labels and notes

void AddLabelAtCurrentPoint(const std::string& name, bool& cold_pull_removed);
void EditCurrentLabel(const std::string& name);
void SetCurrentLabel(const vormdoc::TBranchEndLabel& label);
struct TNotesIndexEntry {
  int point = -1;
  int branch_number = -1;
  std::string text;   // on one line
  std::string label;  // empty when the point has no label
};
std::vector<TNotesIndexEntry> GetNotesIndex();

// ---------------------------------------------------------------- branch, pipe and loadcase data

// What the Branch Data dialog shows. While group editing: title "Branch Data (Substructure)" and
// the merged data of the active branches with their varying flags (heading and number as given).
// Otherwise the current branch data (record defaults when none), number 1 for a new branch, and
// for an existing branch its number and the heading "Branch from <start> to <end>", for a branch
// still being drawn "New branch starting from <label at the current point>". The material
// description is "Varying" when the material varies, else that of the record's material code
// (empty when not found).
void GetBranchDataForDialog(bool new_branch, int branch, std::string& title, std::string& heading, int& number,
                            vormdoc::CBranchData& data, std::array<bool, 13>& varies,
                            std::string& material_description);
// Stores the record as a new branch data record, makes it current and gives it to the branch
// with the number; with `reverse` the branch is turned and its cold pulls flipped.
void StoreBranchData(int branch, int number, const vormdoc::CBranchData& data, bool reverse);
// Items whose flag is clear take the common record's value; each run of branches sharing a
// record gets one new record. Flags: material, contents density, cladding density, cladding
// thickness, insulation density, insulation thickness, liner density, liner thickness, class,
// ovality, yield stress, tensile strength, allowable stress intensity.
void ApplyBranchDataToActiveBranches(const vormdoc::CBranchData& common, const std::array<bool, 13>& varies);
// Flags: nominal size, schedule, rating, corrosion, tolerance, out of round.
void ApplyPipeDataToActiveBranches(const vormdoc::CPipeData& common, const std::array<bool, 6>& varies);
using LoadcaseFlags = std::array<std::array<bool, 9>, vormdoc::kMaxLoadcases>;
void GetCommonLoadcaseData(vormdoc::CLoadcaseData& common, LoadcaseFlags& flags);
void StoreLoadcaseData(const vormdoc::CLoadcaseData& data);

// ---------------------------------------------------------------- Model Data pane edits

// The data records of the current pipe and branch, as the Model Data pane shows them and its
// edits change them: the pipe's and the branch's own, or, where there is no current pipe or the
// branch is still being drawn, the current state's (the data the next pipe, or the branch under
// construction, takes). Change Data sets only the current state's, so the two may differ.
int CurrentPipeDataIndex(const vormdoc::TDoc& d);
int CurrentBranchDataIndex(const vormdoc::TDoc& d);
// One property of the current branch's branch data (or pipe's pipe data), or of every one in
// scope while group editing, stored as new records; an unknown key or an unreadable value
// changes nothing.
void ApplyBranchDataProperty(const std::string& value, const std::string& key);
void ApplyPipeDataProperty(const std::string& value, const std::string& key);

// ---------------------------------------------------------------- message texts

// The names of a message: the first six, each followed by a line break, then "...and <n> more"
// for the others.
std::string NameListText(const std::vector<std::string>& names);

}  // namespace editops
