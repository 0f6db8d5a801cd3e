/*
 * Gives the file dialog in use through a seam: an installed or overriding service when one is set,
 * else one that shows nothing.
 */
#include "platform/filedialog.h"

#include "platform/seam.h"

namespace {

// Both requests return false and leave chosen untouched, so every caller takes its cancel path.
class NoFileDialog final : public FileDialogService {
  public:
    bool getOpenFileName(const FileDialogRequest& /*request*/, QString& /*chosen*/) override { return false; }
    bool getSaveFileName(const FileDialogRequest& /*request*/, QString& /*chosen*/) override { return false; }
};

using FileDialogSeam = Seam<FileDialogService, NoFileDialog>;

} // namespace

FileDialogService& fileDialogService() {
    return FileDialogSeam::current();
}

void setFileDialogService(FileDialogService* service) {
    FileDialogSeam::setOverride(service);
}

void installFileDialogService(FileDialogService* service) {
    FileDialogSeam::install(service);
}
