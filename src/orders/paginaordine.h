#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class Report;

// A stored work order rendered into its folder: the annotation and
// documentation files, the page and the PDF. The order's lumo03 row is read
// by number through the program's connection; what comes from the
// work-order panel comes in OrdineDaStampare. The printed sheet and the
// previews are output's (output/stampalumo03.h).

// Template files in gPathReports.
inline const QString kTemplateLumo03Pdf = QStringLiteral("lumo03.rep");
inline const QString kTemplateLumo03Html = QStringLiteral("lumo03HTML.rep");

// The order loaded in the work-order panel, as its boxes hold it.
struct OrdineDaStampare {
    QString idProgetto;     // txtIdprogetto
    QString chiaveOrdine;   // "", "L" + number (stored) or "R" + number (proposed)
    QString dataApertura;   // txtDataAperturaLumo03, ddmmyy
    QString note;           // txtNoteLumo03
    QString documentazione; // testoDocumentazioneODL
};

// A box's text read as a number and rounded to a 32-bit whole number;
// nothing when it does not fit.
std::optional<qint32> intero32(const QString& text);
// The stored order's number, or nothing when there is no project (0) or
// the order is new or only proposed.
std::optional<qint32> ordineStampabile(const OrdineDaStampare& ordine);
// A file of the temporary folder; "" when there is no such folder, so no
// path ever falls back on the working directory.
QString fileTemporaneo(const QString& nome);

// Renders a stored order into its folder: the annotation and documentation
// files when missing, the page <n>.html (from <n>0.html in gPathTemp, with
// the links to those files) and the PDF <n>.pdf. Once the PDF is exported
// its report is handed to anteprima, when given (the caller's preview).
// The order's rows that cannot be read are told (mostraLetturaFallita, "l'ordine
// <n>") and end the rendering: then false, so the caller does not read them
// again; any other step that fails is passed over. Nothing for no project or
// an order not stored.
bool renderOrderIntoFolder(const OrdineDaStampare& ordine,
                           const std::function<void(Report&)>& anteprima = {});
