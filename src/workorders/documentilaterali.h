#pragma once

#include <QString>
#include <optional>

// What the work-order panel's document buttons do: annotations,
// documentation text, attachments, the folder, prerequisites, shipping
// instructions and scanning. The panel calls these from its click handlers
// with what its boxes hold; the windows they open go through the launcher,
// and the files copied into the order's folder are orders/allegatiordine.h's.

// The order the panel shows, as its boxes hold it.
struct OrdinePannello {
    QString idProgetto;   // txtIdprogetto
    QString chiaveOrdine; // the tag of txtIDManualeLumo03: "", "L" + number or "R" + number
    QString dataApertura; // txtDataAperturaLumo03, ddmmyy
};

// imgEspandiNoteLumo03: the shared annotations of a stored, published order.
// Gives the note the box shows next when an annotation was added in the
// window (the new one, as notaOrdineMostrata gives it over notaMostrata,
// the note the box shows now); nothing when the box stays as it is, the
// window left without a new annotation among them.
std::optional<QString> openOrderAnnotations(const OrdinePannello& ordine, const QString& notaMostrata);
// imgDocumentazione: the documentation text in the text editor. Gives the
// new text for testoDocumentazioneODL, nothing when it stays as it is.
std::optional<QString> editOrderDocumentation(const OrdinePannello& ordine,
                                              const QString& testoDocumentazioneODL);
// imgAllegaDocumentazioneLumo03: copies a file the user chooses into the
// folder of a stored, published order, under its own name.
void attachOrderDocument(const OrdinePannello& ordine);
// imgSfogliaAllegatiLumo03: opens the order's folder.
void browseOrderAttachments(const OrdinePannello& ordine);
// imgPrerequisitiLumo03: the two values of the order's prerequisite record,
// changed only when the user confirms.
void editOrderPrerequisites(QString& prerequisiti, QString& programmiInteressati);
// imgIstruzioniSpedizioneLumo03: the four values of the order's shipping
// record (an empty ChiAvvisaIlCliente is proposed from the customer
// contact). When the type that comes back is neither "LIBERA" nor
// "CONCORDATA" all four are emptied, as for a new record.
void editShippingInstructions(QString& tipologia, QString& dataConcordata, QString& chiAvvisaIlCliente,
                              QString& dataSpedizione, const QString& clienteRichiedente);
// imgScannerLumo03: scans pages and copies them, as JPEG files, where the
// user chooses (the order's folder proposed).
void scanIntoOrder(const OrdinePannello& ordine);
