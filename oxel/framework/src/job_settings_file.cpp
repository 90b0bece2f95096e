#include "oxel/framework/job_settings.hpp"
#include "oxel/framework/result_manager.hpp"

namespace oxfw {

bool GetJobSettingsPath(std::string& path) {
  const std::string& results = Data::ResultsPath;
  if (results.size() < 5) return false;
  path = results.substr(0, results.size() - 4) + ".OXS";
  return true;
}

bool SaveJobSettings(const GfxInterface& gfx, const FrameWindow& frame, CResManager* manager) {
  std::string path;
  if (!GetJobSettingsPath(path)) return false;
  CConfigFile f(path);
  JobSettings::SaveAll(f, gfx, frame);
  if (manager) manager->SaveStates(f);
  return f.Write();
}

bool LoadJobSettings(GfxInterface& gfx, const FrameWindow& frame, CResManager* manager) {
  std::string path;
  if (!GetJobSettingsPath(path)) return false;
  CConfigFile f(path);
  if (!f.Read()) return false;
  JobSettings::LoadAll(f, gfx, frame);
  if (manager) manager->LoadStates(f);
  JobSettings::LoadCurrentPosition(f, gfx);
  return true;
}

}  // namespace oxfw
