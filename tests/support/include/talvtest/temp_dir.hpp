// A temporary folder for one test, removed with its files afterwards; whole-file access and
// the lines of a text.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvtest {

inline std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// The lines of a text, split at line feeds; a last line without line feed counts too.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class TempDir {
 public:
  // A fresh folder "talv_<tag>_XXXXXX" under the system's temporary folder; a "/" in the tag
  // (parameterised test names) becomes "_".
  explicit TempDir(std::string tag = "test") {
    for (char& c : tag)
      if (c == '/') c = '_';
    std::string tmpl = (std::filesystem::temp_directory_path() / ("talv_" + tag + "_XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + tmpl);
    path_ = tmpl;
  }
  ~TempDir() {
    // A test may have taken the owner's rights away; give them back so that all is removed.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  const std::string& str() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::filesystem::path operator/(const std::string& name) const { return std::filesystem::path(path_) / name; }

  void write(const std::string& name, const std::string& text) const { write_file(file(name), text); }
  std::string read(const std::string& name) const { return read_file(file(name)); }

 private:
  std::string path_;
};

}  // namespace talvtest
