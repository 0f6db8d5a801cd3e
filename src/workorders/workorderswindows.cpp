/*
 * Binds each launcher entry of these windows to a function that opens the window. The function
 * builds the window on the stack, runs it through its own method and turns the result into the
 * launcher's Chosen value. The text-editing entries take their arguments by value, hand those
 * copies to the window and return them in the order they came, together with whether the user
 * confirmed.
 */
#include "workorders/workorderswindows.h"

#include "forms/windowentries.h"
#include "workorders/formscansione.h"
#include "workorders/frmannotazionecondivisa.h"
#include "workorders/frmcercaofferte.h"
#include "workorders/frmistruzionispedizionelumo03.h"
#include "workorders/frmprerequisitilumo03.h"
#include "workorders/frmpriorita.h"

void registerWorkordersWindows() {
    entryAnnotazioneCondivisa.registerOpener([](const QString& file) {
        frmAnnotazioneCondivisa window;
        // The window's own result is the whole answer; the file name is not passed back.
        return Chosen<void>{window.UpdateAnnotazione(file)};
    });
    entryPrerequisiti.registerOpener([](QString prerequisiti, QString programmi) {
        frmPrerequisitiLumo03 window;
        const bool confermato = window.RichiediPrerequisiti(prerequisiti, programmi);
        return Chosen<QStringList>{confermato, {prerequisiti, programmi}};
    });
    entryIstruzioniSpedizione.registerOpener(
        [](QString tipologia, QString dataConcordata, QString chiAvvisa, QString dataSpedizione) {
            frmIstruzioniSpedizioneLumo03 window;
            const bool confermato =
                window.RichiediIstruzioniSpedizione(tipologia, dataConcordata, chiAvvisa, dataSpedizione);
            return Chosen<QStringList>{confermato, {tipologia, dataConcordata, chiAvvisa, dataSpedizione}};
        });
    // The scan's result text is not returned: a file list means confirmed, no list gives an empty
    // one and no choice.
    entryScansione.registerOpener([](const std::shared_ptr<ScanSettings>& impostazioni) {
        FormScansione window;
        QString risultato;
        const auto file = window.EseguiScansione(impostazioni.get(), risultato);
        return Chosen<QStringList>{file.has_value(), file.value_or(QStringList())};
    });

    // The offers search and its print.
    entryCercaOfferte.registerOpener([] {
        // This entry and the priority planner's return nothing: each window does all its work
        // before it is destroyed.
        frmCercaOfferte window;
        window.gestioneOfferte();
    });
    // The priority planner of the main window's full panel.
    entryPriorita.registerOpener([] {
        frmPriorita window;
        window.exec();
    });
}
