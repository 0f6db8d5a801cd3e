#pragma once

#include "platform/busycursor.h"
#include "platform/filedialog.h"
#include "platform/hostinfo.h"
#include "platform/mail.h"
#include "platform/messagebox.h"
#include "platform/shell.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTime>
#include <gtest/gtest.h>

// Records every message box and answers from a script; with the script empty
// it answers the box's default. Installed for its lifetime.
class RecordingMessageBox final : public MessageBoxService {
  public:
    struct Shown {
        QString text;
        QString title;
        MsgIcon icon;
        MsgButtons buttons;
    };

    RecordingMessageBox() { setMessageBoxService(this); }
    ~RecordingMessageBox() override { setMessageBoxService(nullptr); }

    MsgAnswer show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                   MsgAnswer defaultAnswer) override {
        shown.append({text, title, icon, buttons});
        return answers.isEmpty() ? defaultAnswer : answers.dequeue();
    }

    QStringList texts() const {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }
    const Shown& last() const { return shown.last(); }

    QList<Shown> shown;
    QQueue<MsgAnswer> answers;
};

// The messages shown, in order, each with the title and the icon.
inline void expectMessages(const RecordingMessageBox& boxes, const QStringList& texts, const QString& title,
                           MsgIcon icon) {
    EXPECT_EQ(boxes.texts(), texts);
    for (const auto& shown : boxes.shown) {
        EXPECT_EQ(shown.title, title);
        EXPECT_EQ(shown.icon, icon);
    }
}

// The moment every test runs at, unless it moves the clock itself: the one
// "today" of the suite.
inline const QDateTime kTestNow{QDate(2026, 12, 14), QTime(10, 30)};

// Host info with every value pinned, the clock at kTestNow; starts from an
// Italian workstation.
class FakeHostInfo final : public HostInfo {
  public:
    FakeHostInfo() { setHostInfo(this); }
    ~FakeHostInfo() override { setHostInfo(nullptr); }

    QString computerName() const override { return name; }
    QString shortDatePattern() const override { return datePattern; }
    QString longDate(const QDate& date) const override {
        return QLocale(QLocale::Italian, QLocale::Italy).toString(date, longDatePattern);
    }
    QString decimalSeparator() const override { return decimal; }
    QString tempPath() const override { return temp; }
    QString prepareTempPath() const override { return tempProblem; }
    QString programFolder() const override { return folder; }
    QSize screenSize() const override { return screen; }
    QDateTime now() const override { return clock; }

    QString name = QStringLiteral("PC07");
    QString datePattern = QStringLiteral("dd/MM/yyyy");
    QString longDatePattern = QStringLiteral("dddd d MMMM yyyy");
    QString decimal = QStringLiteral(",");
    QString temp = QStringLiteral("/tmp");
    QString tempProblem; // why the temporary folder cannot be used
    QString folder = QStringLiteral("/tmp");
    QSize screen{1024, 768};
    QDateTime clock = kTestNow;
};

// Counts the hourglass switches and tells whether it is on.
class RecordingBusyCursor final : public BusyCursorService {
  public:
    RecordingBusyCursor() { setBusyCursorService(this); }
    ~RecordingBusyCursor() override { setBusyCursorService(nullptr); }
    void setBusy(bool b) override {
        busy = b;
        (b ? shownCount : clearedCount)++;
    }
    bool busy = false;
    int shownCount = 0;
    int clearedCount = 0;
};

// Records what would have been opened or started; answers as scripted.
class RecordingShell final : public ShellService {
  public:
    RecordingShell() { setShellService(this); }
    ~RecordingShell() override { setShellService(nullptr); }
    bool open(const QString& pathOrUrl) override {
        opened << pathOrUrl;
        return openResult;
    }
    bool launch(const QString& program, const QStringList& arguments) override {
        launched << (QStringList{program} + arguments);
        return launchResult;
    }
    QStringList opened;
    QList<QStringList> launched;
    bool openResult = true;
    bool launchResult = true;
};

// Records every message handed to the mail seam, with the command it was
// given; answers with a scripted result (success by default).
class RecordingMail final : public MailService {
  public:
    struct Sent {
        MailMessage message;
        QStringList command;
    };

    RecordingMail() { setMailService(this); }
    ~RecordingMail() override { setMailService(nullptr); }
    MailResult send(const MailMessage& message, const QStringList& command) override {
        sent.append({message, command});
        return result;
    }
    QList<Sent> sent;
    MailResult result;
};

// Answers the file dialogs with scripted paths ("" cancels); with the script
// empty it cancels. Records every request.
class RecordingFileDialog final : public FileDialogService {
  public:
    RecordingFileDialog() { setFileDialogService(this); }
    ~RecordingFileDialog() override { setFileDialogService(nullptr); }

    bool getOpenFileName(const FileDialogRequest& request, QString& chosen) override {
        opened.append(request);
        return answer(chosen);
    }
    bool getSaveFileName(const FileDialogRequest& request, QString& chosen) override {
        saved.append(request);
        return answer(chosen);
    }

    QList<FileDialogRequest> opened;
    QList<FileDialogRequest> saved;
    QQueue<QString> answers;

  private:
    bool answer(QString& chosen) {
        const QString a = answers.isEmpty() ? QString() : answers.dequeue();
        if (a.isEmpty())
            return false;
        chosen = a;
        return true;
    }
};
