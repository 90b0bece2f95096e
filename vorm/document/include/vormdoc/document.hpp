// The model document: the whole job in memory, one self-contained value. It holds one record
// container per record type, the job's own copies of library data, lists and maps, and the fixed
// blocks that the job file stores whole, and the job's camera. Copying it copies everything but
// the camera, which copies share (undo takes snapshots, and undoing an edit leaves the view as it
// is).
#pragma once
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "libfiles/bend.hpp"
#include "libfiles/editor_libraries.hpp"
#include "libfiles/fitting.hpp"
#include "libfiles/material.hpp"
#include "libfiles/old_bend.hpp"
#include "libfiles/pipe.hpp"
#include "uilib/filename.hpp"
#include "uilib/geometry.hpp"
#include "uilib/camera.hpp"
#include "vormdoc/blocks.hpp"
#include "vormdoc/ccarr.hpp"
#include "vormdoc/doc_queries.hpp"
#include "vormdoc/fitting_records.hpp"
#include "vormdoc/geometry_records.hpp"
#include "vormdoc/load_records.hpp"
#include "vormdoc/pipe_sizes.hpp"

namespace vormdoc {

struct TVesselGeometry;
struct NozzleMessage;

using libfiles::CBend;
using libfiles::CFitting;
using libfiles::CMaterial;
using libfiles::CPipeSize;
using libfiles::TNominalSize;

// The program-wide component libraries (materials, pipe sizes, the fitting catalogue, the
// reducer library): filled from the data folder each time a document is constructed, shared by
// all documents, never part of one. The bends of the library live in each document.
libfiles::ComponentLibraries& ProgramLibraries();

// |a - b| / max(1e-16, |a|, |b|) < 1e-6.
bool RelativeEqual(double a, double b);
// Two materials agree field by field (reals relatively).
bool MaterialsEqual(const CMaterial& a, const CMaterial& b);
// Two bend definitions have the same radius and the values the design code uses (BS 7159: the
// thickening factor and laminate type; ASME III: out-of-roundness and weld codes).
bool BendValuesEqual(const CBend& a, const CBend& b, int design_code);
// Two bend definitions are the same: type, radius and code values, mitre cuts, user factors.
bool BendsEqual(const CBend& a, const CBend& b, int design_code);

class TDoc {
 public:
  // The document's failure; the text is the message the editor shows.
  class CDocException : public std::exception {
   public:
    explicit CDocException(std::string text) : text_(std::move(text)) {}
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& Text() const { return text_; }

   private:
    std::string text_;
  };

  // A new, empty job with its defaults; the component libraries are loaded from the data folder
  // (plat::GetDataFolder), the user's own library files from the user data folder
  // (plat::GetUserDataFolder) or, where it holds none, from beside the system files. Throws
  // CDocException "Error: Unable to load libraries from <folder>" when one cannot be loaded.
  TDoc();
  // The same with the system files read from the given folder.
  explicit TDoc(const std::filesystem::path& data_folder);
  // The folders the libraries were read from; the user library files are written in the user one.
  const libfiles::LibraryFolders& GetLibraryFolders() const { return library_folders_; }
  TDoc(const TDoc&) = default;
  TDoc& operator=(const TDoc&) = default;
  ~TDoc() = default;

  // ---- flags
  bool IsModified() const { return modified_ != 0; }
  void SetModified(bool on = true) { modified_ = on ? 1 : 0; }
  bool IsPositionChanged() const { return position_changed_ != 0; }
  void SetPositionChanged(bool on = true) { position_changed_ = on ? 1 : 0; }
  std::uint8_t ReservedByte() const { return reserved_byte_; }
  int CurrentGroup() const { return current_group_; }
  void SetCurrentGroup(int g) { current_group_ = g; }
  int CurrentSubstructure() const { return current_substructure_; }
  void SetCurrentSubstructure(int s) { current_substructure_ = s; }
  bool WholeModel() const { return whole_model_ != 0; }
  void SetWholeModel(bool on) { whole_model_ = on ? 1 : 0; }
  bool VisiblePartOnly() const { return visible_part_only_ != 0; }
  void SetVisiblePartOnly(bool on) { visible_part_only_ = on ? 1 : 0; }

  // ---- points, pipes, branches, labels (index first; a missing or removed slot is false)
  bool GetPoint(int i, TVormPoint& out) const { return points_.Get(i, out); }
  // Stores the point, takes it into the camera's model extent and sets the modified flag.
  bool SetPoint(int i, const TVormPoint& p);
  void RemovePoint(int i);
  int GetPointCount() const { return points_.Count(); }

  bool GetPipe(int i, TPipe& out) const { return pipes_.Get(i, out); }
  bool SetPipe(int i, const TPipe& p);  // a plain store: the points' pipe slots stay
  int GetPipeCount() const { return pipes_.Count(); }
  // The pipe's branch, -1 when the pipe is not in use.
  int GetBranchOfPipe(int pipe) const;
  // The pipe's branch and, when that branch is in use, its start and end point.
  int GetPipeBranchEnds(int pipe, int& start, int& end) const;

  bool GetBranch(int i, CBranch& out) const { return branches_.Get(i, out); }
  bool SetBranch(int i, const CBranch& b);
  void RemoveBranch(int i);
  int GetBranchCount() const { return branches_.Count(); }

  bool GetBranchData(int i, CBranchData& out) const { return branch_data_.Get(i, out); }
  bool GetPipeData(int i, CPipeData& out) const { return pipe_data_.Get(i, out); }
  bool GetFittingKey(int i, TFittingKey& out) const { return fitting_keys_.Get(i, out); }
  bool GetReducer(int i, CReducer& out) const { return reducers_.Get(i, out); }
  void RemoveReducer(int i);

  // ---- loadcases
  bool GetLoadcase(int i, CLoadcase& out) const { return loadcases_.Get(i, out); }
  bool SetLoadcase(int i, const CLoadcase& lc);
  int GetLoadcaseCount() const { return loadcases_.Count(); }
  // Slot indices in order-key order (bubble sort; equal keys keep slot order; unused slots,
  // key 9999, keep what the caller put in their entries). `order` has room for 100 entries;
  // at most 100 slots take part.
  void GetLoadcaseOrder(int* order) const;
  // The names / copies of the loadcases in use, in slot order; the number of entries.
  int GetLoadcaseNames(std::vector<std::string>& names) const;
  int GetLoadcases(std::vector<CLoadcase>& list) const;
  // Keeps every loadcase in its slot (indexed tables stay valid); marks the job modified.
  void SortLoadcases();

  // Copies the record, item 1 (modulus temperature) derived from the loadcase's modulus mode:
  // mode 0 gives "not given", mode 1 the expansion temperature, mode 2 the stored value.
  bool GetLoadcaseData(int i, CLoadcaseData& out) const;
  bool SetLoadcaseData(int i, const CLoadcaseData& d);

  // ---- materials, user-definable supports
  bool GetMaterial(int i, CMaterial& out) const { return materials_.Get(i, out); }
  int AddMaterial(const CMaterial& m);
  void RemoveMaterial(int i);
  int GetMaterialCount() const { return materials_.Count(); }

  // Assembles item i and its lines; false when the item or one of its lines is not in use (the
  // lines read so far stay).
  bool GetUserSupport(int i, TUserSupport& out) const;
  // Removes the item's old lines, appends the new ones (at most 500) and stores the item.
  bool SetUserSupport(int i, const TUserSupport& s);
  int GetUserSupportCount() const { return user_support_items_.Count(); }

  // ---- plain appends with the modified flag
  int AddTee(const CTee& t);
  int AddNozzle(const TNozzle& n);
  int AddResponseSpectra(const TResponseSpectra& r);
  int AddSupport(const CSupport& s);
  int AddSpecialData(const CSpecialData& s);

  // ---- the editing layer's appends (modified flag set, appended in use, the new index) and gets
  // (a copy when the slot is within the container and in use; otherwise false, `out` unchanged)
  int AddAnchorDisp(const CAnchorDisp& r);
  int AddColdPull(const CColdPull& r);
  int AddPointForce(const CPointForce& r);
  int AddLabel(const TBranchEndLabel& r);
  int AddNote(const CNote& r);
  int AddThermalData(const CThermalData& r);
  int AddSelectionPoint(const TSelectionPoint& r);
  int AddSIFMarker(const CSIFMarker& r);
  int AddSpecial(const TSpecial& r);  // no check for a definition of the same name
  int AddLoadcaseData(const CLoadcaseData& r);
  bool GetAnchorDisp(int i, CAnchorDisp& out) const { return anchor_disps_.Get(i, out); }
  bool GetColdPull(int i, CColdPull& out) const { return cold_pulls_.Get(i, out); }
  bool GetPointForce(int i, CPointForce& out) const { return point_forces_.Get(i, out); }
  bool GetSupport(int i, CSupport& out) const { return supports_.Get(i, out); }
  bool GetTee(int i, CTee& out) const { return tees_.Get(i, out); }
  bool GetLabel(int i, TBranchEndLabel& out) const { return labels_.Get(i, out); }
  bool GetNozzle(int i, TNozzle& out) const { return nozzles_.Get(i, out); }
  bool GetSpecial(int i, TSpecial& out) const { return specials_.Get(i, out); }
  bool GetSIFMarker(int i, CSIFMarker& out) const { return sif_markers_.Get(i, out); }
  bool GetSelectionPoint(int i, TSelectionPoint& out) const { return selection_points_.Get(i, out); }

  // ---- containers that are emptied whole
  void ClearSpectrumCases();            // sets the modified flag
  void ClearSpectrumCombinations();     // sets the modified flag
  void ClearTimeHistoryDefinitions();   // sets the modified flag
  void ClearSubstructures();            // leaves the modified flag

  // ---- groups, rafts, forcing functions (deleted entries keep their place)
  bool GetGroup(int i, TGroup& out) const;
  int AddGroup(const TGroup& g);
  int FindGroup(const std::string& name) const;  // first group in use of that name; -1
  int GetGroupCount() const { return static_cast<int>(groups_.size()); }
  void ClearGroups();  // leaves the modified flag

  bool GetRaft(int i, TSeismicRaft& out) const;
  void SetRaft(int i, const TSeismicRaft& r);
  int AddRaft(const TSeismicRaft& r);
  void DeleteRaft(int i);
  int GetRaftCount() const { return static_cast<int>(rafts_.size()); }

  bool GetForcingFunction(int i, TForcingFunction& out) const;
  void SetForcingFunction(int i, const TForcingFunction& f);
  int AddForcingFunction(const TForcingFunction& f);
  void DeleteForcingFunction(int i);
  int GetForcingFunctionCount() const { return static_cast<int>(forcing_functions_.size()); }

  // ---- bends (keyed by name)
  // A non-empty name finds the first job bend of that name; an empty name the first job bend.
  bool FindJobBend(const std::string& name, CBend& out) const;
  bool FindLibraryBend(const std::string& name, CBend& out) const;
  bool FindBend(const std::string& name, CBend& out) const;  // job first, then library
  void SetJobBend(const CBend& b);  // replaces the first of that name or appends
  const std::vector<CBend>& GetJobBends() const { return job_bends_; }
  int GetJobBendCount() const { return static_cast<int>(job_bends_.size()); }
  void KeepFirstJobBend();
  const std::vector<CBend>& GetLibraryBends() const { return library_bends_; }

  // ---- program-wide libraries reached through the document
  void AddLibraryReducer(const libfiles::ReducerLibraryEntry& e);
  const libfiles::ReducerLibrary& GetReducerLibrary() const;
  void AddLibraryMaterial(const CMaterial& m);  // an existing code keeps its entry

  // ---- colour coding
  std::map<double, std::int32_t> GetColourCoding() const { return colour_coding_; }
  void SetColourCoding(const std::map<double, std::int32_t>& m) { colour_coding_ = m; }

  // ---- groups, substructures, earthquake cases and forcing functions found by name or number
  // (list or slot order, exact texts, the first match; -1 when none)
  // Every group in use that holds branch a gets b appended (b is the new part of a split a).
  void AddBranchToGroupsOf(int a, int b);
  int FindSubstructure(const std::string& name) const;
  int FindMrsCase(int number) const;
  int FindForcingFunction(int number) const;        // its position
  int FindForcingFunctionNumber(const std::string& description) const;
  // Raft and spectrum numbers in the dynamics cases follow a renumbering; true when a reference
  // changed. Rafts only for analysis type 2; spectra for types 1 and 2.
  bool RenumberRaftInMrsCases(int old_number, int new_number);
  bool RenumberSpectrum(int old_number, int new_number);
  // The smallest number from 1 that no forcing function in use carries.
  int NextFreeForcingFunctionNumber() const;

  // ---- label, group and library housekeeping
  void RemoveAllSelectionPoints();
  void ResetLabelTextPositions();
  // Drops members that are no branches in use; a group left empty is deleted (false). False also
  // for an index out of range or a deleted group. `changed` tells whether members were dropped.
  bool PurgeGroupMembers(int group, bool& changed);
  // The name, a blank and the smallest n from 1 that no group in use is named.
  std::string MakeUniqueGroupName(const std::string& name) const;
  // The reducer library is a set in nominal-size order of end 1, then end 2, always sorted.
  void SortReducerLibrary() {}

  // ---- common data of the visible branches and colour-coding values
  // The first readable branch data of the visible branches; varies[0..12] set where a later one
  // differs (material, seven densities and thicknesses, class, ovality, three stresses). The
  // material is looked up when it does not vary.
  void GetCommonBranchData(CBranchData& data, CMaterial& material, std::uint8_t* varies) const;
  // Every readable pipe data of the first 100 pipes of each visible branch; varies[0..5] set where
  // one differs from the first (nominal, schedule, rating, corrosion, tolerance, out of round).
  void GetCommonPipeData(std::vector<CPipeData>& out, std::uint8_t* varies) const;
  // Appends the distinct values of the varying-data item over the model, in order of first
  // appearance, with their legend texts; the column picks the loadcase of items 0 to 6.
  void CollectItemValues(std::vector<TItemValue>& out, int item, int loadcase_column) const;
  // The value (or text, for text items) of item 0 to 23 at the pipe, as CollectItemValues collects
  // it; false when the pipe or its branch is not in use.
  bool GetPipeItemValue(int pipe, int item, int loadcase_column, double& value, std::string& text) const;

  // ---- nozzle flexibility: the calculation of the vessel's method and shape runs once (defined
  // in nozzleflex, which links the calculations)
  void ComputeNozzleFlexibility(const TVesselGeometry& vessel, double d, double t,
                                std::vector<NozzleMessage>& messages, double& axial, double& circumferential,
                                double& longitudinal) const;

  // ---- the job's camera: orientation with the model's vertical axis, model extent, viewport.
  // A new document's is reset at the view window's size; reading a job file fills it. The editor
  // hands the current document's camera to the views. The camera is the job's view, not its data:
  // a const document's view still moves (FitViewToModel).
  uilib::Camera& GetCamera() const { return *camera_; }
  // The model's vertical axis ("X", "Y" or "Z"; a new job's is "Y"), the camera's.
  const std::string& GetVerticalAxis() const { return camera_->orientation.GetVerticalAxisText(); }
  void SetVerticalAxis(const std::string& axis) { camera_->orientation.SetVerticalAxis(axis); }
  // Resets the model extent to the bounding box of the points in use (centre the box centre,
  // size 1.4 times its largest span); no point leaves it without a centre.
  void FitModelExtent() const;
  // Fits the extent, then centres and zooms the viewport so the ends of the pipes and the label
  // points (of the visible part only, when it alone is shown) fill 1/1.2 of the window
  // (uilib::ViewFit: whatever the zoom and pan before).
  void FitViewToModel() const;
  void WorldToScreen(int& x, int& y, double mx, double my, double mz) const;
  // Fixed point: 4 decimals in a job whose length unit is "m", else 1.
  std::string FormatLength(double length) const;

  // ---- branch renumbering
  // Numbers the branches 1, 2, ... along a depth-first walk from the label, turning each to run
  // away from where the walk entered it; false (numbers unchanged) when a branch in use was not
  // reached.
  bool RenumberBranches(int start_label);
  // The walk from one label; numbers and visited have one entry per branch slot.
  void NumberBranchesFromLabel(int label, std::vector<int>& numbers, std::vector<std::uint8_t>& visited,
                               int& counter);
  // Flips the reversed flag of the cold pulls at the branch's interior points.
  void ReverseBranchColdPulls(int branch);

  // ---- loadcase copy
  // Appends a copy of the loadcase at the position of the in-use list under the new name and
  // fills every per-loadcase table for it from the source. False when either is not found after
  // the list was replaced. A position outside the list throws std::out_of_range before anything
  // changes. Lines dropped at a definable support's 500-line limit are named in *report.
  bool CopyLoadcase(unsigned position, const std::string& name, LoadcaseCopyReport* report = nullptr);
  // Kinds 1, 2, 5 and 6 carry point loads.
  bool IsForceLoadcase(unsigned position) const;

  // ---- fixed blocks
  bool GetCurrentState(TCurrentState& out) const {
    out = current_state_;
    return true;
  }
  void SetCurrentState(const TCurrentState& s);
  const TAnalysisParams& GetAnalysisParams() const { return analysis_; }
  void SetAnalysisParams(const TAnalysisParams& a);
  void GetDynamicsParams(TDynamicsParams& out) const { out = dynamics_; }
  void SetDynamicsParams(const TDynamicsParams& d);
  // The block's defined flag; when set, the 100 roles are copied into `out` (nothing else of it).
  std::int32_t GetHangerLoadcases(THangerDesign& out) const;
  void SetHangerLoadcaseRoles(const THangerDesign& h);
  // Copies the block; its first byte (the stored flag).
  std::uint8_t GetFrictionParams(TFrictionParams& out) const;
  void SetFrictionParams(const TFrictionParams& p);
  std::string GetModelNotes() const { return model_notes_; }
  void SetModelNotes(const std::string& text);  // an unchanged text leaves the modified flag
  const TTimeHistoryImport& GetTimeHistoryImport() const { return time_history_import_; }
  void SetTimeHistoryImport(const TTimeHistoryImport& t);

  // ---- design code and its data block
  int GetDesignCode() const { return design_code_; }
  int GetEdition() const { return edition_; }
  // Whether the job's code shares the code data layout of the asked code (and edition slot).
  bool UsesDesignCode(int code, int edition) const;
  // Copies `size` bytes of the block into `data` when the job's code uses the asked code's
  // layout, otherwise zero bytes; at most the block's size is copied, the rest zero-filled.
  void GetCodeData(int code, int edition, void* data, std::size_t size) const;
  // Stores code and edition and copies at most the block's size from `data` into its start;
  // with `confirm` the code data count as confirmed.
  void SetCodeData(int code, int edition, const void* data, std::size_t size, bool confirm);
  bool IsCodeDataConfirmed() const { return code_data_pending_ == 0; }
  const CodeDataBlock& CodeData() const { return code_data_; }

  // The number of nozzle slots in use.
  int CountNozzles() const { return nozzles_.CountInUse(); }

  // ---- records drawn from the libraries: a user-library entry that a new record names is copied
  // into the job's tables (system entries are not)
  int AddBranchData(const CBranchData& d);
  int AddPipeData(const CPipeData& d);
  int AddFittingKey(const TFittingKey& k);
  // Copies the fitting of a user library into the job's fitting table unless the job has it.
  void EnsureJobFitting(const std::string& code, const std::string& nominal, const std::string& rating);
  // Orders the ends (end 1 never the smaller size), keeps the job's reducer table and appends.
  int AddReducer(const CReducer& r);
  int FindJobReducer(const std::string& nominal1, const std::string& nominal2, const std::string& schedule1,
                     const std::string& schedule2) const;
  int AddUserSupport(const TUserSupport& s);
  // Listed after every loadcase: order key = slot count + 1.
  int AddLoadcase(const CLoadcase& lc);
  // False (and nothing added) when the job has a bend of that name.
  bool AddJobBend(const CBend& b);

  // ---- the job's pipe-size and fitting tables
  // With `update` an existing nominal size takes the record's nominal values (its user flag
  // stays); the schedule is replaced or inserted.
  void AddJobPipeSize(const CPipeSize& p, bool update);
  void AddJobPipeSizeRecord(const CPipeSize& p, bool update) { AddJobPipeSize(p, update); }
  // Creates or updates the nominal size alone.
  void SetJobPipeSize(const CPipeSize& p);
  // Into the program-wide library: the first record of a nominal size fixes its values.
  void AddLibraryPipeSize(const CPipeSize& p);
  void RemoveJobNominalSize(const std::string& nominal);
  void RemoveJobSchedule(const std::string& nominal, const std::string& schedule);  // then purges
  void PurgeEmptyNominalSizes();
  // The fitting codes of one kind text with all their sizes and ratings, from the job's table or
  // the catalogue.
  libfiles::FittingCatalogue CollectFittingsOfCode(const std::string& kind, bool job) const;
  // From the fitting's length unit (mm, or in when its units flag is 0) to the job's length unit.
  double FittingLengthFactor(const CFitting& f) const;

  // ---- pipe sizes, fittings, materials: the job's table first, then the library
  bool FindNominalSize(CPipeSize& out, const std::string& nominal, bool job) const;
  bool FindJobPipeSize(CPipeSize& out, const std::string& nominal, const std::string& schedule) const;
  bool FindLibraryPipeSize(CPipeSize& out, const std::string& nominal, const std::string& schedule) const;
  bool FindPipeSize(CPipeSize& out, const std::string& nominal, const std::string& schedule) const;
  // Appends the nominal sizes of the library and the job not held yet, then sorts the whole list.
  void ListNominalSizes(std::vector<std::string>& list) const;
  // Appends the schedules of the nominal size in the library and the job not held yet, thinnest
  // wall first (the job's wall where it holds the size; schedules without a wall last).
  void ListSchedules(std::vector<std::string>& list, const std::string& nominal) const;
  // The schedules that every given nominal size offers, in the library and in the job's table.
  void ListCommonSchedules(std::set<std::string>& out, const std::set<std::string>& nominals) const;
  void GetJobPipeSizes(std::set<CTaggedPipeSize>& out) const;
  // Library sizes tagged 1; with `job` the job's sizes too (2 with the library's values when the
  // library holds them, else 0 with the job's).
  void GetTaggedPipeSizes(std::set<CTaggedPipeSize>& out, bool job) const;

  // Fills `out` from the table when the code, its nominal size and the rating exist.
  bool LookUpFitting(CFitting& out, const std::string& code, const std::string& nominal, const std::string& rating,
                     bool job) const;
  // Code, nominal size and rating in, the rest out; with `round` the length is rounded.
  bool FindJobFitting(CFitting& f, bool round) const;
  bool FindLibraryFitting(CFitting& f, bool round) const;
  bool FindFitting(CFitting& f, bool round) const;
  bool FindCodeByDescription(std::string& code, const std::string& description, bool job) const;
  bool FindFittingCode(std::string& code, const std::string& description) const;  // catalogue first
  // Source selector: 0 the job's table, 1 the catalogue, otherwise the catalogue then the job's.
  int ListFittingCodes(std::vector<libfiles::TFittingCode>& list, const std::string& kind, int source) const;
  void ListFittingNominalSizes(std::vector<std::string>& list, const std::string& description, int source) const;
  void ListFittings(std::vector<std::string>& list, const std::string& description, const std::string& nominal,
                    int source) const;
  // The job reducer of the four texts in either orientation, turned to the asked one.
  bool LookUpJobReducer(CReducer& r) const;

  bool FindLibraryMaterial(CMaterial& out, const std::string& code) const;
  int FindMaterialIndex(const std::string& code) const;
  int FindMaterialIndexByDescription(const std::string& description) const;
  bool FindMaterial(CMaterial& out, const std::string& code) const;
  // The library codes the job has no material of, in order, then the job's own codes.
  void ListMaterials(std::vector<std::string>& list) const;
  // `job_only`: the job's materials added under their codes (earlier entries kept); otherwise a
  // copy of the library.
  void GetMaterialMap(std::map<std::string, CMaterial>& map, bool job_only) const;
  // The materials the branches name, and the codes found nowhere.
  void CollectModelMaterials(std::map<std::string, CMaterial>& found, std::set<std::string>& missing) const;
  int FindSpecial(const std::string& drawing_code) const;
  int FindSpecialByName(const std::string& name) const;
  int FindTrig(int number) const;
  // The code of the first material (job first, then library) of that description.
  bool FindMaterialCode(const std::string& description, std::string& code) const;

  // ---- units and small tests
  // A rate in the support spring rate unit times a value in the support displacement unit (a
  // load), and its inverse (a travel); "not given" for a rate not above 0 or unknown unit texts.
  double ScaleByUnitRatio(double rate, double value) const;
  double DivideByUnitRatio(double rate, double value) const;
  bool UsesLiner() const;
  bool HasHangerSelectionPoints() const;
  // The bend radius at a pipe in the job's length unit; 0 for a bend of type 6, 999999.9 for a
  // radius kind outside 0..3.
  double GetBendRadius(const std::string& bend, const TPipe& pipe) const;
  // A spring's preset load as its travel; otherwise the stored preset.
  double ResolveRateValue(const CSupport& s) const;
  // Rounded to the precision in which the job's length unit shows it (metric fittings only).
  void RoundFittingLength(CFitting& f) const;
  // A reducer entry of the 188-byte form of older job files.
  void ConvertOldJobReducer(CReducer& out, const std::vector<char>& entry) const;
  // The rigid parts of an older job as rigid fittings: each pipe with a rigid part gets a key to
  // a rigid fitting of its size and rating with the same numbers (the job's table first, then the
  // library), or to a new one, RIGID1, RIGID2, ..., in the job's fitting table.
  void ConvertRigidsToFittings();

  // ---- adding and linking points and pipes
  // Numbered one above the highest branch number in use.
  int AddBranch(const CBranch& b);
  // A pipe data index of -1 takes the current pipe data; the pipe is entered in the slots of
  // both its points (a full or missing point is left as it is).
  int AddPipe(TPipe& p);
  bool AttachPipeToPoint(int pipe, int point);
  void DetachPipeFromPoint(int pipe, int point);
  // The model's first point sizes the view from the pipe size of nozzle 0.
  int AddPoint(const TVormPoint& p);
  bool SetPointBendIfNone(const std::string& bend, int point);
  // A new point at the current coordinates plus the offsets and a pipe to it from the current
  // point; the new point and pipe become current.
  int AddPipeFromCurrentPoint(double dx, double dy, double dz, int fitting, int reducer, int special, int rigid);
  int CountPipesAtPoint(int point) const;
  bool IsPointFull(int point) const { return CountPipesAtPoint(point) == 4; }
  bool IsBranchEnd(int point) const { return CountPipesAtPoint(point) == 1; }
  // A direction of the given length pointing out of the model at the current point.
  bool GetOutwardDirection(double length, double& x, double& y, double& z) const;
  void FindEnclosingLabels(int point, int pipe, int& label1, int& label2) const;
  std::string GetInitialNozzleName() const;
  int FindBranchByNumber(int number) const;
  void CentreViewOnCurrentPoint() const;

  // ---- point and pipe queries
  // End point minus start point, reversed when seen from the end point; zero when the pipe or a
  // point is not in use.
  void GetPipeVector(int pipe, double& dx, double& dy, double& dz, bool normalise, int point) const;
  void GetPipesAtPoint(int point, std::vector<int>& pipes) const;  // appended in slot order
  int FindLabelAtPoint(int point) const;
  bool HasLabelAtPoint(int point) const { return FindLabelAtPoint(point) != -1; }
  bool IsNozzlePoint(int point) const;
  bool IsUnconnectedPoint(int point) const;

  // ---- library upkeep
  // Shows the three sets of material codes (missing, differing, missing local copies).
  using MaterialCheckDialog = std::function<void(const std::set<std::string>& missing,
                                                 const std::set<std::string>& differing,
                                                 const std::set<std::string>& missing_local)>;
  // With something to show, calls the dialog; otherwise appends "Materials library entries are
  // fully consistent." to the lines.
  void CheckMaterialsLibrary(std::vector<std::string>& lines, const MaterialCheckDialog& dialog) const;
  void CollectMaterialDifferences(std::set<std::string>& missing, std::set<std::string>& differing,
                                  std::set<std::string>& missing_local) const;
  // Appends a job fitting to the user library file of its kind in the user data folder, then to the
  // catalogue: 0 done, 1 the catalogue has it, 2 the catalogue has the code with another
  // description or kind, 3 the file could not be written (the catalogue stays as it was). A
  // broken last record of the file is dropped and named in *note.
  int CopyFittingToUserLibrary(const CFitting& f, std::string* note = nullptr);
  // 0 done, 1 the library has the nominal size with other values, 2 the library has it, 4 the
  // file could not be written (the library stays as it was), 5 the job has no such size.
  int CopyPipeSizeToUserLibrary(const std::string& nominal, const std::string& schedule, std::string* note = nullptr);
  // Appends a material to usrmat.dat in the user data folder, then to the program-wide library: 0 done,
  // 1 the library holds its code, 3 the file could not be written (the library stays as it was).
  int CopyMaterialToUserLibrary(const CMaterial& m, std::string* note = nullptr);
  // The job's fittings of one kind become the given set (the modified flag stays).
  void ReplaceJobFittingsOfKind(const libfiles::FittingCatalogue& set, const std::string& kind);
  // Rewrites the user library file of the kind with the set's user codes, then replaces the
  // catalogue's codes of that kind; false with the reason in *error when the file could not be
  // written (the catalogue then stays as it was).
  bool ReplaceLibraryFittingsOfKind(const libfiles::FittingCatalogue& set, const std::string& kind,
                                    std::string* error = nullptr);
  void AddJobFitting(const CFitting& f);

  // ---- reports and clean-up
  // The listing of the job's pipe sizes, and its file (written whole or not at all; false with
  // the reason in *error when it cannot be written).
  std::string PipeGeometryReport() const;
  bool WritePipeGeometryReport(const std::string& path, std::string* error = nullptr) const;
  // Removes the tee of the label at the point once fewer than three pipes meet there.
  void RemoveTeeIfNotJunction(int point);

  // ---- support type names (1..15; any other number "UNKNOWN!")
  static std::string SupportTypeName(int type);
  static std::string SupportTypePrefix(int type);

  // ---- job file
  // Writes sections 1 to 57 from the handle's current position and cuts the file after them.
  // False when a write fails; the modified flag is cleared only after a complete write and only
  // when asked.
  bool WriteJobFile(uilib::FileHandle h, bool clear_modified);
  // The bytes of the job file.
  std::vector<char> EncodeJobFile() const;

  // ==== Topology: queries, walks, checks, removals and the current point (topology.cpp,
  // visible_part.cpp, integrity.cpp, removals.cpp, current_point.cpp)

  // ---- label and point queries (searches in slot order, first match wins)
  int FindLabel(const std::string& name) const;  // exact, case-sensitive; -1
  bool LabelExists(const std::string& name) const { return FindLabel(name) != -1; }
  bool IsNozzleLabelName(const std::string& name) const;
  bool IsPointForceActive(int point_force) const;
  bool PointHasActiveForce(int point) const;
  // One pipe, and a label there (if any) without support, nozzle, point force or selection point.
  bool IsFreeEnd(int point) const;
  bool IsJunction(int point) const { return CountPipesAtPoint(point) > 2; }
  // A bend name, or two pipes not in line (straight on and folding back are no change).
  bool IsDirectionChange(int point) const;
  // Three pipes of which two are in line: the run pair and the third pipe.
  bool FindTeeRunAndBranch(int point, int& run1, int& run2, int& branch_pipe) const;
  // Along the job's vertical axis within 0.001 across it.
  bool IsVerticalPipe(int pipe) const;
  bool IsPipeInVisibleBranches(int pipe) const;
  bool IsPointInVisibleBranches(int point) const;
  bool HasNozzleInVisibleBranches() const;
  bool IsMitreBend(const std::string& bend) const;  // types 3, 4, 5
  bool IsRaftUsed(int raft) const;
  bool IsSpectrumUsed(int spectrum) const;

  // ---- bend and pipe geometry
  int GetFirstPipeAtPoint(int point) const;
  // Degrees between the two plain pipes at the point; 0 outside (2.5, 177.5) degrees, with
  // another number of pipes or when either pipe carries a fitting.
  double GetBendAngle(int point) const;
  // R tan(deflection / 2) of the bend at the point when GetBendAngle is not 0; else 0.
  double GetBendLength(int point) const;
  double GetPipeLength(int pipe) const;
  // A horizontal unit vector at right angles to the direction; for a vertical direction some
  // unit vector at right angles to it.
  void PerpendicularHorizontal(double dx, double dy, double dz, double& px, double& py, double& pz) const;
  // By the length unit: "mm" 0.5, "in" 0.05, "m" 0.0005, other 0.00001.
  double GetLengthTolerance() const;

  // ---- branch pipe chains
  uilib::Vector3D GetPipeDirection(int pipe, bool normalise, int point) const;
  // Chain walk in passes from the start (or end) point; pipes off the chain are left out.
  std::vector<int> GetBranchPipeIndices(int branch, bool from_start) const;
  // Copies in chain order; with `orient` every copy points along the chain.
  void GetBranchPipeList(int branch, std::vector<TPipe>& list, bool from_start, bool orient) const;
  // Greedy walk: `pipes` gets min(pipes of the branch, limit) entries (-1 where the walk did not
  // get); true when all of them were chained (also for a branch without pipes).
  bool GetBranchPipes(int branch, std::vector<int>& pipes, int limit, bool from_start) const;
  // From the branch's start point through the point slots to the next label, the walk that
  // reaches the branch's end point (or the last one tried), at most `limit` pipes.
  void TraceBranchPipes(int branch, std::vector<int>& pipes, int limit, bool start_order) const;
  // In-use pipes of no branch, in slot order, at most `limit`.
  void GetUnassignedPipes(std::vector<int>& pipes, int limit) const;
  std::vector<int> GetVisiblePoints() const;
  // The number of pipes at the point; `pipe` becomes the first there of another branch.
  int FindPipeOfOtherBranch(int point, int& pipe) const;

  // ---- walks along pipes
  // Across the pipe to its far point (`point`) and on to the first other pipe there, or -1.
  void NextPipeAlong(int& pipe, int& point) const;
  // The first labelled point reached from the point along the pipe; -1 when the pipe cannot be
  // read or no label is reached within as many steps as there are pipe slots.
  int NextLabelledPoint(int point, int pipe) const;
  // The branches from label A to label B through points of two pipes; false when there is no
  // such chain (rings included).
  bool FindBranchPath(int label_a, int label_b, std::vector<int>& branches) const;
  bool GetBranchEndLabelNames(std::string& start, std::string& end, int branch) const;

  // ---- connected branch sets
  struct BranchEntry {
    int index = -1;
    CBranch branch;
  };
  using BranchSet = std::vector<BranchEntry>;
  // Sets of branches joined at their end points (with `two_pipe` only where two pipes meet).
  std::vector<BranchSet> GroupConnectedBranches(bool two_pipe) const;
  std::vector<BranchSet> GetConnectedSystems() const { return GroupConnectedBranches(false); }
  std::vector<BranchSet> GetLines() const { return GroupConnectedBranches(true); }
  bool IsGroupDisjoint(const TGroup& group) const;

  // ---- visible part of the model
  std::vector<int> GetVisibleBranches() const;
  std::vector<int> GetVisibleLabels() const;
  std::vector<int> GetOpenEndLabels() const;
  std::vector<int> GetBoundaryLabels() const;
  std::vector<int> GetBranchInteriorPoints(int branch) const;

  // ---- removals with what hangs on them
  // The pipe, its fittings, end points left without pipes (nozzle points only with `force`)
  // with their labels, and tees no longer at a junction.
  void RemovePipe(int pipe, bool force);
  // The label with its point force, anchor displacement, nozzle, selection point and support.
  void RemoveLabel(int label);
  void RemoveUserSupport(int item);
  // Clears the pipe's four fitting references (the records stay); false when none was set.
  bool ClearPipeFittings(int pipe);

  // ---- integrity checks: true when the model passed; with `repair` they mend in the same pass
  bool CheckPipeEnds(bool repair);
  bool CheckPipeBranches(bool repair);
  bool CheckBranchEndLabels(bool repair);
  bool CheckBranchEndLabelsDiffer(bool repair);
  bool CheckLabelPoints(bool repair);
  bool CheckFreeFloatingPoints(bool repair);
  bool CheckZeroLengthPipes(bool repair);
  // Every branch chains all its pipes from its start point and every pipe lies on a chain.
  bool CheckBranchPaths(bool repair);
  bool CheckPipeSlots(bool repair);
  bool CheckSystemConnected() const;
  bool CheckConstraintLinkage(bool repair);
  bool CheckSingleLabelPerPoint(bool repair);
  // The twelve (thirteen) report lines; `error` false first, true after an "(ERROR)" line;
  // `warning` set after the "(WARNING)" line and never cleared.
  void CheckModelConnectivity(std::vector<std::string>& lines, bool& error, bool& warning);

  // ---- removal of unreferenced records (record 0 of the data tables stays)
  void RemoveUnusedBranchData();
  void RemoveUnusedPipeData();
  void RemoveUnusedThermalData();
  void RemoveInvalidTees();
  // Rebuilds the loadcase data without gaps: record 0, then the records the branches use.
  void CompactLoadcaseData();
  // The checks with repair, the data purges and the compaction, then the current point again.
  void TidyUp();

  // ---- the current point
  // False only when the visible part alone is shown and the pipe lies outside it. Keeps the
  // modified flag as it was and sets the position-changed flag.
  bool SetCurrentPoint(int point, int pipe);
  bool InsertFittingOnCurrentPipe(double length, int fitting_key, bool keep);
  bool InsertReducerOnCurrentPipe(double length, int reducer, bool keep);
  bool InsertSpecialOnCurrentPipe(double length, int special, bool keep);
  bool FitsOnCurrentPipe(double length) const;
  // To the far end when the length matches the pipe within the tolerance, else a split there.
  bool AdvanceOnCurrentPipe(double length, bool keep);
  // n - 1 cuts at multiples of the length from the current point; each new piece carries its
  // own copies of the fitting, reducer, special part and rigid records.
  bool SplitCurrentPipe(double length, bool keep, int pieces);
  bool SplitCurrentPipeAtBends();
  void SelectNextPipeAtPoint();
  // By offsets, or to co-ordinates (a component not given stays).
  void MoveCurrentPoint(bool offsets, double x, double y, double z);
  // Moves the point and, across pipes that carry fittings, their far points (each point once).
  void MovePointWithFittingPipes(int point, int skip_pipe, double dx, double dy, double dz);
  bool EnsureValidCurrentPoint();
  // ==== end of the topology block

  // ---- the containers, for the operations and dialogs that use a container directly (they set
  // the modified flag themselves)
#define VORMDOC_CONTAINER(Type, name, member)                  \
  CCArr<Type>& name() { return member; }                       \
  const CCArr<Type>& name() const { return member; }
  VORMDOC_CONTAINER(CRigid, Rigids, rigids_)
  VORMDOC_CONTAINER(TNozzle, Nozzles, nozzles_)
  VORMDOC_CONTAINER(CSupport, Supports, supports_)
  VORMDOC_CONTAINER(CBranchData, BranchDataRecords, branch_data_)
  VORMDOC_CONTAINER(CSpecialData, SpecialDataRecords, special_data_)
  VORMDOC_CONTAINER(CPipeData, PipeDataRecords, pipe_data_)
  VORMDOC_CONTAINER(TFittingKey, FittingKeys, fitting_keys_)
  VORMDOC_CONTAINER(CTee, Tees, tees_)
  VORMDOC_CONTAINER(CLoadcase, Loadcases, loadcases_)
  VORMDOC_CONTAINER(CPointForce, PointForces, point_forces_)
  VORMDOC_CONTAINER(CTrig, Trigs, trigs_)
  VORMDOC_CONTAINER(CAnchorDisp, AnchorDisps, anchor_disps_)
  VORMDOC_CONTAINER(TResponseSpectra, ResponseSpectra, spectra_)
  VORMDOC_CONTAINER(AdaptingGroup, Substructures, substructures_)
  VORMDOC_CONTAINER(CReducer, Reducers, reducers_)
  VORMDOC_CONTAINER(CBranch, Branches, branches_)
  VORMDOC_CONTAINER(TBranchEndLabel, Labels, labels_)
  VORMDOC_CONTAINER(TVormPoint, Points, points_)
  VORMDOC_CONTAINER(TPipe, Pipes, pipes_)
  VORMDOC_CONTAINER(TVesselData, Vessels, vessels_)
  VORMDOC_CONTAINER(CThermalData, ThermalData, thermal_)
  VORMDOC_CONTAINER(CSIFMarker, SIFMarkers, sif_markers_)
  VORMDOC_CONTAINER(CLoadcaseData, LoadcaseDataRecords, loadcase_data_)
  VORMDOC_CONTAINER(TSpecial, Specials, specials_)
  VORMDOC_CONTAINER(TUserSupportLine, UserSupportLines, user_support_lines_)
  VORMDOC_CONTAINER(TUserSupportItem, UserSupportItems, user_support_items_)
  VORMDOC_CONTAINER(CColdPull, ColdPulls, cold_pulls_)
  VORMDOC_CONTAINER(TSRSCase, SpectrumCases, srs_cases_)
  VORMDOC_CONTAINER(TSRSComb, SpectrumCombinations, srs_combs_)
  VORMDOC_CONTAINER(CMRSCase, EarthquakeCases, mrs_cases_)
  VORMDOC_CONTAINER(TTimeHistDef, TimeHistoryDefinitions, time_hist_defs_)
  VORMDOC_CONTAINER(TSelectionPoint, SelectionPoints, selection_points_)
  VORMDOC_CONTAINER(CMaterial, Materials, materials_)
  VORMDOC_CONTAINER(CNote, Notes, notes_)
  VORMDOC_CONTAINER(CReducer, JobReducers, job_reducers_)
#undef VORMDOC_CONTAINER

  // The job's pipe-size table (nominal size -> sizes with their schedules) and fitting table.
  libfiles::PipeSizeTable& JobPipeSizes() { return job_pipe_sizes_; }
  const libfiles::PipeSizeTable& JobPipeSizes() const { return job_pipe_sizes_; }
  libfiles::FittingCatalogue& JobFittings() { return job_fittings_; }
  const libfiles::FittingCatalogue& JobFittings() const { return job_fittings_; }
  std::vector<CBend>& JobBends() { return job_bends_; }

 private:
  void LoadLibraries();
  // The pipe of a split: a copy of `from` running from `start` to `end` with its own copies of
  // the records it carries.
  TPipe CopyPipeForSplit(const TPipe& from, int start, int end);
  int SplitPipeAt(int from_point, int pipe, const uilib::Vector3D& at);
  void MoveFittingChain(int point, int skip_pipe, double dx, double dy, double dz, std::set<int>& moved);
  bool RepairZeroLengthPipe(int pipe, bool& stop);
  // The codes of the rigid fittings of the table, in key order, whose entry for the size and
  // rating has the rigid part's numbers in the job's units.
  bool FindRigidFittings(const libfiles::FittingCatalogue& table, const CRigid& rigid, const std::string& nominal,
                         const std::string& rating, std::vector<std::string>& codes) const;

  // Members in the order of the document's declaration; the job file's order is its own.
  std::int32_t current_group_ = -1;
  std::int32_t current_substructure_ = -1;
  std::uint8_t whole_model_ = 0;
  std::uint8_t visible_part_only_ = 0;
  std::vector<TSeismicRaft> rafts_;
  std::vector<TForcingFunction> forcing_functions_;
  std::vector<TGroup> groups_;
  std::vector<CBend> job_bends_;
  std::vector<CBend> library_bends_;
  libfiles::LibraryFolders library_folders_;
  std::shared_ptr<uilib::Camera> camera_;
  std::string model_notes_;
  std::map<double, std::int32_t> colour_coding_;
  libfiles::PipeSizeTable job_pipe_sizes_;
  std::int32_t design_code_ = 0;
  std::int32_t edition_ = -1;
  CodeDataBlock code_data_{};
  THangerDesign hanger_;
  TDynamicsParams dynamics_;
  TCurrentState current_state_;
  TAnalysisParams analysis_;
  TTimeHistoryImport time_history_import_;
  TFrictionParams friction_;
  std::uint8_t modified_ = 0;
  std::uint8_t position_changed_ = 0;
  std::uint8_t code_data_pending_ = 1;
  std::uint8_t reserved_byte_ = 0;

  CCArr<CRigid> rigids_;
  CCArr<TNozzle> nozzles_;
  CCArr<CSupport> supports_;
  CCArr<CBranchData> branch_data_;
  CCArr<CSpecialData> special_data_;
  CCArr<CPipeData> pipe_data_;
  CCArr<TFittingKey> fitting_keys_;
  CCArr<CTee> tees_;
  CCArr<CLoadcase> loadcases_;
  CCArr<CPointForce> point_forces_;
  CCArr<CTrig> trigs_;
  CCArr<CAnchorDisp> anchor_disps_;
  CCArr<TResponseSpectra> spectra_;
  CCArr<AdaptingGroup> substructures_;
  CCArr<CReducer> reducers_;
  CCArr<CBranch> branches_;
  CCArr<TBranchEndLabel> labels_;
  CCArr<TVormPoint> points_;
  CCArr<TPipe> pipes_;
  CCArr<TVesselData> vessels_;
  CCArr<CThermalData> thermal_;
  CCArr<CSIFMarker> sif_markers_;
  CCArr<CLoadcaseData> loadcase_data_;
  CCArr<TSpecial> specials_;
  CCArr<TUserSupportLine> user_support_lines_;
  CCArr<TUserSupportItem> user_support_items_;
  CCArr<CColdPull> cold_pulls_;
  CCArr<TSRSCase> srs_cases_;
  CCArr<TSRSComb> srs_combs_;
  CCArr<CMRSCase> mrs_cases_;
  CCArr<TTimeHistDef> time_hist_defs_;
  CCArr<TSelectionPoint> selection_points_;
  CCArr<CMaterial> materials_;
  CCArr<CNote> notes_;
  CCArr<CReducer> job_reducers_;
  libfiles::FittingCatalogue job_fittings_;

 public:
  // ---- replacing the loadcase list
  // What the engineer should look at again after a replacement of the loadcase list.
  struct TReplaceFlags {
    bool list_kept = false;    // as many loadcases as before and every name found
    bool hangers = false;      // hanger roles moved or defaulted
    bool point_forces = false;
    bool anchor_disps = false;
    bool cold_pulls = false;
    bool code_data = false;    // the opposite of list_kept
  };
  // Replaces the loadcases in use with `list` (at most 100) and carries every per-loadcase entry
  // to the new position of the old loadcase of the same name (the first old name that matches);
  // `old_names` are the names of the current loadcases in use, in order.
  void ReplaceLoadcases(const std::vector<std::string>& old_names, const std::vector<CLoadcase>& list,
                        TReplaceFlags& flags);
  // Item 1 (modulus temperature) of every loadcase data record: item 0 for a loadcase of
  // modulus mode 1, otherwise not given.
  void FillModulusTemperatures();

  // ---- reading job files (job_reader.hpp)
  // Reads the whole file from the handle's position into this document, which should be fresh
  // from the constructor. Throws CDocException naming the section when the file is short or
  // damaged, when its design code is not one of 0 to 9, or when bytes follow the last section
  // (a file read in the wrong layout, or another job behind it); the document is then only
  // partly filled.
  void ReadJobFile(uilib::FileHandle h);
  // The same from the bytes of a job file; the file's version and whether it is newer than this
  // release.
  std::int32_t DecodeJobFile(const std::vector<char>& bytes, bool* newer = nullptr);
  // The next bend name "B1", "B2", ... that neither the job's bends nor the library hold;
  // "*ERROR*" when all 99999 are taken.
  std::string NextUnusedBendName() const;
  // Every blank rating of the job's fitting table and of the fitting keys of pipes in use
  // becomes "RATING".
  void NameBlankRatings();
  // The tee values that older releases stored in another sense.
  void RepairOlderTees();
  // Bend objects of an older job become named bend definitions: every point of `points` (point
  // index -> position in `bends`, which may hold empty positions) takes its bend's name, a bend
  // without a name or with the name of a different bend gets a new one, and the bends that points
  // use (and always the first) are appended to the job's bends. Points taken are included in
  // `extent` (the camera's model extent when null).
  void ConvertOlderBends(const std::map<int, int>& points, std::vector<std::optional<libfiles::COldBend>>& bends,
                         uilib::ModelExtent* extent = nullptr);

 private:
  friend struct JobReader;
};

}  // namespace vormdoc
