/*
 * Connects launcher entries to this area's windows. Each opener either builds its window on the
 * stack, runs it and lets it go when the lambda returns, or acts on the workspace that
 * frmAttivita::aperta() reports as open. Openers of the second kind give a default Chosen, the
 * "nothing chosen" answer, when no workspace fits, so callers cannot tell an absent workspace from
 * a cancelled choice.
 */
#include "workspace/workspacewindows.h"

#include "common/numbers.h"
#include "common/textchecks.h"
#include "forms/windowentries.h"
#include "workspace/attivitapanel.h"
#include "workspace/frmattivita.h"
#include "workspace/frmdescrasstecnicaattivita.h"
#include "workspace/frmlistamoduli.h"
#include "workspace/frmlistasezionicontratto.h"
#include "workspace/modulicollection.h"

namespace {

// The open workspace when its work-order panel shows the stored order of that
// number; nullptr otherwise.
frmAttivita* workspaceSullOrdine(const QString& numero) {
    frmAttivita* w = frmAttivita::aperta();
    // A text that is not a whole number never matches any order, even when a workspace is open.
    if (!w || !isWholeNumber(numero.trimmed()))
        return nullptr;
    const std::optional<QString> mostrato = w->ordineMostrato();
    // The shown order is compared with numberWrittenBack(numero), not with the raw text; no order
    // shown also gives nullptr.
    if (!mostrato || *mostrato != numberWrittenBack(numero))
        return nullptr;
    return w;
}

} // namespace

void registerWorkspaceWindows() {
    entryAttivita.registerOpener(
        [](const QString& progetto, const QString& richiesta, const QString& ordine) {
            frmAttivita window;
            window.execute(progetto, richiesta, ordine);
        });
    entryListaModuli.registerOpener([](const std::optional<QVector<CDitta>>& correnti) {
        frmListaModuli window;
        // The keyed list is built even when no modules are given, so that the pointer below refers
        // to a live object for the whole call.
        const KeyedList<CDitta> perCodice = workspace::moduliPerCodice(correnti.value_or(QVector<CDitta>()));
        // A null pointer tells the window there are no current modules, which is not the same as
        // an empty list.
        const auto scelti = window.execute(correnti ? &perCodice : nullptr);
        // A cancelled window answers with a default Chosen.
        if (!scelti)
            return Chosen<QVector<CDitta>>{};
        // The ticked modules are copied in the keyed list's own iteration order.
        return Chosen<QVector<CDitta>>{true, QVector<CDitta>(scelti->begin(), scelti->end())};
    });
    entrySezioniContrattoVisualizza.registerOpener([](const QString& ditta, const QString& data) {
        frmListaSezioniContratto window;
        window.visualizza(ditta, data);
    });
    entrySezioniContrattoSeleziona.registerOpener([](const QString& ditta, const QString& data) {
        frmListaSezioniContratto window;
        const std::optional<CCausale> causale = window.seleziona(ditta, data);
        // Without a choice the flag is false and the value is a default CCausale.
        return Chosen<CCausale>{causale.has_value(), causale.value_or(CCausale())};
    });
    entryDescrAssTecnica.registerOpener([](qint32 progetto, qint32 richiesta) {
        frmDescrAssTecnicaAttivita window;
        window.execute(progetto, richiesta);
    });

    // The work-order sheet and pages of the open workspace's order; the
    // preview is modal, so no report window outlives its print.
    entryStampaLumo03.registerOpener([](const QString& ordine) {
        frmAttivita* w = workspaceSullOrdine(ordine);
        if (!w)
            return Chosen<void>{};
        w->executeStampaLumo03();
        return Chosen<void>{true};
    });
    entryStampaLumo03ReportManager.registerOpener([](const QString& ordine, bool silentMode) {
        frmAttivita* w = workspaceSullOrdine(ordine);
        if (!w)
            return Chosen<void>{};
        w->executeStampaLumo03ReportManager(silentMode);
        return Chosen<void>{true};
    });

    // The consulting panel of the open workspace, for the time sheets'
    // selector and open/close dialog.
    entryDisplayAttivita.registerOpener(
        [](const std::optional<qint32>& progetto, const std::optional<qint32>& attivita) {
            frmAttivita* w = frmAttivita::aperta();
            // Both numbers are needed; if either is missing, nothing is shown.
            if (!w || !progetto || !attivita)
                return Chosen<void>{};
            w->mostraAttivita(*progetto, *attivita);
            return Chosen<void>{true};
        });
    entryOperatoreAttivita.registerOpener([] {
        const frmAttivita* w = frmAttivita::aperta();
        if (!w)
            return Chosen<QString>{};
        // The flag only says that a workspace was open; the value is whatever operatoreScelto()
        // returns.
        return Chosen<QString>{true, w->operatoreScelto()};
    });
    entryCancellaAttivita.registerOpener([](FunzioneGestionale funzione, bool silenzioso) {
        frmAttivita* w = frmAttivita::aperta();
        if (!w)
            return Chosen<void>{};
        // The function and the silent flag go unchanged to the consulting panel.
        w->panelConsulenza->executeCancellaAttivita(funzione, silenzioso);
        return Chosen<void>{true};
    });
}
