// "Save view as DXF": the file dialog, the template read from the data folder, the file written
// whole under a temporary name and renamed, and the failures shown as catalogue messages.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "plat/ui_services.hpp"
#include "uilib/filename.hpp"
#include "uilib/view.hpp"
#include "vormdoc/document.hpp"
#include "vormexport/dxf.hpp"
#include "vormbase/message_catalogue.hpp"

namespace vormexport {

namespace fs = std::filesystem;

namespace {

// Writes the bytes to a new file beside the target and renames it over the target; false (the
// target untouched, the temporary file removed) when any step fails.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  // A target that exists but may not be written stays as it is, as an open for writing would
  // have refused it.
  if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) return false;
  const fs::path target(path);
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  if (target.parent_path().empty()) temp = "." + target.filename().string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    ::unlink(temp.c_str());
    return false;
  }
  // The new file gets the usual permissions of a created file, not the private ones of mkstemp.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  fs::permissions(temp, static_cast<fs::perms>(0666 & ~mask), ec);
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

uilib::Vector3D VerticalDirection() {
  switch (uilib::ViewCamera().orientation.GetVerticalAxis()) {
    case 'X': return {1.0, 0.0, 0.0};
    case 'Z': return {0.0, 0.0, 1.0};
    default: return {0.0, 1.0, 0.0};
  }
}

}  // namespace

void WriteDxfFromTemplate(const std::string& output_path, TDXFOptions options, const vormdoc::TDoc& doc,
                          const std::string& template_path, DxfViewSize view) {
  std::ifstream in(template_path, std::ios::binary);
  if (!in) throw DXFWrapper::DXF_Exception(kTemplateMissing);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw DXFWrapper::DXF_Exception(kTemplateMissing);
  const DxfViewFrame frame =
      MeasureViewFrame(view.width, view.height, VerticalDirection(), uilib::ViewCamera().orientation.GetRotation());
  if (!ReplaceFile(output_path, BuildDxfText(text, options, doc, frame)))
    throw DXFWrapper::DXF_Exception(kOutputFailed);
}

void ShowDxfError(QWidget* owner, int code) {
  plat::Ui().MessageBox(owner, vormshell::MessageCatalogue(code), "", plat::MB_OK);
}

void ExportViewToDxf(QWidget* owner, const vormdoc::TDoc& doc, TDXFOptions options, DxfViewSize view,
                     const std::string& data_folder, const std::string& job_folder) {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Save;
  req.filter = "DXF image files (*.DXF)|*.DXF|";
  req.default_ext = ".DXF";
  req.initial_name = doc.GetAnalysisParams().model_name.str();
  req.initial_folder = job_folder;
  req.overwrite_prompt = true;
  const std::optional<std::string> chosen = plat::Ui().ChooseFile(nullptr, req);
  if (!chosen || chosen->empty()) return;
  const std::string path = uilib::FileName(*chosen).GetFullName();
  try {
    WriteDxfFromTemplate(path, options, doc, data_folder + "/base.dxf", view);
  } catch (const DXFWrapper::DXF_Exception& e) {
    ShowDxfError(owner, e.Code());
  }
}

}  // namespace vormexport
