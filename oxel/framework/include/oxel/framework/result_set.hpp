// Result types and their parameters: a result type knows its key, whether the open job holds it
// and how to make its window and parameters; the parameters say which columns and cases the window
// shows. Both keep their state in the job's settings file under the key's group. The result
// families derive from these classes and supply the pure operations.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "oxel/framework/config_file.hpp"
#include "oxel/framework/result_form.hpp"

namespace oxfw {

class CResParams {
 public:
  static constexpr int kColumns = 50;
  static constexpr int kCases = 500;

  CResParams();
  virtual ~CResParams() = default;

  // Sets the flag of every column GetDefaultColumns lists; the others keep theirs.
  virtual void SetDefaultColumns();
  // The family's selection dialog on these parameters; true after OK.
  virtual bool Configure() = 0;
  virtual bool IsCaseSelected(int n);
  virtual bool IsColumnSelected(int n);
  // Every cleared flag as the text "N" under "Col"/"Row" and its number; set flags are not written.
  virtual void Save(CConfigFile& f, const std::string& group);
  // A group that is absent leaves every flag; otherwise a flag is set unless its entry is "N".
  virtual void Load(CConfigFile& f, const std::string& group);
  // Appends the family's default columns (each below 50).
  virtual void GetDefaultColumns(std::vector<int>& columns) = 0;

  void SetColumnSelected(int n, bool on);
  void SetCaseSelected(int n, bool on);

 private:
  std::array<bool, kColumns> columns_{};
  std::array<bool, kCases> cases_{};
};

// The parameters of the stress families with code combinations: "Show combination details in
// full", on at construction and not saved.
class CStressParams : public CResParams {
 public:
  ~CStressParams() override = default;
  bool showFullDetails = true;
};

class CResSet {
 public:
  CResSet() = default;
  virtual ~CResSet();
  CResSet(const CResSet&) = delete;
  CResSet& operator=(const CResSet&) = delete;

  // The parameters and, with an open window, its rectangle under the key's group.
  virtual void SaveState(CConfigFile& f);
  // Without the key's group nothing happens; otherwise the window opens with the saved
  // selection at its place, or closes again when no place was saved.
  virtual void LoadState(CConfigFile& f);
  // Deletes the form once its window has gone.
  virtual void CloseForm();
  virtual bool IsAvailable() { return true; }
  // The key, also the group of the settings file.
  virtual std::string GetKey() = 0;
  // The family's window object, without a window yet.
  virtual std::unique_ptr<CResForm> CreateForm() = 0;
  // The family's parameters with their defaults.
  virtual std::unique_ptr<CResParams> CreateParams() = 0;

  void ShowForm();
  // All zero without a form.
  FormRect GetFormRect() const;
  void DestroyFormWindow();
  void MoveForm(const FormRect& r);
  void CreateFormWindow();
  void RefreshForm();

  CResParams* params() const { return params_.get(); }
  CResForm* form() const { return form_.get(); }

 private:
  std::unique_ptr<CResParams> params_;
  std::unique_ptr<CResForm> form_;
};

}  // namespace oxfw
