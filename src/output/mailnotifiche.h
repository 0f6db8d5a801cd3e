#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The notification mails of the activity workspace: each procedure reads one
// row, composes recipient, subject and body, and hands them to inviaMail.
// A blank or not whole number, a missing row or a missing address sends
// nothing and shows nothing.

// A mail as composed.
struct MailDraft {
    QString recipient; // addresses separated by ","
    QString subject;
    QString body;
};

// A value of a row; nothing for Null.
using NullableText = std::optional<QString>;

// The new-activity row (the activity, its project and company, the
// operator's address, the responsible's name, the kind's description).
struct NewActivityMailRow {
    NullableText ditta, idProgetto, descrizioneProgetto, descrizioneAttivita, note, descrizioneTipoAttivita,
        descrizioneResponsabile, indirizzoEmail;
    std::optional<QDate> dataStato;
};
// Nothing when the operator has no address. today and its long-date text
// stand in for a missing state date and go into the subject.
std::optional<MailDraft> composeNewActivityMail(const NewActivityMailRow& row, const QDate& today,
                                                const QString& todayLongDate);

// The closed-order row (the order, its project, company, module and the
// requester's address).
struct OrderClosedMailRow {
    NullableText ditta, idLumo03, descrizioneProgetto, descrizioneModulo, destinazione, descrizioneOdl, stato,
        indirizzoEmail;
};
// Nothing when the requester has no address.
std::optional<MailDraft> composeOrderClosedMail(const OrderClosedMailRow& row);

// The end-of-programming-date row.
struct EndDateMailRow {
    NullableText idLumo03, descrizione, ditta, nomeProgrammatore, emailRilevatore;
};
// Nothing when the requester has no address. Dates are ddmmyy.
std::optional<MailDraft> composeEndDateMail(const EndDateMailRow& row, const QString& dataPrecedente,
                                            const QString& dataNuova, const QStringList& altriDestinatari);

// The operator of a newly created consulting activity is told it exists.
void inviaMailNuovaAttivita(const QString& idProgetto, const QString& idAttivita);
// The requester of a work order is told it has been closed or annulled.
void inviaMailChiusuraLumo03(const QString& idLumo03);
// The requester and the further addresses are told the order's
// end-of-programming date has been set (no previous date) or changed.
void inviaMailVariazioneDataFineLumo03(const QString& idLumo03, const QString& dataPrecedente,
                                       const QString& dataNuova, const QStringList& altriDestinatari);
