// The free-format converter on an input file: the card reader and the validator's checks, then
// the converter's own card reading, the library matching on the system library (the first
// material offered taken) and the keyword file with its notes, written into the scratch folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "fuzz_support.hpp"
#include "plat/settings.hpp"
#include "textconv/converter.hpp"

namespace {

struct Host : textconv::ConverterHost {
  void AddLine(const std::string&) override {}
  bool ChooseMaterials(const textconv::CFreeFormatConverter& c, std::map<double, std::string>& chosen) override {
    for (const auto& [density, codes] : c.Candidates()) chosen[density] = codes.empty() ? std::string() : codes.front();
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());
    ::setenv("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().c_str(), 1);
    return true;
  }();
  (void)ready;
  const std::string input = fuzzsup::write("J.INP", data, size);
  Host host;
  textconv::TextconvOptions options;  // pipes, materials and temperatures matched, ambient 20
  textconv::CFreeFormatConverter converter(host, options);
  (void)converter.Convert(input, fuzzsup::folder() + "/J.CNV");
  return 0;
}
