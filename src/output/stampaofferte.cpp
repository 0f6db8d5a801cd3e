#include "output/stampaofferte.h"

#include "common/letture.h"
#include "common/messagetitles.h"
#include "common/session.h"
#include "common/textchecks.h"
#include "db/offertequeries.h"
#include "orders/reportrenderer.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDataset = u"OFFERTE"_s;
const QString kTitolo = u"OFFERTA"_s;

void debugBox(bool debug, const QString& text) {
    if (debug)
        showMessage(text);
}

// The report on the template copy with the offer's dataset.
void prepara(Report& report, const ReportQuery& query) {
    report.setDataset(kDataset, query);
    report.setTitle(kTitolo);
}

} // namespace

QString nomeFileOfferte(const QString& descrizioneDitta) {
    const QString nome = trimSpaces(descrizioneDitta);
    if (nome.isEmpty())
        return u"Offerte"_s;
    const qsizetype blank = nome.indexOf(u' ');
    QString parola = trimSpaces(blank < 0 ? nome : nome.left(blank));
    parola.remove(u'.');
    parola.remove(u'/');
    return parola;
}

void executeStampaOfferte(const QString& descrizioneDitta, const QVector<RigaOfferta>& righe) {
    const bool debug = gDebug == u"1"_s;
    const QString nome = nomeFileOfferte(descrizioneDitta);
    const QString cartella = gPathTemp;
    const QString copia = QDir(cartella).filePath(nome + u".rep"_s);
    const QString pdf = QDir(cartella).filePath(nome + u".pdf"_s);
    debugBox(debug, u"Temp Directory = "_s + cartella);
    debugBox(debug, u"Temp file .rep = "_s + copia);
    debugBox(debug, u"Temp file .PDF = "_s + pdf);

    QFile::remove(copia);
    QFile::remove(pdf);
    if (QFileInfo::exists(pdf)) {
        showMessage(u"Il file "_s + nome + u".pdf è ancora in uso."_s + u"\r\n"_s +
                        u"Chiudere il file e ripetere l'operazione."_s,
                    kTitoloVelmaro, MsgIcon::Critical);
        return;
    }

    QStringList numeri;
    QString ditta;
    for (const RigaOfferta& riga : righe) {
        if (!riga.spuntata)
            continue;
        if (numeri.isEmpty()) {
            ditta = riga.ditta;
        } else if (riga.ditta != ditta) {
            showMessage(u"Non è possibile stampare offerte relative a ditte diverse."_s, kTitoloAttenzione,
                        MsgIcon::Exclamation);
            return;
        }
        numeri << riga.numero;
    }
    if (numeri.isEmpty())
        return;
    const std::optional<ReportQuery> query = queryStampaOfferte(numeri);
    if (!query)
        return;

    // A template that cannot be copied leaves no copy: the export then fails
    // and the preview shows nothing either.
    QFile::copy(QDir(gPathReports).filePath(kTemplateOfferte), copia);

    bool esportato = false;
    long numeroErrore = 0;
    QString errore;
    std::optional<VelmaroError> letturaFallita;
    {
        Report report(copia);
        debugBox(debug, u"Eseguo Query = "_s + query->sql);
        prepara(report, *query);
        BusyCursor busy;
        esportato = report.exportPdf(pdf);
        numeroErrore = report.lastErrorNumber();
        errore = report.lastError();
        letturaFallita = report.letturaFallita();
    }
    // A failed export may have left part of a file: it must not be opened
    // as if it were the offer.
    if (!esportato)
        QFile::remove(pdf);

    if (!QFileInfo::exists(pdf) && !esportato) {
        debugBox(debug,
                 u"QUERY NON ANDATA BENE Errore: "_s + QString::number(numeroErrore) + u" "_s + errore);
        // Orders that could not be read are told, and not previewed: the
        // preview would wait on the same read again and show nothing.
        if (letturaFallita) {
            mostraLetturaFallita(u"le offerte"_s, *letturaFallita);
            return;
        }
        Report anteprima(copia);
        prepara(anteprima, *query);
        anteprima.preview();
        return;
    }
    debugBox(debug, u"QUERY OK"_s);
    if (!shellService().open(pdf))
        showMessage(u"Nessuna applicazione è associata al file "_s + pdf, kTitoloVelmaro, MsgIcon::Critical);
}
