#pragma once

#include <QString>

// The common file dialog: a file to open or a name to save under. Windows
// ask through this seam so that tests can answer with a path or a cancel.

struct FileDialogRequest {
    QString title;
    QString filter;           // a pattern such as "*.jpg"; "*" for every file
    QString defaultExtension; // added to a typed name without one; "" for none
    QString initialFolder;    // "" for the dialog's own choice
    QString fileName;         // proposed name or full path; "" for none
    bool fileMustExist = false;
    bool promptOverwrite = false;
    bool hideReadOnly = false;
    bool keepCurrentFolder = false;
    bool noReadOnlyResult = false;
};

class FileDialogService {
  public:
    virtual ~FileDialogService() = default;
    // The chosen file's full path; false when the user cancelled.
    virtual bool getOpenFileName(const FileDialogRequest& request, QString& chosen) = 0;
    virtual bool getSaveFileName(const FileDialogRequest& request, QString& chosen) = 0;
};

// The service in use: the installed one (start-up installs Qt's dialogs,
// forms/filedialogs.h), else one that cancels, since without a user
// interface nobody can choose.
FileDialogService& fileDialogService();
// Replace the service (tests); nullptr restores the production one.
void setFileDialogService(FileDialogService* service);
// The production service of the user interface.
void installFileDialogService(FileDialogService* service);
