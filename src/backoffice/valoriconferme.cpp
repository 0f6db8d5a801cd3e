#include "backoffice/valoriconferme.h"

#include "backoffice/backofficesettings.h"
#include "backoffice/callframe.h"
#include "backoffice/csocket.h"
#include "common/error.h"
#include "common/messagetitles.h"
#include "common/numbers.h"
#include "common/session.h"
#include "db/backofficequeries.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"

#include <QCoreApplication>
#include <optional>

namespace {

const QString kEtichetta = QStringLiteral("PREZZO CNF");
// How many characters of a value field the back office fills.
constexpr int kLarghezzaValore = 6;

// A value field. The back office fills six characters of it; a value that
// needs more (a larger amount, or cents) must not lose its tail, so the whole
// field counts when it reads as a number, and the first six characters only
// when it does not (something trails the value).
std::optional<double> leggiValore(const QString& campo) {
    if (const auto intero = readRegional(campo))
        return intero;
    return readRegional(campo.left(kLarghezzaValore));
}

// The number as the statement takes it: fixed notation, a point, no
// trailing zeros.
QString testoNumero(double valore) {
    QString testo = QString::number(valore, 'f', 6);
    while (testo.endsWith(QLatin1Char('0')))
        testo.chop(1);
    if (testo.endsWith(QLatin1Char('.')))
        testo.chop(1);
    if (testo == QLatin1String("-0"))
        testo = QStringLiteral("0");
    return testo;
}

// The fields of a reply line when it has the layout's count; one empty field
// after a final "|" is allowed.
std::optional<QStringList> campiRiga(const QString& riga, int quanti) {
    QStringList campi = riga.split(QLatin1Char('|'));
    if (campi.size() == quanti + 1 && campi.last().trimmed().isEmpty())
        campi.removeLast();
    if (campi.size() != quanti)
        return std::nullopt;
    return campi;
}

std::optional<QString> numeroRecord(const QString& campo) {
    const auto n = readRegional(campo);
    if (!n)
        return std::nullopt;
    // Beyond 32 bits there is no record number: the rounded number then does
    // not come back whole.
    const double rounded = halfEven(*n);
    const qint64 intero = wholeNumber(rounded, Whole::HalfEven);
    if (intero != rounded)
        return std::nullopt;
    return QString::number(intero);
}

struct Aggiornamento {
    QString programma;
    QString parametri;
    bool parametriControllati = true;
    int campi;
    // The statement of one line (its fields already counted); none for a
    // line that does not read.
    std::function<std::optional<QString>(const QStringList&)> istruzione;
};

bool esegui(const Aggiornamento& a) {
    const QString erroreCobol = QStringLiteral("ERRORE COBOL ") + a.programma;
    if (!a.parametriControllati) {
        showBackofficeError(erroreCobol);
        return false;
    }
    CSOCKET sock;
    sock.Connect(gBackofficeSettings.host, gBackofficeSettings.port);
    if (sock.ERRSOCKET != 0) {
        // Said as everywhere else: the server cannot be reached (and logged).
        sock.Disconnect();
        showConnectionError();
        return false;
    }
    std::optional<BusyCursor> busy;
    busy.emplace();
    QCoreApplication::processEvents();
    if (!sock.SENDCOBRUN(a.programma, a.parametri)) {
        sock.Disconnect();
        busy.reset();
        showBackofficeError(erroreCobol);
        return false;
    }
    sock.Disconnect();
    for (qint32 i = 1; i <= sock.RetCount(); ++i) {
        QCoreApplication::processEvents();
        const QString riga = sock.retValues(i);
        const bool etichetta = riga.section(QLatin1Char('|'), 0, 0).trimmed().toUpper() == kEtichetta;
        const auto campi = campiRiga(riga, a.campi);
        std::optional<QString> sql;
        try {
            if (etichetta && campi)
                sql = a.istruzione(*campi);
        } catch (const VelmaroError&) {
            sql.reset();
        }
        if (!sql) {
            busy.reset();
            showBackofficeError(erroreCobol + QStringLiteral(": ") + riga);
            return false;
        }
        // Each line lands on its own; the lines before a failure stay.
        try {
            eseguiAggiornamentoValori(*sql);
        } catch (const VelmaroError& e) {
            busy.reset();
            showUnexpectedError(e);
            return false;
        }
    }
    return true;
}

} // namespace

bool richiestoAggiornaValoriConferme(const QStringList& argomenti) {
    return argomenti.join(QLatin1Char(' ')).contains(QLatin1String("-VALCONF"), Qt::CaseSensitive);
}

bool eseguiAggiornaValoriConferme(const QStringList& argomenti, const std::function<QString()>& chiediData,
                                  const FinestraAttesa& attesa) {
    if (!richiestoAggiornaValoriConferme(argomenti))
        return false;
    gLog.AddToLog(QStringLiteral("AggiornaValoriConfermeFromExtern"), {gIdPc});
    const QString data = chiediData ? chiediData() : QString();
    if (!data.isEmpty())
        UpdateValoriConferme(data, attesa);
    return true;
}

void UpdateValoriConferme(const QString& data, const FinestraAttesa& attesa) {
    if (attesa.mostra)
        attesa.mostra();
    bool ok = aggiornaValoriConfermaLumoXL(data);
    if (ok)
        ok = aggiornaValoriFatturatoProgetti();
    if (attesa.chiudi)
        attesa.chiudi();
    const QString testo = ok ? QStringLiteral("Aggiornamento terminato correttamente.")
                             : QStringLiteral("Errori in fase di  aggiornamento.");
    showMessage(testo, kTitoloVelmaro, ok ? MsgIcon::Information : MsgIcon::Critical);
    gLog.AddToLog(testo, {gIdPc, QStringLiteral("UpdateValoriConferme")});
}

QString dataInizioValoriConferme(const QString& data) {
    if (!isWholeNumber(data) || data.size() != 6)
        return QString();
    const QString anno = data.mid(4, 2);
    const QString secolo = anno.toInt() >= 50 ? QStringLiteral("19") : QStringLiteral("20");
    return data.left(2) + QLatin1Char('/') + data.mid(2, 2) + QLatin1Char('/') + secolo + anno;
}

bool aggiornaValoriConfermaLumoXL(const QString& data) {
    const QString inizio = dataInizioValoriConferme(data);
    Aggiornamento a;
    a.programma = QStringLiteral("TRB301.int");
    a.parametri = QStringLiteral("VALCONF,") + inizio;
    a.parametriControllati = !inizio.isEmpty();
    a.campi = 3;
    a.istruzione = [](const QStringList& campi) -> std::optional<QString> {
        const auto id = numeroRecord(campi.at(1));
        const auto valore = leggiValore(campi.at(2));
        if (!id || !valore)
            return std::nullopt;
        return sqlUpdateValoreConfermaLumoXL(*id, testoNumero(*valore));
    };
    return esegui(a);
}

bool aggiornaValoriFatturatoProgetti() {
    Aggiornamento a;
    a.programma = QStringLiteral("TRB371.int");
    a.parametri = QStringLiteral("VALCONF");
    a.campi = 14;
    a.istruzione = [](const QStringList& campi) -> std::optional<QString> {
        const auto id = numeroRecord(campi.at(1));
        if (!id)
            return std::nullopt;
        QStringList valori;
        for (int coppia = 0; coppia < 6; ++coppia) {
            // The first member is read too, though only the second is kept.
            const auto primo = leggiValore(campi.at(2 + 2 * coppia));
            const auto secondo = leggiValore(campi.at(3 + 2 * coppia));
            if (!primo || !secondo)
                return std::nullopt;
            valori << testoNumero(*secondo);
        }
        return sqlUpdateValoriFatturatoProgetto(*id, valori);
    };
    return esegui(a);
}
