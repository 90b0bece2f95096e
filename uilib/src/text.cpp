#include "uilib/text.hpp"

#include <cmath>
#include <locale>
#include <sstream>

#include "rt/format.hpp"
#include "talv/tllib.hpp"

namespace uilib {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c <= 0xFFFF) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

template <class Char>
std::vector<std::basic_string<Char>> Split(std::basic_string_view<Char> s, Char sep) {
  std::vector<std::basic_string<Char>> fields;
  if (s.empty()) return fields;
  std::basic_string<Char> field;
  for (Char c : s) {
    if (c == sep) {
      fields.push_back(std::move(field));
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

}  // namespace

std::string WideToUtf8(const char16_t* begin, const char16_t* end) {
  std::string out;
  out.reserve(static_cast<std::size_t>(end - begin));
  for (const char16_t* p = begin; p != end;) {
    char32_t u = *p++;
    char32_t c = u;
    if (u >= 0xD800 && u <= 0xDFFF) {
      if (u <= 0xDBFF && p != end) {
        char32_t v = *p++;  // used up whether or not it completes the pair
        c = (v >= 0xDC00 && v <= 0xDFFF) ? 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00) : kReplacement;
      } else {
        c = kReplacement;
      }
    }
    AppendUtf8(out, c);
  }
  return out;
}

WideText Utf8ToWide(const char* begin, const char* end) {
  WideText out;
  out.reserve(static_cast<std::size_t>(end - begin));
  const auto* p = reinterpret_cast<const unsigned char*>(begin);
  const auto* e = reinterpret_cast<const unsigned char*>(end);
  while (p != e) {
    const unsigned char* lead = p;
    unsigned b = *p++;
    if (b < 0x80) {
      out.push_back(static_cast<char16_t>(b));
      continue;
    }
    int more;
    char32_t c;
    if (b <= 0xC1 || b > 0xF4) {
      out.push_back(static_cast<char16_t>(kReplacement));
      continue;
    } else if (b <= 0xDF) {
      more = 1;
      c = b & 0x1F;
    } else if (b <= 0xEF) {
      more = 2;
      c = b & 0x0F;
    } else {
      more = 3;
      c = b & 0x07;
    }
    bool broken = false;
    for (int i = 0; i < more; ++i) {
      if (p == e) {
        broken = true;
        break;
      }
      unsigned t = *p++;  // a wrong byte is used up with the broken sequence
      if ((t & 0xC0) != 0x80) {
        broken = true;
        break;
      }
      c = (c << 6) | (t & 0x3F);
    }
    if (broken) {
      out.push_back(static_cast<char16_t>(kReplacement));
      continue;
    }
    const char32_t minimum = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c < minimum) {
      // Rejected value: the continuation bytes are examined again as lead bytes.
      out.push_back(static_cast<char16_t>(kReplacement));
      p = lead + 1;
      continue;
    }
    if (c > 0xFFFF) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string ToUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsNoMessagesCount(std::string_view line) { return TLLIB::IS_NO_MESSAGES_COUNT(line); }

void Trim(std::string& s) {
  std::size_t end = s.size();
  while (end > 1 && s[end - 1] == ' ') --end;
  s.erase(end);
  std::size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  s.erase(0, start);
}

std::string Trimmed(std::string s) {
  Trim(s);
  return s;
}

std::vector<std::string> SplitText(std::string_view s, char sep) { return Split<char>(s, sep); }

std::vector<WideText> SplitWideText(std::u16string_view s, char16_t sep) { return Split<char16_t>(s, sep); }

std::vector<std::string> SplitWords(std::string_view s) {
  std::vector<std::string> words;
  std::string word;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == ',') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

double TextToDouble(const char* text) {
  if (text == nullptr) return 0.0;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0.0;
  in >> v;
  return in.fail() ? 0.0 : v;
}

bool ReadNumber(std::string_view text, double& value) { return rt::read_number(text, value); }

bool ReadWholeNumber(std::string_view text, int& value) { return rt::read_whole_number(text, value); }

std::string NotANumberText(std::string_view typed) {
  return "\"" + std::string(typed) + "\" is not a number. Numbers are written as 12, -0.5 or 2e11 (1.2e-5, 2e+11).";
}

namespace {

// A refusal's reason followed by what the field keeps.
std::string WithKept(std::string reason, std::string_view kept) {
  reason += kept.empty() ? " The field is left empty." : " The field keeps " + std::string(kept) + ".";
  return reason;
}

}  // namespace

std::string NotANumberMessage(std::string_view typed, std::string_view kept) {
  return WithKept(NotANumberText(typed), kept);
}

std::string NotAChoiceMessage(std::string_view typed, const std::vector<std::string>& choices, std::string_view kept) {
  std::string m = "\"" + std::string(typed) + "\" is not one of the choices";
  for (std::size_t i = 0; i < choices.size() && i < 10; ++i) m += (i ? ", " : ": ") + choices[i];
  if (choices.size() > 10) m += ", ...";
  m += choices.empty() ? " (the list offers none)." : ".";
  return WithKept(m, kept);
}

std::string NotAWholeNumberMessage(std::string_view typed, std::string_view kept) {
  return WithKept("\"" + std::string(typed) + "\" is not a whole number. Whole numbers are written in digits, as 2 or 12.",
                  kept);
}

std::string DoubleToString(double v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << v;
  return out.str();
}

std::string NumberToString(double v) { return DoubleToString(v); }

}  // namespace uilib
