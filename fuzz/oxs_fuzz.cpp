// The results program's per-job settings file (.OXS): the groups read whole, every entry asked
// for as each type, and the main frame's groups read into the drawing interface with no job
// loaded.
#include <cstdint>
#include <string>

#include "fuzz_support.hpp"
#include "oxel/framework/config_file.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/job_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  oxfw::CConfigFile f(fuzzsup::write("JOB.OXS", data, size));
  if (!f.Read()) return 0;
  for (std::size_t g = 0; g < f.group_names().size(); ++g)
    for (const std::string& key : f.groups()[g].keys) {
      (void)f.GetString(f.group_names()[g], key);
      (void)f.GetInt(f.group_names()[g], key);
      (void)f.GetDouble(f.group_names()[g], key);
    }
  oxfw::GfxInterface gfx;
  const oxfw::FrameWindow frame;
  oxfw::JobSettings::LoadAll(f, gfx, frame);
  oxfw::JobSettings::LoadCurrentPosition(f, gfx);
  // As the main frame does when the job closes: the user labels read go with it.
  oxfw::Data::ResetDataModel();
  return 0;
}
