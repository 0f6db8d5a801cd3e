/*
 * Composes and sends the notification mails of three events. Each inviaMail procedure turns its id
 * text into a whole number, reads one row by it and copies the columns into a row struct, with
 * Null as an empty optional. It then passes the struct to the matching compose function, which
 * builds recipient, subject and body, or nothing when the address is missing. The compose
 * functions only format and read no database. Sending comes after the record set is closed and
 * outside the try, so only a failed read reaches mostraMailNonInviata.
 */
#include "output/mailnotifiche.h"

#include "common/error.h"
#include "common/errorbox.h"
#include "common/fieldtext.h"
#include "common/textchecks.h"
#include "db/mailqueries.h"
#include "db/sqlquote.h"
#include "output/modmail.h"
#include "platform/hostinfo.h"

#include <QHash>

namespace {

// A mail whose row cannot be read is not sent, and the user is told: after
// what its save stored, which the failure leaves as it is.
void mostraMailNonInviata(const VelmaroError& e, const QString& salvato) {
    // The first text is left empty, and the line saying no mail was sent is appended to the
    // saved-part text after a CRLF.
    mostraSalvataggioFallito(
        e, Avanzamento::Entrambi,
        RigheSalvataggio{QString(), salvato + QStringLiteral("\r\nLa mail non è stata inviata.")});
}

const QString kCrLf = QStringLiteral("\r\n");
const QString kPara = QStringLiteral("\r\n\r\n");
const QString kLf = QStringLiteral("\n");

QString orHyphens(const NullableText& value, int count) {
    // Null becomes a run of count hyphens, so a Null company with count 22 shows as 22 hyphens; an
    // empty but non-Null value stays empty.
    return value ? *value : QString(count, QLatin1Char('-'));
}

// Upper case without trailing blanks, as the subjects show the company.
QString subjectCompany(const QString& ditta) {
    return trimTrailingSpaces(ditta.toUpper());
}

// From the first character up to and including the first line feed; "" when
// there is none.
QString firstLine(const QString& text) {
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    // The line feed is kept: "A\nB" gives "A\n", while a text with no line feed, even a non-empty
    // one, gives "".
    return lf < 0 ? QString() : text.left(lf + 1);
}

QString destinationText(const QString& code) {
    static const QHash<QString, QString> names{{QStringLiteral("G"), QStringLiteral("Garanzia")},
                                               {QStringLiteral("F"), QStringLiteral("Fatturazione")},
                                               {QStringLiteral("C"), QStringLiteral("Contratto")},
                                               {QStringLiteral("S"), QStringLiteral("Sviluppo")},
                                               {QStringLiteral("I"), QStringLiteral("Investimenti")},
                                               {QStringLiteral("P"), QStringLiteral("A Carico Progetto")}};
    // Codes match in any case, so "g" gives Garanzia. Any other code, including the six hyphens of
    // a Null destination, gives "------".
    return names.value(code.toUpper(), QStringLiteral("------"));
}

// ddmmyy as dd/mm/yyyy; "" unless six characters.
QString mailDate(const QString& ddmmyy) {
    return convertiDataGGMMAA(ddmmyy);
}

std::optional<qint32> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    // Text that isSqlInteger rejects gives nothing. toInt's ok flag also rejects values outside
    // qint32, so "3000000000" gives nothing.
    if (!isSqlInteger(t))
        return std::nullopt;
    bool ok = false;
    const qint32 value = t.toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

NullableText nullable(const RecordSet& rs, const QString& column) {
    const Field f = rs.field(column);
    // Non-Null text is kept as stored, blanks included.
    return f.isNull() ? NullableText() : NullableText(f.toString());
}

void send(const std::optional<MailDraft>& draft) {
    // No draft, from a missing row or address, means nothing is sent and no one is told.
    if (draft)
        inviaMail(draft->recipient, draft->subject, draft->body, QString(), true);
}

} // namespace

std::optional<MailDraft> composeNewActivityMail(const NewActivityMailRow& row, const QDate& today,
                                                const QString& todayLongDate) {
    // Without the operator's address no mail is composed, whatever else the row holds.
    if (!row.indirizzoEmail)
        return std::nullopt;
    const QString ditta = orHyphens(row.ditta, 22);
    const QString titolo = orHyphens(row.descrizioneAttivita, 21);
    // A Null or invalid state date falls back to today for the "Del:" line; the subject always
    // carries todayLongDate.
    const QDate del = row.dataStato && row.dataStato->isValid() ? *row.dataStato : today;
    MailDraft mail;
    mail.recipient = *row.indirizzoEmail;
    mail.subject = subjectCompany(ditta) + QStringLiteral(" - Nuova Attività di ") + todayLongDate +
                   QStringLiteral(" - ") + titolo;
    // Sections are separated by blank lines (CRLF CRLF), and the body ends with one too.
    mail.body = QStringLiteral("È stata aperta una nuova attività sulla ditta ") + ditta + kPara +
                QStringLiteral("Progetto N° ") + orHyphens(row.idProgetto, 16) + QStringLiteral(" - ") +
                orHyphens(row.descrizioneProgetto, 26) + kPara + QStringLiteral("Attività: ") + titolo +
                kPara + orHyphens(row.note, 22) + kPara + QStringLiteral("Tipo: ") +
                orHyphens(row.descrizioneTipoAttivita, 16) + kPara + QStringLiteral("Responsabile: ") +
                orHyphens(row.descrizioneResponsabile, 16) + kPara + QStringLiteral("Del: ") +
                del.toString(QStringLiteral("dd/MM/yyyy")) + kPara;
    return mail;
}

std::optional<MailDraft> composeOrderClosedMail(const OrderClosedMailRow& row) {
    if (!row.indirizzoEmail)
        return std::nullopt;
    const QString ditta = orHyphens(row.ditta, 22);
    const QString odl = orHyphens(row.idLumo03, 22);
    const QString descrizione = orHyphens(row.descrizioneOdl, 15);
    // Only a state of exactly "C" counts as closed; any other state, or Null, gives the annulment
    // subject.
    const bool chiuso = row.stato && *row.stato == QLatin1String("C");
    MailDraft mail;
    mail.recipient = *row.indirizzoEmail;
    // firstLine keeps the text up to the first line feed. A one-line description therefore adds
    // nothing, and the subject ends in " - ".
    mail.subject = subjectCompany(ditta) + QStringLiteral(" - ") +
                   (chiuso ? QStringLiteral("Chiusura ODL N° ") : QStringLiteral("Annullamento ODL N° ")) +
                   odl + QStringLiteral(" - ") + firstLine(descrizione);
    // The ODL line is followed by two bare LFs, not CRLF, before the description heading.
    mail.body = QStringLiteral("Ditta: ") + ditta + kPara + QStringLiteral("Progetto: ") +
                orHyphens(row.descrizioneProgetto, 26) + kPara + QStringLiteral("ODL: ") + odl + kLf + kLf +
                QStringLiteral("Descrizione:") + kLf + descrizione + kPara +
                QStringLiteral("Destinazione: ") + destinationText(orHyphens(row.destinazione, 6)) + kPara +
                QStringLiteral("Modulo: ") + orHyphens(row.descrizioneModulo, 19) + kPara;
    return mail;
}

std::optional<MailDraft> composeEndDateMail(const EndDateMailRow& row, const QString& dataPrecedente,
                                            const QString& dataNuova, const QStringList& altriDestinatari) {
    if (!row.emailRilevatore)
        return std::nullopt;
    const QString odl = orHyphens(row.idLumo03, 22);
    const QString descrizione = orHyphens(row.descrizione, 15);
    const QString ditta = orHyphens(row.ditta, 15);
    MailDraft mail;
    mail.recipient = *row.emailRilevatore;
    // Only the requester's own address is skipped, by exact comparison, and repeats among the
    // further addresses stay. A requester "a@x" with further {"a@x", "b@x", "b@x"} gives
    // "a@x,b@x,b@x".
    for (const QString& address : altriDestinatari)
        if (address != *row.emailRilevatore)
            mail.recipient += QLatin1Char(',') + address;
    mail.subject = subjectCompany(ditta) + QStringLiteral(" - ODL ") + odl + QStringLiteral(" - ") +
                   firstLine(descrizione) + QStringLiteral(" - Variazione Data Fine Programmazione");
    mail.body = QStringLiteral("Ditta : ") + ditta + kPara;
    // A blank previous date means the order was just taken in charge, so that body names the
    // programmer and gives only the new date.
    if (!dataPrecedente.trimmed().isEmpty())
        mail.body += QStringLiteral("E' stata variata la Data Fine Programmazione dell'ODL ") + odl + kPara +
                     descrizione + kPara + QStringLiteral(" da ") + mailDate(dataPrecedente) +
                     QStringLiteral(" a ") + mailDate(dataNuova);
    else
        mail.body += QStringLiteral("L'ODL ") + odl + kPara + descrizione + kPara +
                     QStringLiteral("e' stato preso in carico da ") + orHyphens(row.nomeProgrammatore, 15) +
                     QStringLiteral(" con data fine programmazione : ") + mailDate(dataNuova);
    return mail;
}

void inviaMailNuovaAttivita(const QString& idProgetto, const QString& idAttivita) {
    // Both ids must be whole numbers; otherwise nothing is read, sent or shown.
    const auto progetto = wholeNumber(idProgetto);
    const auto attivita = wholeNumber(idAttivita);
    if (!progetto || !attivita)
        return;
    std::optional<MailDraft> draft;
    try {
        RecordSet rs = selectMailNuovaAttivita(*progetto, *attivita);
        // With no row the draft stays empty, so nothing is sent and nothing is shown.
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            NewActivityMailRow row;
            row.ditta = nullable(rs, QStringLiteral("ditta"));
            row.idProgetto = nullable(rs, QStringLiteral("idProgetto"));
            row.descrizioneProgetto = nullable(rs, QStringLiteral("DescrizioneProgetto"));
            row.descrizioneAttivita = nullable(rs, QStringLiteral("DescrizioneAttivita"));
            row.note = nullable(rs, QStringLiteral("note"));
            row.descrizioneTipoAttivita = nullable(rs, QStringLiteral("DescrizionetipoAttivita"));
            row.descrizioneResponsabile = nullable(rs, QStringLiteral("DescrizioneResponsabile"));
            row.indirizzoEmail = nullable(rs, QStringLiteral("IndirizzoEmail"));
            const Field dataStato = rs.field(QStringLiteral("dataStato"));
            if (!dataStato.isNull())
                row.dataStato = dataStato.toDate();
            // The fallback date and the subject's long date come from the same reading of the
            // clock.
            const QDate today = hostInfo().now().date();
            draft = composeNewActivityMail(row, today, hostInfo().longDate(today));
        }
        rs.close();
    } catch (const VelmaroError& e) {
        // The message names the activity as project/activity, e.g. "12/3". The return comes before
        // send, so no mail goes out.
        mostraMailNonInviata(e, QStringLiteral("L'attività ") + QString::number(*progetto) +
                                    QLatin1Char('/') + QString::number(*attivita) +
                                    QStringLiteral(" è stata salvata."));
        return;
    }
    send(draft);
}

void inviaMailChiusuraLumo03(const QString& idLumo03) {
    const auto ordine = wholeNumber(idLumo03);
    if (!ordine)
        return;
    std::optional<MailDraft> draft;
    try {
        RecordSet rs = selectMailChiusuraLumo03(*ordine);
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            OrderClosedMailRow row;
            row.ditta = nullable(rs, QStringLiteral("ditta"));
            row.idLumo03 = nullable(rs, QStringLiteral("idLUMO03"));
            row.descrizioneProgetto = nullable(rs, QStringLiteral("DescrizioneProgetto"));
            row.descrizioneModulo = nullable(rs, QStringLiteral("DescrizioneModulo"));
            row.destinazione = nullable(rs, QStringLiteral("destinazione"));
            row.descrizioneOdl = nullable(rs, QStringLiteral("DescrizioneODL"));
            row.stato = nullable(rs, QStringLiteral("stato"));
            row.indirizzoEmail = nullable(rs, QStringLiteral("indirizzoEmail"));
            draft = composeOrderClosedMail(row);
        }
        rs.close();
    } catch (const VelmaroError& e) {
        // The saved state of the order is named, and the return comes before send, so nothing is
        // sent.
        mostraMailNonInviata(e, QStringLiteral("Il nuovo stato dell'ordine ") + QString::number(*ordine) +
                                    QStringLiteral(" è stato salvato."));
        return;
    }
    send(draft);
}

void inviaMailVariazioneDataFineLumo03(const QString& idLumo03, const QString& dataPrecedente,
                                       const QString& dataNuova, const QStringList& altriDestinatari) {
    const auto ordine = wholeNumber(idLumo03);
    if (!ordine)
        return;
    std::optional<MailDraft> draft;
    try {
        RecordSet rs = selectMailVariazioneDataFineLumo03(*ordine);
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            EndDateMailRow row;
            row.idLumo03 = nullable(rs, QStringLiteral("idLUMO03"));
            row.descrizione = nullable(rs, QStringLiteral("descrizione"));
            row.ditta = nullable(rs, QStringLiteral("ditta"));
            row.nomeProgrammatore = nullable(rs, QStringLiteral("nomeProgrammatore"));
            row.emailRilevatore = nullable(rs, QStringLiteral("emailRilevatore"));
            // The further addresses and both dates pass through unchanged; composeEndDateMail
            // merges and formats them.
            draft = composeEndDateMail(row, dataPrecedente, dataNuova, altriDestinatari);
        }
        rs.close();
    } catch (const VelmaroError& e) {
        mostraMailNonInviata(e, QStringLiteral("La data fine programmazione dell'ordine ") +
                                    QString::number(*ordine) + QStringLiteral(" è stata salvata."));
        return;
    }
    send(draft);
}
