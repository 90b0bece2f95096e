// The editor's autosave: its settings in the settings store (section "AutoSave" of the editor),
// the rule that decides on each idle pass whether a save is due, the files a save writes, and
// the "Autosave Options" dialog.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "editops/editops.hpp"
#include "modeldlgs/vorm_dialog.hpp"

namespace modeldlgs {

// The stored settings: "Yes" (1 on), "FileType" (1 overwrite the job file), "Delay" (minutes);
// a fresh store gives on, backup, 5 minutes. The last-save time is never stored (0).
editops::TAutosaveSettings ReadAutosaveSettings();
void WriteAutosaveSettings(const editops::TAutosaveSettings& s);
// At program start: the stored settings become the program-wide ones. At program end: the
// program-wide ones are written back.
void LoadAutosaveSettings();
void StoreAutosaveSettingsAtExit();

// The rule of one idle pass at the tick count `now` (milliseconds): when enabled, the first
// pass only starts the clock; later a save is due when interval x 60,000 is less than the time
// since the last save (unsigned arithmetic, so a wrapped tick count still counts forward). A
// due save moves the last-save time to now. True when the job is to be saved.
bool AutosaveDue(editops::TAutosaveSettings& s, std::uint32_t now);

// The files of an autosave: the job's own file (the path it was loaded or saved under) and the
// backup ".VBK" beside it.
struct AutosaveFiles {
  std::filesystem::path job;
  std::filesystem::path backup;
};
AutosaveFiles AutosaveFilesFor(const std::filesystem::path& job_file);

// One idle pass of the editor: with a job that has its own file, applies the rule to the
// program-wide settings and, when a save is due, saves: overwriting (the job file copied to the
// backup first, then the job saved to its file) or to the backup alone. `save` writes the job
// to the given file and says whether it succeeded. True when a save was made.
bool RunIdleAutosave(std::uint32_t now, const std::filesystem::path& job_file,
                     const std::function<bool(const std::filesystem::path&)>& save);

// "Autosave Options" (dialog 47).
class CAutosaveDlg : public CVormDialog {
 public:
  enum : int { kEnabled = 1066, kOverwrite = 104, kBackup = 103, kIntervalText = 801, kInterval = 401 };
  explicit CAutosaveDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnAutosaveCheck();
};

}  // namespace modeldlgs
