// Reading of the source tables in data/: "|"-separated fields, "#" comment lines, "-" for a
// number that is not given, "KEY=value" pairs.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace libfiles::gen {

class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Row {
  std::string where;  // "file:line" for messages
  std::vector<std::string> fields;

  const std::string& tag() const { return fields.front(); }
  // Field i (0 is the tag); an error naming the row when it is missing.
  const std::string& at(std::size_t i) const;
  // A number field: "-" gives the "not given" value; anything else must be a whole number.
  double number(std::size_t i) const;
  int integer(std::size_t i) const;
  // Units field "in" (0) or "mm" (1).
  int units(std::size_t i) const;
  // Fields from i on as KEY=value pairs with numeric values.
  std::vector<std::pair<std::string, double>> pairs(std::size_t from) const;
  // The same pairs with their values as written.
  std::vector<std::pair<std::string, std::string>> text_pairs(std::size_t from) const;
  // Requires exactly n fields.
  void expect(std::size_t n) const;
  [[noreturn]] void fail(const std::string& message) const;
};

std::vector<Row> ReadTable(const std::filesystem::path& path);

double ParseNumber(const std::string& text, const std::string& where);

}  // namespace libfiles::gen
