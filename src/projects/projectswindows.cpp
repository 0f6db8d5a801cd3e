/*
 * Binds each projects-area launcher entry to a function that creates the window on the stack, runs
 * it modally and returns its outcome.
 */
#include "projects/projectswindows.h"

#include "forms/windowentries.h"
#include "projects/frmcercaprogetti.h"
#include "projects/frmlistaconferme.h"
#include "projects/frmprogetti.h"

void registerProjectsWindows() {
    entryProgetti.registerOpener([](const QString& progetto) {
        frmProgetti window;
        window.execute(progetto);
    });
    entryCercaProgetti.registerOpener([] {
        frmCercaProgetti window;
        const QString numero = window.getProgettoSelezionato();
        // An empty number means the search was left without a choice.
        return Chosen<QString>{!numero.isEmpty(), numero};
    });
    entryListaConferme.registerOpener(
        [](const KeyedList<CConferma>& righe, const std::optional<CConferma>& corrente, bool ignoreSaldo) {
            frmListaConferme window;
            // An empty optional becomes a null pointer; a returned confirmation counts as chosen.
            const std::optional<CConferma> scelta =
                window.execute(righe, corrente ? &*corrente : nullptr, ignoreSaldo);
            return Chosen<std::optional<CConferma>>{scelta.has_value(), scelta};
        });
}
