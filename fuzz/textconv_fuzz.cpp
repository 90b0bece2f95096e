// The free-format converter on an input file: the card reader and the validator's checks, the
// converter's model from the reader's job, the library matching on the system library (the first
// material offered taken) and the keyword file with its notes, written into the scratch folder.
// A conversion that succeeds must have converted the model the validator took: the same
// branches between the same labels, with the same pieces and load case cards; else it aborts.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "free/validate.hpp"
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
  if (!converter.Convert(input, fuzzsup::folder() + "/J.CNV")) return 0;
  // The validator's reading of the same bytes.
  const inpcards::ReadResult cards = inpcards::read_input_text(std::string(reinterpret_cast<const char*>(data), size));
  const freeval::Outcome checked = freeval::validate(cards);
  if (!checked.model) std::abort();
  const auto& job = cards.job.branches;
  const auto& model = converter.Branches();
  if (model.size() != job.size()) std::abort();
  std::size_t cases = 0;
  for (std::size_t b = 0; b < job.size(); ++b) {
    const auto& labels = converter.Labels();
    if (labels.at(static_cast<std::size_t>(model[b].start)).name != job[b].start ||
        labels.at(static_cast<std::size_t>(model[b].end)).name != job[b].end || model[b].pieces.size() != job[b].pieces.size())
      std::abort();
    for (const auto& c : *job[b].cases) cases += c.line > 0;
  }
  if (converter.LoadcaseData().size() != cases) std::abort();
  return 0;
}
