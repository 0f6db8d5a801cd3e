#include "app/windows.h"

#include "forms/frmdata.h"
#include "forms/windowlauncher.h"
#include "output/frminet.h"
#include "workorders/documentilaterali.h"
#include "workorders/formscansione.h"
#include "workorders/frmannotazionecondivisa.h"
#include "workorders/frmistruzionispedizionelumo03.h"
#include "workorders/frmprerequisitilumo03.h"
#include "workorders/pubblicazione.h"

void registerWindows() {
    registerWindow(QStringLiteral("frmData.getData"), [](const QVariantList&) {
        frmData window;
        const QString data = window.getData();
        return WindowResult{!data.isEmpty(), data};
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
}
