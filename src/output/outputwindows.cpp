/*
 * Binds each output entry of the window launcher to the print, mail or report-server function that
 * serves it, so the launcher reaches that code through the entries alone.
 */
#include "output/outputwindows.h"

#include "forms/windowentries.h"
#include "output/frminet.h"
#include "output/mailnotifiche.h"
#include "output/stampe.h"

void registerOutputWindows() {
    // The argument order is swapped: the entry passes the project first, executeStampaProgetto
    // takes the chosen flag first.
    entryStampaProgetto.registerOpener([](const QString& progetto, bool progettoScelto) {
        executeStampaProgetto(progettoScelto, progetto);
    });
    entryStampaAttivita.registerOpener(
        [](const QString& progetto, const QString& attivita) { executeStampaAttivita(progetto, attivita); });
    // The hot-line call id goes in as the activity, so both entries end in the same activity
    // print.
    entryStampaAttivitaHotLine.registerOpener([](const QString& progetto, const QString& chiamata) {
        executeStampaAttivitaHotLine(progetto, chiamata);
    });
    entryMailNuovaAttivita.registerOpener(
        [](const QString& progetto, const QString& attivita) { inviaMailNuovaAttivita(progetto, attivita); });
    // The preview is modal: no report window is left to close.
    entryReportUnload.registerOpener([] {});
    entryHtmlFromServer.registerOpener([](const QString& indirizzo) {
        frmINET window;
        // The result is always marked chosen, whatever the fetch returns.
        return Chosen<QString>{true, window.getHtmlFromServer(indirizzo)};
    });
}
