// What the import tests share: a new job on the build's system library, the settings in memory,
// scripted boxes, and an import of a keyword text written into a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdoc/document.hpp"
#include "vormimport/importer.hpp"

namespace importtest {

class ImportTest : public ::testing::Test {
 protected:
  uilib::dlgtest::DialogTestEnv env;
  talvtest::TempDir dir{"vormimport"};
  vormdoc::TDoc doc{std::filesystem::path(LIBFILES_SHARE_DIR)};
  std::vector<vormimport::ImportMessage> messages;

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir.path() + "/" + name;
    talvtest::write_file(path, text);
    return path;
  }
  // The text as a keyword file read into the job; the finishing steps run unless told not to.
  bool ImportText(const std::string& text, bool merge = false) {
    vormimport::ImportRun run;
    run.merge = merge;
    return vormimport::ImportModelFile(doc, Write("model.CNV", text), run, messages);
  }
  // Reads the lines without the finishing steps (no nozzles, no tees).
  bool ReadOnly(const std::string& text) {
    vormimport::TCnvImporter im(doc, false);
    std::istringstream in(text);
    const bool ok = im.Read(in, false);
    messages = im.Messages();
    return ok;
  }
  // The job's ASME III code data as the import stored them.
  vormdoc::TAsme3Data Asme3Data() const {
    const int c = doc.GetAnalysisParams().design_code, e = doc.GetAnalysisParams().code_year;
    std::vector<char> bytes(vormdoc::TAsme3Data::kSize);
    doc.GetCodeData(c, e, bytes.data(), bytes.size());
    return vormdoc::DecodeRecord<vormdoc::TAsme3Data>(bytes);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : messages) t.push_back(m.text);
    return t;
  }
  bool Shown(const std::string& text) const {
    for (const auto& m : messages)
      if (m.text == text) return true;
    return false;
  }
  vormdoc::TBranchEndLabel LabelNamed(const std::string& name) const {
    vormdoc::TBranchEndLabel l;
    doc.GetLabel(doc.FindLabel(name), l);
    return l;
  }
  vormdoc::TVormPoint PointOf(const std::string& label) const {
    vormdoc::TVormPoint p;
    doc.GetPoint(LabelNamed(label).point, p);
    return p;
  }
};

}  // namespace importtest
