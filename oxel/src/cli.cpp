#include "cli.hpp"

#include <climits>

namespace oxel {

int DecimalPrefix(const std::string& text) {
  std::size_t k = 0;
  while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
  bool negative = false;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
  long long value = 0;
  for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
    value = value * 10 + (text[k] - '0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;  // held, never overflows
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void CLI::Parse(const std::vector<std::string>& params) {
  for (const std::string& p : params) ParseParam(p);
}

static bool IsTestWord(const std::string& text) {
  return text.compare(0, 4, "TEST") == 0 || text.compare(0, 4, "test") == 0;
}

void CLI::ParseParam(const std::string& param) {
  if (param.empty()) return;
  const bool dash = param[0] == '-';
  const bool slashTest = param[0] == '/' && IsTestWord(param.substr(1));
  if (dash || slashTest) {
    ParseTestSwitch(param.substr(1));
    return;
  }
  if (file_name.empty()) file_name = param;
}

void CLI::ParseTestSwitch(const std::string& text) {
  if (!IsTestWord(text) || text.size() < 5) return;
  const std::string rest = text.substr(5);
  std::vector<std::string> fields;
  std::string field;
  for (char c : rest) {
    if (c == ':') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  if (fields.size() != 4) return;
  test1 = DecimalPrefix(fields[0]);
  test2 = DecimalPrefix(fields[1]);
  test3 = DecimalPrefix(fields[2]) != 0;
  test4 = DecimalPrefix(fields[3]);
  test_switch = true;
}

}  // namespace oxel
