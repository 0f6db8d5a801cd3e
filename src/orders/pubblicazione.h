#pragma once

#include <QString>
#include <functional>

// Publishing a work order: its folder, first annotation block,
// documentation file and the HTML page from the report server.

// Fetches a page of the report server by its address: the page's text, ""
// or "ERRORE" when none came. The windows fetch it through the server's wait
// window (workorders/pubblicazioneordine.h).
using PageFromServer = std::function<QString(const QString& indirizzo)>;

// The script put in front of each "</head>" of a published page.
QString scriptFinestraOrdine();
// The report server's address of the order's page.
QString indirizzoPaginaOrdine(const QString& numero, const QString& anno);

// Brings the order's folder up to date and fetches its page with
// paginaDalServer; with nonAprire false the page is then opened. True when
// the page was published. A year that is not four digits, a number that is
// not wholly digits or a missing document root publishes nothing and answers
// false.
bool pubblicaOrdineLavoro(bool nonAprire, const QString& numero, const QString& anno, const QString& note,
                          const QString& documentazione, const PageFromServer& paginaDalServer);
// Fetches the order's page into the folder. False (after "Errori in fase di
// pubblicazione dell'ordine di lavoro.") when the server gave no page or the
// page could not be written, in which case the page stored before stays;
// false without a message for a bad year, an empty number or a missing folder.
bool pubblicaHtmlBirtLumo03(const QString& cartella, const QString& numero, const QString& anno,
                            const PageFromServer& paginaDalServer);
// Turns every marker in the HTML file into a link to the linked file
// ("./" + target). Changes nothing when either file is missing or the marker
// is empty. Always false; throws VelmaroError when the page cannot be read
// or written.
bool inserisciLinkHtml(const QString& htmlPath, const QString& linkedPath, const QString& marker,
                       const QString& target);
