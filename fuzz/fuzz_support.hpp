// What the fuzz targets share: the bytes of an input as a file of a per-process scratch folder,
// for the readers that take a file name or a unit of the run time.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzsup {

// A scratch folder of this process, made on first use and removed at exit.
inline const std::string& folder() {
  // Kept for the whole run (the exit handler still needs it), so never destroyed.
  static const std::string* const dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "talv_fuzz_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder(), ec);
    });
    return new std::string(pattern);
  }();
  return *dir;
}

// Writes the bytes as `name` in the scratch folder and returns its path.
inline std::string write(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = folder() + "/" + name;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzzsup
