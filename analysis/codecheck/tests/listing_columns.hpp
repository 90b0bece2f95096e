// Which heading stands over each value of a listing line: the words of a line with their columns,
// and for each word of a data line the heading words whose columns it shares.
#pragma once
#include <sstream>
#include <string>
#include <vector>

namespace listing_columns {

struct Word {
  int first = 0, last = 0;   // columns from 1
  std::string text;
};

// The words of a line, separated by blanks; "<--- A TITLE --->" is one word.
inline std::vector<Word> words(const std::string& line) {
  std::vector<Word> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t j = i;
    if (line[i] == '<') {
      j = line.find('>', i);
      j = j == std::string::npos ? line.size() : j + 1;
    } else {
      while (j < line.size() && line[j] != ' ') ++j;
    }
    out.push_back({static_cast<int>(i) + 1, static_cast<int>(j), line.substr(i, j - i)});
    i = j;
  }
  return out;
}

// The heading words of `heading` whose columns overlap those of `w`, joined by blanks.
inline std::string over(const std::string& heading, const Word& w) {
  std::string s;
  for (const Word& h : words(heading))
    if (h.first <= w.last && w.first <= h.last) s += (s.empty() ? "" : " ") + h.text;
  return s;
}

// For each word of `line`: the heading words over it.
inline std::vector<std::string> headings_over(const std::string& line, const std::string& heading) {
  std::vector<std::string> out;
  for (const Word& w : words(line)) out.push_back(over(heading, w));
  return out;
}

// The words of a line as texts.
inline std::vector<std::string> texts(const std::string& line) {
  std::vector<std::string> out;
  for (const Word& w : words(line)) out.push_back(w.text);
  return out;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The index of the first line at or after `from` that holds every one of `parts`; -1 for none.
inline int find_line(const std::vector<std::string>& ls, const std::vector<std::string>& parts, int from = 0) {
  for (int k = from; k < static_cast<int>(ls.size()); ++k) {
    bool all = true;
    for (const std::string& p : parts) all = all && ls[static_cast<std::size_t>(k)].find(p) != std::string::npos;
    if (all) return k;
  }
  return -1;
}

// A table's heading lines (the line of the column names and the group line above it) and the
// first data line after them that holds every one of `row_parts`.
struct Headed {
  std::string group, names, row;
  bool found = false;
};
inline Headed headed_row(const std::string& text, const std::vector<std::string>& names_parts,
                         const std::vector<std::string>& row_parts, int from = 0) {
  const std::vector<std::string> ls = lines(text);
  const int h = find_line(ls, names_parts, from);
  if (h < 1) return {};
  const int r = find_line(ls, row_parts, h + 1);
  if (r < 0) return {};
  return {ls[static_cast<std::size_t>(h - 1)], ls[static_cast<std::size_t>(h)], ls[static_cast<std::size_t>(r)], true};
}

}  // namespace listing_columns
