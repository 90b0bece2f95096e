// Small shared records and helpers: the message list of the vessel range checks, the answer of
// the shared question box, the bend record made from a name, and the loaders of the ASME III
// and BS 806 code compliance data.
#pragma once
#include <string>
#include <vector>

#include "libfiles/bend.hpp"
#include "plat/ui_services.hpp"
#include "vormdoc/blocks.hpp"

namespace modeldlgs {

// One message of a list: a bit value naming the condition (0x4000 for warnings) and its text.
struct CheckMessage {
  int code = 0;
  std::string text;
};
inline constexpr int kWarningCode = 0x4000;
void AddMessageIf(bool condition, int code, const std::string& text, std::vector<CheckMessage>& list);
void AddWarningIf(bool condition, const std::string& text, std::vector<CheckMessage>& list);

// A button of the question box: the caption, with the explanation on a second line when given.
plat::QuestionButton QuestionButton(int command, const std::string& caption, const std::string& explanation);

// A bend with the defaults, at most 15 characters of the name and both weld codes empty.
libfiles::CBend BendNamed(const std::string& name);

// Fill the caller's block with the defaults and then with the job's stored data, when the job's
// data belong to its design code.
void LoadAsme3CodeData(vormdoc::TAsme3Data& block);
void LoadBS806CodeData(vormdoc::TBS806Table& table);

}  // namespace modeldlgs
