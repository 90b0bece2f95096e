// Documents and writer runs of the input writer's tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editops/editops.hpp"
#include "inpcards/reader.hpp"
#include "model_jobs.hpp"
#include "talvtest/temp_dir.hpp"
#include "vormdatagen/writer.hpp"

namespace dgtest {

inline vormdoc::TDoc NewDoc() { return vormdoc::TDoc(std::filesystem::path(LIBFILES_SHARE_DIR)); }

struct Written {
  std::string inp;      // the file's text; empty when no file is left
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
  vormdatagen::TDatagenWriter w(doc);
  w.job_path = dir.file(name);
  if (configure) configure(w);
  w.WriteInputFile("INP");
  Written r;
  if (std::filesystem::exists(dir.file(name + ".INP"))) r.inp = talvtest::read_file(dir.file(name + ".INP"));
  if (std::filesystem::exists(dir.file(name + ".ASM"))) r.asm_text = talvtest::read_file(dir.file(name + ".ASM"));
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
