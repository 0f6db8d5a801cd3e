#pragma once

#include "common/clog.h"

#include <QString>

// Session state: made once by start-up, read by everything afterwards.
// Tests set what they need through a fixture.
inline Clog gLog;
inline QString gIdPc;
inline QString gDebug;
inline QString gPathReports;
inline QString gPathDocumentazione;
inline QString gUrlDocumentazione;
inline QString gUrlServerBirt;
inline QString gPathTemp;
inline bool gScannerDisponibile = false;

#include "common/keyedlist.h"
#include "common/masterrecords.h"

// Master lists, loaded at start-up in this order.
inline KeyedList<COperatore> gUtenti;
inline KeyedList<COperatore> gTecnici;
inline KeyedList<COperatore> gResponsabiliLumoXL;
inline KeyedList<COperatore> gProgrammatori;
inline KeyedList<COperatore> gOperatoriTest;
inline KeyedList<COperatore> gCommercialiProgetti;
inline KeyedList<COperatore> gResponsabiliProgetti;
inline KeyedList<COperatore> gOperatoriAttivita;
inline KeyedList<COperatore> gRichiedentiOdl;
inline KeyedList<COperatore> gOperatoriStorno;
inline KeyedList<CDitta> gDitte;
inline KeyedList<CDitta> gTipologieProgetto;
inline KeyedList<CDitta> gAvanzamentiLumo03;
inline KeyedList<CDocumentazione> gTipiDocumentazione;
