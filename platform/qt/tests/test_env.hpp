// Small helpers of the platform tests: a temporary folder and environment overrides.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "talvtest/temp_dir.hpp"

namespace test {

using talvtest::TempDir;

// Sets (or with nullopt unsets) a variable for the object's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace test
