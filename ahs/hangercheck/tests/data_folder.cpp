// The tests and the programs they start read the support catalogues that this build ships
// (share/TALV_608 beside bin), unless the environment names another data folder.
#include <cstdlib>
#include <string>

namespace {

const bool kDataFolderSet = [] {
  const std::string share = std::string(TALV_BIN_DIR) + "/../share";
  return ::setenv("TALV_DATA_DIR", share.c_str(), 0) == 0;
}();

}  // namespace
