// Documents and writer runs of the input writer's tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editops/editops.hpp"
#include "inpcards/reader.hpp"
#include "model_jobs.hpp"
#include "talvtest/temp_dir.hpp"
#include "vormdatagen/writer.hpp"

namespace dgtest {

inline vormdoc::TDoc NewDoc() { return vormdoc::TDoc(std::filesystem::path(LIBFILES_SHARE_DIR)); }

// The B31.3 combinations of the job's edition (code 2), the rows given by sustained and
// occasional names with the SIF multiplier 0.75, stored as confirmed code data.
inline vormdoc::TLoadcaseCombinations B313Combinations(
    const std::vector<std::pair<std::string, std::string>>& rows) {
  vormdoc::TLoadcaseCombinations comb;
  comb.count = static_cast<std::int32_t>(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    comb.entries[i].sustained = rows[i].first;
    comb.entries[i].occasional = rows[i].second;
    comb.entries[i].sif_multiplier = 0.75;
  }
  return comb;
}
inline void StoreB313Combinations(vormdoc::TDoc& doc, const vormdoc::TLoadcaseCombinations& comb) {
  const std::vector<char> bytes = vormdoc::EncodeRecord(comb);
  doc.SetCodeData(2, doc.GetAnalysisParams().code_year, bytes.data(), bytes.size(), true);
}

// The writer with the text of each card file kept as it goes to the disk: an input written after
// errors is left on no disk, but its cards are what a test of those errors looks at.
class KeepingWriter : public vormdatagen::TDatagenWriter {
 public:
  using TDatagenWriter::TDatagenWriter;
  std::string inp, asm_text;

 protected:
  std::unique_ptr<std::streambuf> OpenTarget(const std::string& path) override {
    // The card file's new name: "<job>.INP.new..." or "<job>.ASM.new...".
    std::string& keep = path.find(".ASM.new") != std::string::npos ? asm_text : inp;
    keep.clear();
    auto tee = std::make_unique<Tee>(keep);
    if (tee->file.open(path, std::ios::out | std::ios::trunc) == nullptr) return nullptr;
    return tee;
  }

 private:
  struct Tee : std::streambuf {
    explicit Tee(std::string& k) : kept(k) {}
    std::string& kept;
    std::filebuf file;
    int_type overflow(int_type c) override {
      if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
      kept.push_back(traits_type::to_char_type(c));
      return file.sputc(traits_type::to_char_type(c));
    }
    std::streamsize xsputn(const char* p, std::streamsize n) override {
      kept.append(p, static_cast<std::size_t>(n));
      return file.sputn(p, n);
    }
    int sync() override { return file.pubsync(); }
  };
};

struct Written {
  std::string inp;      // the text the writer wrote (kept also when no file is left)
  bool on_disk = false;  // the input file is there
  std::string asm_text;
  std::string messages;
  int errors = 0;
  int warnings = 0;
  std::vector<std::string> lines;
  // The lines that start with the prefix.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

// Writes `<name>.INP` of the document in a temporary folder.
inline Written Write(const vormdoc::TDoc& doc, const std::string& name,
                     const std::function<void(vormdatagen::TDatagenWriter&)>& configure = {}) {
  talvtest::TempDir dir("datagen_" + name);
  editops::SetCurrentDocument(const_cast<vormdoc::TDoc*>(&doc));
  KeepingWriter w(doc);
  w.job_path = dir.file(name);
  if (configure) configure(w);
  w.WriteInputFile("INP");
  Written r;
  r.on_disk = std::filesystem::exists(dir.file(name + ".INP"));
  // What is on the disk is what the writer wrote, whole; nothing is there after errors.
  if (r.on_disk) {
    EXPECT_EQ(talvtest::read_file(dir.file(name + ".INP")), w.inp);
  }
  EXPECT_EQ(r.on_disk, w.Messages().Errors() == 0 && !w.inp.empty()) << w.Messages().Text();
  r.inp = w.inp;
  r.asm_text = w.asm_text;
  r.messages = w.Messages().Text();
  r.errors = w.Messages().Errors();
  r.warnings = w.Messages().Warnings();
  r.lines = talvtest::lines_of(r.inp);
  return r;
}

// The file reads back without errors.
inline void ExpectReadable(const Written& w) {
  const auto r = inpcards::read_input_text(w.inp);
  std::string findings;
  for (const auto& f : r.findings.list())
    if (f.severity == inpcards::Severity::Error) findings += std::to_string(f.line) + ": " + f.text + "\n";
  EXPECT_EQ(r.findings.errors(), 0) << findings << w.inp;
}

}  // namespace dgtest
