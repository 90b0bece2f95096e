#include "tables.hpp"

#include <charconv>
#include <fstream>

#include "libfiles/common.hpp"

namespace libfiles::gen {

namespace {

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

double ParseNumber(const std::string& text, const std::string& where) {
  if (text == "-") return UnsetValue;
  double v = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto r = std::from_chars(first, last, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != last || !std::isfinite(v))
    throw TableError(where + ": not a number: \"" + text + "\"");
  return v;
}

const std::string& Row::at(std::size_t i) const {
  if (i >= fields.size()) fail("field " + std::to_string(i + 1) + " is missing");
  return fields[i];
}

double Row::number(std::size_t i) const { return ParseNumber(at(i), where); }

int Row::integer(std::size_t i) const {
  const std::string& t = at(i);
  int v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) fail("not an integer: \"" + t + "\"");
  return v;
}

int Row::units(std::size_t i) const {
  const std::string& t = at(i);
  if (t == "in") return 0;
  if (t == "mm") return 1;
  fail("units must be in or mm, not \"" + t + "\"");
}

std::vector<std::pair<std::string, std::string>> Row::text_pairs(std::size_t from) const {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = from; i < fields.size(); ++i) {
    std::size_t eq = fields[i].find('=');
    if (eq == std::string::npos || eq == 0) fail("expected KEY=value, not \"" + fields[i] + "\"");
    out.emplace_back(Trim(fields[i].substr(0, eq)), Trim(fields[i].substr(eq + 1)));
  }
  return out;
}

std::vector<std::pair<std::string, double>> Row::pairs(std::size_t from) const {
  std::vector<std::pair<std::string, double>> out;
  for (auto& [key, value] : text_pairs(from)) out.emplace_back(std::move(key), ParseNumber(value, where));
  return out;
}

void Row::expect(std::size_t n) const {
  if (fields.size() != n)
    fail("expected " + std::to_string(n) + " fields, found " + std::to_string(fields.size()));
}

void Row::fail(const std::string& message) const { throw TableError(where + ": " + message); }

std::vector<Row> ReadTable(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw TableError(path.string() + ": cannot open the table");
  std::vector<Row> rows;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    Row row;
    row.where = path.filename().string() + ":" + std::to_string(n);
    std::size_t start = 0;
    while (true) {
      std::size_t bar = t.find('|', start);
      row.fields.push_back(Trim(t.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace libfiles::gen
