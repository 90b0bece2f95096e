// The editing functions over the editor's one current job document: free functions without a
// document argument that every command, dialog, pane and view calls. Each reads the current
// document anew at every call. What they need of other parts of the editor (the Merge Data
// dialog, the main frame's job test, the window that parents their messages) goes through
// replaceable functions, so that everything here runs without a display.
#pragma once
#include <array>
#include <cstdint>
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
// selection point slots for a support label).
std::string SuggestLabelName(const std::string& prefix, bool support);
// A free name unchanged; a taken one replaced by a free one of at most 8 characters.
std::string MakeUniqueLabelName(const std::string& name);

// ---------------------------------------------------------------- small operations

void SetCurrentBranch(int branch);
void SetCurrentPipe(int pipe);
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

}  // namespace editops
