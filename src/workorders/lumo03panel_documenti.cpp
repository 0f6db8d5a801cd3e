// The work-order panel's document buttons: annotations, documentation text,
// attachments, the folder, prerequisites, shipping instructions and the
// scanner. Each hands what the panel shows to the order-document procedures
// and takes back what they change.

#include "workorders/lumo03panel.h"

#include "output/stampalumo03.h"
#include "workorders/documentilaterali.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// Gathers everything a printout needs: the project, the order key, the opening date and the notes
// as typed in the panel, plus the documentation text, which lives only in a field and has no box.
OrdineDaStampare Lumo03Panel::ordineDaStampare() const {
    return {idProgetto(), chiaveOrdine(), txtDataAperturaLumo03->text(), txtNoteLumo03->toPlainText(),
            testoDocumentazioneODL};
}

// Just the order's identity, without notes or documentation: project, key and the opening date as
// typed.
OrdinePannello Lumo03Panel::ordinePannello() const {
    return {idProgetto(), chiaveOrdine(), txtDataAperturaLumo03->text()};
}

// An empty result, as on cancel, leaves the notes box untouched; a returned note replaces its
// whole text.
void Lumo03Panel::imgEspandiNoteLumo03_Click() {
    if (const auto nota = openOrderAnnotations(ordinePannello(), txtNoteLumo03->toPlainText()))
        txtNoteLumo03->setPlainText(*nota);
}

// The documentation text has no widget, so only this field changes, and only when a text comes
// back.
void Lumo03Panel::imgDocumentazione_Click() {
    if (const auto testo = editOrderDocumentation(ordinePannello(), testoDocumentazioneODL))
        testoDocumentazioneODL = *testo;
}

void Lumo03Panel::imgAllegaDocumentazioneLumo03_Click() {
    attachOrderDocument(ordinePannello());
}

void Lumo03Panel::imgSfogliaAllegatiLumo03_Click() {
    browseOrderAttachments(ordinePannello());
}

void Lumo03Panel::imgPrerequisitiLumo03_Click() {
    editOrderPrerequisites(PrerequisitiLumo03.Prerequisiti, PrerequisitiLumo03.ProgrammiInteressati);
}

void Lumo03Panel::imgIstruzioniSpedizioneLumo03_Click() {
    // A reference, not a copy: the fields handed on are the panel's own member's, alongside the
    // requester typed in its box.
    CIstruzioniSpedizioneLumo03& istruzioni = IstruzioniSpedizioniLumo03;
    editShippingInstructions(istruzioni.Tipologia, istruzioni.DataConcordata, istruzioni.ChiAvvisaIlCliente,
                             istruzioni.DataSpedizione, txtClienteRichiedenteLumo03->text());
}

void Lumo03Panel::imgScannerLumo03_Click() {
    scanIntoOrder(ordinePannello());
}
