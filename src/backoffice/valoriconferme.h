#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The batch refresh of confirmation and invoiced values from the back office:
// the confirmation value of every request that TRB301 reports ("VALCONF"
// from a start date on), then the six invoiced values of every project that
// TRB371 reports. Started only from the command line ("-VALCONF").

// The busy window of the main window, shown while the refresh runs. The
// window code passes its own; either member may be left empty.
struct FinestraAttesa {
    std::function<void()> mostra;
    std::function<void()> chiudi;
};

// The switch that asks for the refresh: "-VALCONF" anywhere in the command
// line (the arguments after the program name), letter case counting.
bool richiestoAggiornaValoriConferme(const QStringList& argomenti);

// The command-line entry of the main window (executeAggiornaValoriConferme)
// without its windows: when the switch is there, logs
// "AggiornaValoriConfermeFromExtern", asks for the start date (chiediData
// returns ddmmyy, or "" when the user gives none) and runs the refresh with
// it. True when the switch was there: the caller then unloads the main
// window and ends the program.
bool eseguiAggiornaValoriConferme(const QStringList& argomenti, const std::function<QString()>& chiediData,
                                  const FinestraAttesa& attesa = {});

// Runs both refreshes (the projects only after the requests succeeded) behind
// the busy window and reports the outcome in one message (title "VELMARO")
// and in the log. data: ddmmyy.
void UpdateValoriConferme(const QString& data, const FinestraAttesa& attesa = {});

// The start date ddmmyy as dd/mm/yyyy (years 50 and over are 19xx), "" unless
// it is six digits.
QString dataInizioValoriConferme(const QString& data);

// The request refresh; true when every reply line was applied.
bool aggiornaValoriConfermaLumoXL(const QString& data);
// The project refresh; true when every reply line was applied.
bool aggiornaValoriFatturatoProgetti();
