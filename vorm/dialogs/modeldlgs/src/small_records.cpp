#include "modeldlgs/small_records.hpp"

#include "editops/editops.hpp"
#include "vormdoc/record_io.hpp"

namespace modeldlgs {

void AddMessageIf(bool condition, int code, const std::string& text, std::vector<CheckMessage>& list) {
  if (condition) list.push_back({code, text});
}

void AddWarningIf(bool condition, const std::string& text, std::vector<CheckMessage>& list) {
  AddMessageIf(condition, kWarningCode, text, list);
}

plat::QuestionButton QuestionButton(int command, const std::string& caption, const std::string& explanation) {
  return {command, explanation.empty() ? caption : caption + "\n" + explanation};
}

libfiles::CBend BendNamed(const std::string& name) {
  libfiles::CBend b;
  b.Init();
  b.name.assign(name.substr(0, 15));
  b.weld1 = libfiles::CText<4>();
  b.weld2 = libfiles::CText<4>();
  return b;
}

namespace {

// The defaults' stored image, replaced by the job's data when they belong to its code.
template <class Block>
void LoadCodeData(Block& block) {
  std::vector<char> image = vormdoc::EncodeRecord(block);
  editops::GetComplianceBlock(image.data(), image.size());
  block = vormdoc::DecodeRecord<Block>(image, "code compliance data");
}

}  // namespace

void LoadAsme3CodeData(vormdoc::TAsme3Data& block) {
  block = vormdoc::TAsme3Data();
  LoadCodeData(block);
}

void LoadBS806CodeData(vormdoc::TBS806Table& table) {
  table = vormdoc::TBS806Table();
  table.sectionalised = 0;
  table.reserved = {};
  // A combination row's texts start with the digit zero and its factor is not given.
  for (auto& row : table.occasional) {
    row.stress_factor = vormdoc::UnsetValue;
    row.sustained.assign("0");
    for (auto& l : row.loads) l.assign("0");
  }
  LoadCodeData(table);
}

}  // namespace modeldlgs
