// The project's save under every fault point: the box's last line says how
// far the save got, and the back office (simulator) and the database hold
// what it says. (The import of its activities, the step after it, is the
// window's: importazione_test.)
#include "projects/salvaprogetto.h"
#include "projectsfixture.h"
#include "support/esitisalvataggio.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

class EsitiProgettiTest : public ProjectsTest {
  protected:
    // A valid new project of type P for company 123, with no confirmation.
    static progetti::CampiProgetto nuovo() {
        progetti::CampiProgetto c;
        c.tipologia = u"P"_s;
        c.gestore = u"MR"_s;
        c.commerciale = u"FE"_s;
        c.ditta = u"123"_s;
        c.stato = u"A"_s;
        c.descrizione = u"Nuovo portale clienti"_s;
        c.referente = u"Ing. Bruno Sala"_s;
        c.priorita = u"2"_s;
        c.dataRichiesta = u"150326"_s;
        c.dataConsegna = u"300626"_s;
        c.dataStato = u"150326"_s;
        return c;
    }
};

TEST_F(EsitiProgettiTest, TheSaveSaysHowFarItGotAndTheStoresAgree) {
    const std::vector<SalvataggioInTabella> salvataggi = {
        {"project",
         [&](bool prima) {
             // Whether the new number is free, read before the booking.
             std::optional<StatementInterrupted> presente;
             if (prima)
                 presente.emplace(conn(), u"FROM progetti"_s);
             NumeroRecord numero;
             progetti::salvaProgetto(nuovo(), numero);
         },
         u"progetti"_s, u"UPDATE progetti SET"_s,
         [&] { return int(sim.state().value(u"progetti"_s).toObject().size()); },
         [] { return count(u"SELECT COUNT(*) FROM progetti"_s); },
         QRegularExpression(
             u"^Il progetto (\\d+) è stato inviato al gestionale ma non è stato salvato\\. Per "
             u"completarlo, ripetere il salvataggio \\(anche dopo aver chiuso la finestra: "
             u"digitare \\1 in \"N° Korven\" di un nuovo progetto e salvare\\)\\.$"_s),
         QRegularExpression(u"^$"_s)},
    };
    verificaTabella(salvataggi, conn(), databaseName(), boxes);
}
