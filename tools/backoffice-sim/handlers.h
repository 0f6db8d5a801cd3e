#pragma once

#include "backoffice-sim/dispatcher.h"

namespace bosim {

// One registration function per group of back-office functions, each in its
// own file; registerStandardHandlers (handlers.cpp) calls them all. A handler
// checks the shape of its arguments (answering parameterError otherwise),
// reads an uploaded transfer file with context.fileLines(path), keeps what it
// received in context.state() and returns its output lines:
//
//   d.add("TRB371.int", "VAR", [](RunContext& c) -> QStringList {
//       const auto lines = c.fileLines(c.arguments().value(0));
//       if (!lines)
//           return {"ERRORE FILE"};
//       QJsonObject records = c.state().value("progetti").toObject();
//       records.insert(<key>, <record>);
//       c.state().insert("progetti", records);
//       return {};
//   });
void registerNumberingHandlers(Dispatcher& dispatcher);
// TRB372.int activities (attivita.cpp).
void registerAttivitaHandlers(Dispatcher& dispatcher);
// TRB301.int requests: VAR, STP, FAT, COF, DEL (richieste.cpp).
void registerRichiesteHandlers(Dispatcher& dispatcher);
// TRBKNS time sheets (mandaticonsulenti.cpp).
void registerMandatiConsulentiHandlers(Dispatcher& dispatcher);
// TRB301 interventions and TRBPGM hours (mandatitecnici.cpp).
void registerMandatiTecniciHandlers(Dispatcher& dispatcher);
// TRB371.int VAR, MODMOD, KORVEN, MODULI (progettimoduli.cpp).
void registerProgettiModuliHandlers(Dispatcher& dispatcher);
// TRB301.int CNF, TRB371.int CONF, VALR210 (conferme.cpp).
void registerConfermeHandlers(Dispatcher& dispatcher);
// TRBPGM.int VAR, FORF, KORVEN, DEL, ORELAV, VARAV (ordini.cpp).
void registerOrdiniHandlers(Dispatcher& dispatcher);
// TRB301.int and TRB371.int VALCONF (valoriconferme.cpp).
void registerValoriConfermeHandlers(Dispatcher& dispatcher);

// Shapes of values that handlers check before they act.
bool isDigits(const QString& text);
bool isAlnumCode(const QString& text, int maxLength);
// The line a program writes when its parameters do not fit.
QStringList parameterError(const CobolRun& run);
// Line 1 of an uploaded record file at path ("/usr/tmp/<name>"): the fields,
// each followed by "|", keyed by names. None when the path, the file or its
// shape is wrong, with why set to the line the program writes.
std::optional<QJsonObject> readUploadedRecord(RunContext& c, const QString& path, const QStringList& names,
                                              QString* why);

} // namespace bosim
