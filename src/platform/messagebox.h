#pragma once

#include <QString>

// Message boxes go through this seam so that windows can be driven in tests
// with recorded texts and scripted answers.
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

// Title used when a caller gives none (the program's own name).
inline const QString kDefaultMsgTitle = QStringLiteral("Velmaro");

class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    virtual MsgAnswer show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                           MsgAnswer defaultAnswer) = 0;
};

// The service in use: the installed one (start-up installs Qt message boxes,
// forms/messageboxdialog.h), else one that writes the text to the error
// output and takes the default answer.
MessageBoxService& messageBoxService();
// Replace the service (tests); nullptr restores the production one.
void setMessageBoxService(MessageBoxService* service);
// The production service of the user interface.
void installMessageBoxService(MessageBoxService* service);

// Shorthand for the common case.
MsgAnswer showMessage(const QString& text, const QString& title = kDefaultMsgTitle,
                      MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                      MsgAnswer defaultAnswer = MsgAnswer::Ok);
