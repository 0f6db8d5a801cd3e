/*
 * Gives the work-order publishing procedures a page fetcher: each overload passes its arguments on
 * unchanged and adds paginaDalServer, which opens the address through entryHtmlFromServer and
 * returns its value.
 */
#include "workorders/pubblicazioneordine.h"

#include "forms/windowentries.h"
#include "forms/windowlauncher.h"

namespace {

// Both overloads below use this one fetcher, so both fetch pages the same way.
QString paginaDalServer(const QString& indirizzo) {
    return entryHtmlFromServer.open(indirizzo).value;
}

} // namespace

bool pubblicaOrdineLavoro(bool nonAprire, const QString& numero, const QString& anno, const QString& note,
                          const QString& documentazione) {
    return pubblicaOrdineLavoro(nonAprire, numero, anno, note, documentazione, paginaDalServer);
}

bool pubblicaHtmlBirtLumo03(const QString& cartella, const QString& numero, const QString& anno) {
    return pubblicaHtmlBirtLumo03(cartella, numero, anno, paginaDalServer);
}
