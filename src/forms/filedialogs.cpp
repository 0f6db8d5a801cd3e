/*
 * Shows Qt's own file dialogs, not the native ones, behind the file-dialog service:
 * installFileDialogs registers one static QtFileDialogs. Its open and save calls both build a
 * ChoosingDialog from the request and run it modally. The dialog maps the request's options onto
 * QFileDialog settings. When read-only results are refused, it beeps and stays open on an existing
 * file the user cannot write. A chosen path comes back through the out parameter only when the
 * dialog is accepted with a selection.
 */
#include "forms/filedialogs.h"

#include "platform/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Refuses, like the workstation's dialog, a file the user may not write when
// read-only files are not to be returned: the dialog stays open.
class ChoosingDialog final : public QFileDialog {
  public:
    ChoosingDialog(const FileDialogRequest& request, bool save)
        : QFileDialog(QApplication::activeWindow(), request.title), m_noReadOnly(request.noReadOnlyResult) {
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
        if (!request.filter.isEmpty())
            setNameFilter(request.filter);
        if (!request.defaultExtension.isEmpty())
            setDefaultSuffix(request.defaultExtension);
        const QFileInfo proposed(request.fileName);
        // The initial folder wins over the folder of an absolute proposed name; with no initial
        // folder and name "/data/out.txt", the dialog opens in /data and preselects out.txt.
        if (!request.initialFolder.isEmpty())
            setDirectory(request.initialFolder);
        else if (proposed.isAbsolute())
            setDirectory(proposed.absolutePath());
        if (!request.fileName.isEmpty())
            selectFile(proposed.isAbsolute() ? proposed.fileName() : request.fileName);
    }

    void accept() override {
        if (m_noReadOnly) {
            // Only existing files are checked, so a new name typed for saving passes.
            for (const QString& file : selectedFiles()) {
                const QFileInfo info(file);
                if (info.isFile() && !info.isWritable()) {
                    QApplication::beep();
                    return;
                }
            }
        }
        QFileDialog::accept();
    }

  private:
    bool m_noReadOnly;
};

class QtFileDialogs final : public FileDialogService {
  public:
    bool getOpenFileName(const FileDialogRequest& request, QString& chosen) override {
        return run(request, false, chosen);
    }
    bool getSaveFileName(const FileDialogRequest& request, QString& chosen) override {
        return run(request, true, chosen);
    }

  private:
    static bool run(const FileDialogRequest& request, bool save, QString& chosen) {
        ChoosingDialog dialog(request, save);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        chosen = dialog.selectedFiles().constFirst();
        return true;
    }
};

} // namespace

void installFileDialogs() {
    // Static, so the object outlives every call made through the installed pointer.
    static QtFileDialogs dialogs;
    installFileDialogService(&dialogs);
}
