#include "app/windows.h"

#include "common/numbers.h"
#include "common/session.h"
#include "common/textchecks.h"
#include "forms/fieldwidgets.h"
#include "forms/frmdata.h"
#include "forms/frmtext.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "output/frminet.h"
#include "output/mailnotifiche.h"
#include "output/stampalumo03.h"
#include "output/stampe.h"
#include "projects/frmcercaprogetti.h"
#include "projects/frmlistaconferme.h"
#include "projects/frmprogetti.h"
#include "timesheets/frmchiusuraattivita.h"
#include "timesheets/frmmandatiattivitaoperatore.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/frmmandatolumo03.h"
#include "timesheets/frmmandatolumoxl.h"
#include "timesheets/frmselectlumoxxprogetto.h"
#include "workorders/documentilaterali.h"
#include "workorders/formscansione.h"
#include "workorders/frmannotazionecondivisa.h"
#include "workorders/frmcercaofferte.h"
#include "workorders/frmistruzionispedizionelumo03.h"
#include "workorders/frmprerequisitilumo03.h"
#include "workorders/frmpriorita.h"
#include "workspace/frmattivita.h"
#include "workspace/frmdescrasstecnicaattivita.h"
#include "workspace/frmlistamoduli.h"
#include "workspace/frmlistasezionicontratto.h"
#include "workspace/modulicollection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariantMap>
#include <limits>
#include <optional>

namespace {

// A picker's answer: chosen when it reads as a number above 0.
WindowResult numeroScelto(const QString& numero) {
    bool ok = false;
    const double v = numero.trimmed().toDouble(&ok);
    return WindowResult{ok && v > 0, numero};
}

// The open workspace when its work-order panel shows the stored order of that
// number; nullptr otherwise.
frmAttivita* workspaceSullOrdine(const QString& numero) {
    frmAttivita* w = frmAttivita::aperta();
    if (!w || !isWholeNumber(numero.trimmed()))
        return nullptr;
    const QString chiave = controlTag(w->txtIDManualeLumo03);
    if (!chiave.startsWith(QLatin1Char('L')) || numberWrittenBack(chiave.mid(1)) != numberWrittenBack(numero))
        return nullptr;
    return w;
}

// A whole number passed by a caller; nothing for anything else.
std::optional<qint32> interoPassato(const QVariant& v) {
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(n);
}

} // namespace

void registerWindows() {
    registerWindow(kEntryData, [](const QVariantList&) {
        frmData window;
        const QString data = window.getData();
        return WindowResult{!data.isEmpty(), data};
    });
    // The text as the editor gives it back: edited after Conferma, the
    // starting text after Esci.
    registerWindow(kEntryText, [](const QVariantList& a) {
        frmText window;
        return WindowResult{true, window.getText(a.value(0).toString())};
    });
    registerWindow(kEntryProgetti, [](const QVariantList& a) {
        frmProgetti window;
        window.execute(a.value(0).toString());
        return WindowResult{};
    });
    registerWindow(kEntryCercaProgetti, [](const QVariantList&) {
        frmCercaProgetti window;
        const QString numero = window.getProgettoSelezionato();
        return WindowResult{!numero.isEmpty(), numero};
    });
    registerWindow(kEntryListaConferme, [](const QVariantList& a) {
        frmListaConferme window;
        const KeyedList<CConferma> righe = a.value(0).value<KeyedList<CConferma>>();
        std::optional<CConferma> corrente;
        if (a.value(1).canConvert<CConferma>())
            corrente = a.value(1).value<CConferma>();
        const std::optional<CConferma> scelta =
            window.execute(righe, corrente ? &*corrente : nullptr, a.value(2).toBool());
        return scelta ? WindowResult{true, QVariant::fromValue(*scelta)} : WindowResult{};
    });

    // The activity workspace and its small windows.
    registerWindow(kEntryAttivita, [](const QVariantList& a) {
        frmAttivita window;
        window.execute(a.value(0).toString(), a.value(1).toString(), a.value(2).toString());
        return WindowResult{};
    });
    registerWindow(kEntryListaModuli, [](const QVariantList& a) {
        frmListaModuli window;
        const KeyedList<CDitta> correnti = workspace::moduliDaVariant(a.value(0));
        const auto scelti = window.execute(a.value(0).isValid() ? &correnti : nullptr);
        if (!scelti)
            return WindowResult{};
        return WindowResult{true, workspace::moduliComeVariant(*scelti)};
    });
    registerWindow(kEntrySezioniContrattoVisualizza, [](const QVariantList& a) {
        frmListaSezioniContratto window;
        window.visualizza(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });
    registerWindow(kEntrySezioniContrattoSeleziona, [](const QVariantList& a) {
        frmListaSezioniContratto window;
        const auto causale = window.seleziona(a.value(0).toString(), a.value(1).toString());
        if (!causale)
            return WindowResult{};
        return WindowResult{true,
                            QVariantMap{{QStringLiteral("idCausale"), causale->idCausale},
                                        {QStringLiteral("codiceCausale"), causale->codiceCausale},
                                        {QStringLiteral("descrizioneCausale"), causale->descrizioneCausale},
                                        {QStringLiteral("flagYN"), causale->flagYN},
                                        {QStringLiteral("idReparto"), causale->idReparto},
                                        {QStringLiteral("TipoContratto"), causale->TipoContratto}}};
    });

    // The consultant time sheet, its picker, the item selector and the
    // open/close dialog.
    registerWindow(kEntryMandatoAttivita, [](const QVariantList& a) {
        frmMandatoAttivita window;
        window.execute(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });
    registerWindow(kEntryInserimentoMandatoAttivita, [](const QVariantList& a) {
        frmMandatoAttivita window;
        window.executeInserimentoMandatoExt(a.value(0).toString(), a.value(1).toString(),
                                            a.value(2).toString());
        return WindowResult{};
    });
    registerWindow(kEntryModificaMandatoAttivita, [](const QVariantList& a) {
        frmMandatoAttivita window;
        window.executeModificaMandatoExt(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });
    registerWindow(kEntryMandatoHotLineSilent, [](const QVariantList& a) {
        frmMandatoAttivita window;
        window.executeInserimentoMandatoGesHLSilent(
            a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toString(),
            a.value(4).toString(), a.value(5).toString(), a.value(6).toString(), a.value(7).toBool());
        return WindowResult{};
    });
    registerWindow(kEntryMandatoATTSilent, [](const QVariantList& a) {
        frmMandatoAttivita window;
        const bool salvato = window.executeInserimentoMandatoGesATTSilent(
            a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toString(),
            a.value(4).toString());
        return WindowResult{salvato, salvato};
    });
    registerWindow(kEntryMandatoOperatore, [](const QVariantList& a) {
        frmMandatiAttivitaOperatore window;
        return numeroScelto(
            window.getMandatoOperatore(a.value(0).toString(), a.value(1).toString(), a.value(2).toString()));
    });
    registerWindow(kEntryMandatoProgrammatore, [](const QVariantList& a) {
        frmMandatiAttivitaOperatore window;
        return numeroScelto(window.getMandatoProgrammatore(a.value(0).toString(), a.value(1).toString()));
    });
    registerWindow(kEntrySelezionaLumo03, [](const QVariantList& a) {
        frmSelectLumoXXProgetto window;
        return numeroScelto(window.getLumo03Selezionato(a.value(0).toString(), a.value(1).toString()));
    });
    registerWindow(kEntrySelezionaLumoXL, [](const QVariantList& a) {
        frmSelectLumoXXProgetto window;
        return numeroScelto(window.getLumoXLSelezionato(a.value(0).toString(), a.value(1).toString()));
    });
    registerWindow(kEntrySelezionaAttivita, [](const QVariantList& a) {
        frmSelectLumoXXProgetto window;
        return numeroScelto(window.getAttivitaSelezionata(a.value(0).toString(), a.value(1).toString(),
                                                          a.value(2).toString()));
    });
    registerWindow(kEntryChiusuraAttivita, [](const QVariantList& a) {
        frmChiusuraAttivita window;
        window.loadForm(a.value(0).toString(), a.value(1).toString(), a.value(2).toString(),
                        a.value(3).toString(), a.value(4).toString());
        return WindowResult{};
    });

    // The technician time sheet: from the main window, from the workspace's
    // request panel, and the silent booking of the open/close dialog.
    registerWindow(kEntryMandatoLumoXL, [](const QVariantList&) {
        frmMandatoLumoXL window;
        window.execute();
        return WindowResult{};
    });
    registerWindow(kEntryInserimentoMandatoLumoXL, [](const QVariantList& a) {
        frmMandatoLumoXL window;
        window.executeInserimentoMandatoExt(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });
    registerWindow(kEntryAggiornaMandatoLumoXLSilent, [](const QVariantList& a) {
        frmMandatoLumoXL window;
        const bool salvato = window.executeAggiornaMandatoSilent(
            a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toString());
        return WindowResult{salvato, salvato};
    });

    // The report-server client and the work order's document windows.
    registerWindow(kEntryHtmlFromServer, [](const QVariantList& a) {
        frmINET window;
        return WindowResult{true, window.getHtmlFromServer(a.value(0).toString())};
    });
    registerWindow(kEntryAnnotazioneCondivisa, [](const QVariantList& a) {
        frmAnnotazioneCondivisa window;
        window.UpdateAnnotazione(a.value(0).toString());
        return WindowResult{};
    });
    registerWindow(kEntryPrerequisiti, [](const QVariantList& a) {
        frmPrerequisitiLumo03 window;
        QString prerequisiti = a.value(0).toString();
        QString programmi = a.value(1).toString();
        const bool confermato = window.RichiediPrerequisiti(prerequisiti, programmi);
        return WindowResult{confermato, QStringList{prerequisiti, programmi}};
    });
    registerWindow(kEntryIstruzioniSpedizione, [](const QVariantList& a) {
        frmIstruzioniSpedizioneLumo03 window;
        QString tipologia = a.value(0).toString();
        QString dataConcordata = a.value(1).toString();
        QString chiAvvisa = a.value(2).toString();
        QString dataSpedizione = a.value(3).toString();
        const bool confermato =
            window.RichiediIstruzioniSpedizione(tipologia, dataConcordata, chiAvvisa, dataSpedizione);
        return WindowResult{confermato, QStringList{tipologia, dataConcordata, chiAvvisa, dataSpedizione}};
    });
    registerWindow(kEntryScansione, [](const QVariantList& a) {
        FormScansione window;
        const auto impostazioni = a.value(0).value<std::shared_ptr<ScanSettings>>();
        QString risultato;
        const auto file = window.EseguiScansione(impostazioni.get(), risultato);
        return WindowResult{file.has_value(), file.value_or(QStringList())};
    });

    registerWindow(kEntryDescrAssTecnica, [](const QVariantList& a) {
        frmDescrAssTecnicaAttivita window;
        window.execute(a.value(0).toInt(), a.value(1).toInt());
        return WindowResult{};
    });

    // Printing and mail of the workspace.
    registerWindow(kEntryStampaProgetto, [](const QVariantList& a) {
        executeStampaProgetto(a.value(1).toBool(), a.value(0).toString());
        return WindowResult{};
    });
    registerWindow(kEntryStampaAttivita, [](const QVariantList& a) {
        executeStampaAttivita(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });
    registerWindow(kEntryStampaAttivitaHotLine, [](const QVariantList& a) {
        executeStampaAttivitaHotLine(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });
    registerWindow(kEntryMailNuovaAttivita, [](const QVariantList& a) {
        inviaMailNuovaAttivita(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });

    // The programmer time sheet.
    registerWindow(kEntryMandatoLumo03, [](const QVariantList&) {
        frmMandatoLumo03 window;
        window.execute();
        return WindowResult{};
    });
    registerWindow(kEntryInserimentoMandatoLumo03, [](const QVariantList& a) {
        frmMandatoLumo03 window;
        window.executeInserimentoMandatoExt(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });
    registerWindow(kEntryModificaMandatoLumo03, [](const QVariantList& a) {
        frmMandatoLumo03 window;
        window.executeModificaMandatoExt(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });

    // The offers search and its print.
    registerWindow(kEntryCercaOfferte, [](const QVariantList&) {
        frmCercaOfferte window;
        window.gestioneOfferte();
        return WindowResult{};
    });

    // The priority planner of the main window's full panel.
    registerWindow(kEntryPriorita, [](const QVariantList&) {
        frmPriorita window;
        window.exec();
        return WindowResult{};
    });

    // The work-order sheet and pages of the open workspace's order; the
    // preview is modal, so no report window outlives its print.
    registerWindow(kEntryStampaLumo03, [](const QVariantList& a) {
        frmAttivita* w = workspaceSullOrdine(a.value(0).toString());
        if (!w)
            return WindowResult{};
        w->executeStampaLumo03();
        return WindowResult{true, {}};
    });
    registerWindow(kEntryStampaLumo03ReportManager, [](const QVariantList& a) {
        frmAttivita* w = workspaceSullOrdine(a.value(0).toString());
        if (!w)
            return WindowResult{};
        w->executeStampaLumo03ReportManager(a.value(1).toBool());
        return WindowResult{true, {}};
    });
    registerWindow(kEntryReportUnload, [](const QVariantList&) { return WindowResult{}; });

    // The consulting panel of the open workspace, for the time sheets'
    // selector and open/close dialog.
    registerWindow(kEntryDisplayAttivita, [](const QVariantList& a) {
        frmAttivita* w = frmAttivita::aperta();
        const auto progetto = interoPassato(a.value(0));
        const auto attivita = interoPassato(a.value(1));
        if (!w || !progetto || !attivita)
            return WindowResult{};
        w->txtIdattivita->setText(QString::number(*attivita));
        w->displayAttivita(*progetto, *attivita);
        return WindowResult{true, {}};
    });
    registerWindow(kEntryOperatoreAttivita, [](const QVariantList&) {
        frmAttivita* w = frmAttivita::aperta();
        if (!w)
            return WindowResult{};
        const int posizione =
            w->cmbOperatori->currentIndex() < 0 ? 0 : w->cmbOperatori->currentData().toInt();
        if (posizione < 1 || posizione > gOperatoriAttivita.count())
            return WindowResult{true, QString()};
        return WindowResult{true, gOperatoriAttivita.item(posizione).Codice.trimmed()};
    });
    registerWindow(kEntryCancellaAttivita, [](const QVariantList& a) {
        frmAttivita* w = frmAttivita::aperta();
        if (!w)
            return WindowResult{};
        w->executeCancellaAttivita(a.value(0).toString(), a.value(1).toBool());
        return WindowResult{true, {}};
    });
}
