/*
 * Registers an opener for each time-sheet entry. Each opener builds a fresh window on the stack,
 * runs one of its entry methods with the caller's arguments, and turns the window's answer into a
 * Chosen value where the entry expects one. Picker texts count as chosen only when numeroScelto
 * reads them as a number above 0. Silent bookings report their own success flag, and the
 * programmer edit always reports chosen, with the window's result as the value. No state is shared
 * between openings, because every window is discarded when its opener returns.
 */
#include "timesheets/timesheetswindows.h"

#include "forms/windowentries.h"
#include "timesheets/frmchiusuraattivita.h"
#include "timesheets/frmmandatiattivitaoperatore.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/frmmandatolumo03.h"
#include "timesheets/frmmandatolumoxl.h"
#include "timesheets/frmselectlumoxxprogetto.h"

namespace {

// A picker's answer: chosen when it reads as a number above 0.
Chosen<QString> numeroScelto(const QString& numero) {
    bool ok = false;
    // Trimming lets blanks around the text pass: " 12 " reads as 12 and is chosen, while "", "0",
    // "-4" or "abc" are not.
    const double v = numero.trimmed().toDouble(&ok);
    // The value is the text as the picker gave it, untrimmed, and it is returned even when it is
    // not chosen.
    return {ok && v > 0, numero};
}

} // namespace

// Until this runs, none of these entries has an opener from here; calling it again registers the
// same lambdas again.
void registerTimesheetsWindows() {
    // The consultant time sheet, its picker, the item selector and the
    // open/close dialog.
    entryMandatoAttivita.registerOpener([](const QString& operatore, const QString& mandato) {
        // The window lives only for this call, so nothing it holds survives once execute returns.
        frmMandatoAttivita window;
        window.execute(operatore, mandato);
    });
    entryInserimentoMandatoAttivita.registerOpener(
        [](const QString& operatore, const QString& progetto, const QString& attivita) {
            frmMandatoAttivita window;
            window.executeInserimentoMandatoExt(operatore, progetto, attivita);
        });
    entryModificaMandatoAttivita.registerOpener([](const QString& operatore, const QString& mandato) {
        frmMandatoAttivita window;
        window.executeModificaMandatoExt(operatore, mandato);
    });
    entryMandatoHotLineSilent.registerOpener([](const QString& operatore, const QString& progetto,
                                                const QString& chiamata, const QString& durataDecimale,
                                                const QString& durata, const QString& data,
                                                const QString& stato, bool garanzia) {
        frmMandatoAttivita window;
        const mandatoattivita::EsitoMandato e = window.executeInserimentoMandatoGesHLSilent(
            operatore, progetto, chiamata, durataDecimale, durata, data, stato, garanzia);
        // The booking's own flag decides chosen, and the time entry's number from EsitoMandato is
        // the value.
        return Chosen<QString>{e.prenotato, e.numero};
    });
    entryMandatoATTSilent.registerOpener([](const QString& operatore, const QString& progetto,
                                            const QString& attivita, const QString& data,
                                            const QString& stato) {
        frmMandatoAttivita window;
        const bool salvato =
            window.executeInserimentoMandatoGesATTSilent(operatore, progetto, attivita, data, stato);
        // The save result is both the choice and the value, so a failed silent save reads as not
        // chosen and false.
        return Chosen<bool>{salvato, salvato};
    });
    entryMandatoOperatore.registerOpener(
        [](const QString& operatore, const QString& progetto, const QString& attivita) {
            frmMandatiAttivitaOperatore window;
            // The operator picker's number passes only as a positive number, through numeroScelto.
            return numeroScelto(window.getMandatoOperatore(operatore, progetto, attivita));
        });
    entryMandatoProgrammatore.registerOpener([](const QString& programmatore, const QString& ordine) {
        frmMandatiAttivitaOperatore window;
        return numeroScelto(window.getMandatoProgrammatore(programmatore, ordine));
    });
    entrySelezionaLumo03.registerOpener([](const QString& progetto, const QString& ordine) {
        frmSelectLumoXXProgetto window;
        return numeroScelto(window.getLumo03Selezionato(progetto, ordine));
    });
    entrySelezionaLumoXL.registerOpener([](const QString& progetto, const QString& richiesta) {
        frmSelectLumoXXProgetto window;
        return numeroScelto(window.getLumoXLSelezionato(progetto, richiesta));
    });
    entrySelezionaAttivita.registerOpener(
        [](const QString& progetto, const QString& attivita, const QString& genere) {
            frmSelectLumoXXProgetto window;
            return numeroScelto(window.getAttivitaSelezionata(progetto, attivita, genere));
        });
    entryChiusuraAttivita.registerOpener([](const QString& stato, const QString& data, const QString& numero,
                                            const QString& progetto, const QString& tipo) {
        frmChiusuraAttivita window;
        // The dialog is only loaded and run; this entry returns nothing to its caller.
        window.loadForm(stato, data, numero, progetto, tipo);
    });

    // The technician time sheet: from the main window, from the workspace's
    // request panel, and the silent booking of the open/close dialog.
    entryMandatoLumoXL.registerOpener([] {
        frmMandatoLumoXL window;
        window.execute();
    });
    entryInserimentoMandatoLumoXL.registerOpener([](const QString& tecnico, const QString& richiesta) {
        frmMandatoLumoXL window;
        window.executeInserimentoMandatoExt(tecnico, richiesta);
    });
    entryAggiornaMandatoLumoXLSilent.registerOpener(
        [](const QString& progetto, const QString& richiesta, const QString& stato, const QString& data) {
            frmMandatoLumoXL window;
            const bool salvato = window.executeAggiornaMandatoSilent(progetto, richiesta, stato, data);
            // As for the consultant's silent save, the success flag is both the choice and the
            // value.
            return Chosen<bool>{salvato, salvato};
        });

    // The programmer time sheet.
    entryMandatoLumo03.registerOpener([] {
        frmMandatoLumo03 window;
        window.execute();
    });
    entryInserimentoMandatoLumo03.registerOpener([](const QString& ordine, const QString& programmatore) {
        frmMandatoLumo03 window;
        window.executeInserimentoMandatoExt(ordine, programmatore);
    });
    entryModificaMandatoLumo03.registerOpener([](const QString& programmatore, const QString& mandato) {
        frmMandatoLumo03 window;
        // Always chosen, so the caller has to read the outcome of the edit from the value alone.
        return Chosen<bool>{true, window.executeModificaMandatoExt(programmatore, mandato)};
    });
}
