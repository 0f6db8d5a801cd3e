#pragma once

#include "common/decimal.h"

#include <QString>

// Figures of a project for its economic summary: the confirmation values and
// hours stored with the project, the effective hours booked on it and, per
// kind of work (activities, technical-assistance requests, work orders), the
// planned hours and flat amount and the worked hours borne by the project or
// extra. Read-only; one statement at a time on LumoConn.
//
// Ids arrive as text and go into the statements as they are; an id that is
// not wholly a whole number gives the defaults without running anything.
// Sums add the database's decimal texts exactly.
//
// Records the back office holds and the database does not yet
// (common/registrazionisospese.h: orders, activities, requests and their
// time entries) count once, with the figures they were booked with: the
// database's row for one, when there is one, gives way to them. With nothing
// kept, only the statements below run.

// In and out: the five confirmation values come back as passed when the
// project has no row; the six hours are results.
struct ValoriEOreProgetto {
    Decimal valoreODL, valoreCONS, valoreATC, valoreMODL, valoreALTR;
    Decimal oreConfermaODL, oreConfermaCONS, oreConfermaATC;
    Decimal oreEffettiveODL, oreEffettiveCONS, oreEffettiveATC;
};

// Database failures are thrown (VelmaroError) to the caller: the figures go
// into the summary that the project's save stores.
void getValoriConfermaProgetto(const QString& idProgetto, ValoriEOreProgetto& valori);

// The four totals of one kind of work of a project.
struct TotaliProgetto {
    Decimal orePreviste;     // planned hours
    Decimal forfaitPrevisto; // planned flat amount, a whole number
    Decimal oreCarico;       // worked hours borne by the project
    Decimal oreExtra;        // extra (for work orders: billable) worked hours
};

// Each gives zeros without a statement for a number that is not positive.
// Database failures are thrown (VelmaroError) to the caller.
TotaliProgetto calcolaTotaliAttivitaProgetto(const QString& idProgetto);
TotaliProgetto calcolaTotaliLumoXLProgetto(const QString& idProgetto);
TotaliProgetto calcolaTotaliLumo03Progetto(const QString& idProgetto);

// Worked hours of one record: contract + extra-contract + lost hours of an
// activity, intervention hours of a request, programmer hours of a work
// order. 0 without a statement when a number is not positive; Null values
// are left out; database failures are thrown. As the database holds them:
// the totals above count the kept entries on them.
Decimal getTotaleOreMandatiAttivita(const QString& idProgetto, const QString& idAttivita);
Decimal getTotaleOreMandatiLumoXL(const QString& idLumoXL);
Decimal getTotaleOreLavorateLumo03(const QString& idLumo03);

// The statement texts of the routines above, for an id (and, for the
// activity hours, an activity number) as given.
enum class TotaliStatement {
    ValoriConferma,
    OreEffettiveLumo03,
    OreEffettiveAttivita,
    OreEffettiveLumoXL,
    RigheAttivita,
    RigheLumoXL,
    RigheLumo03,
    OreMandatiAttivita,
    OreMandatiLumoXL,
    OreLavorateLumo03,
};
QString totaliProgettoStatement(TotaliStatement statement, const QString& id,
                                const QString& idAttivita = QString());
