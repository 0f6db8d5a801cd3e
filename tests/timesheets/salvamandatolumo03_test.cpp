// The programmer time sheet's save and deletion on the window's values: the
// back office first (simulator), then the database (private MariaDB) and the
// order's page (report-server simulator).
#include "common/registrazionisospese.h"
#include "lumo03fixture.h"
#include "support/dbfaults.h"
#include "timesheets/salvamandatolumo03.h"

using namespace Qt::Literals::StringLiterals;
using namespace mandatolumo03;

namespace {

// The line of an entry the back office took and the database did not.
QString giaInviato(const QString& mandato) {
    return u"Il mandato "_s + mandato +
           u" è già stato inviato al gestionale: il database non è stato modificato."_s;
}
// The same with the route to finish it from the main window's sheet.
QString daCompletare(const QString& mandato) {
    return giaInviato(mandato) +
           u" Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare "_s +
           mandato + u" in \"Archivio Mandato\" e salvare)."_s;
}

// A new entry of Luca Bianchi on order 10001.
CampiMandatoLumo03 campiBase() {
    CampiMandatoLumo03 c;
    c.operatore = u"LB"_s;
    c.dataMandato = u"140624"_s;
    c.idLumo03 = u"10001"_s;
    c.oreLavorate = u"7.5"_s;
    c.descrizione = u"  Stampa per ubicazione: l'ordinamento  "_s;
    c.note = u" Ordinare per scaffale e ripiano. "_s;
    c.partenza = u"CASA"_s;
    c.kmIniziali = u"100"_s;
    c.kmFinali = u"120"_s;
    return c;
}

// One save from a window that keeps no number from an earlier try.
EsitoMandato salva(const CampiMandatoLumo03& c) {
    NumeroRecord numero;
    return executeAggiornaMandato(c, numero, pubblicaComeLaFinestra);
}

// The entry of Luca Bianchi of that number kept as booked in the back office alone.
std::optional<CampiMandatoLumo03> sospeso(const QString& mandato) {
    return registrazioniSospese().valori<CampiMandatoLumo03>(GenereRegistrazione::MandatoProgrammatore,
                                                             u"LB/"_s + mandato);
}

// A save under a number neither stored nor kept, refused.
QString inesistente(const QString& mandato) {
    return u"Il mandato "_s + mandato + u" risulta inesistente: nessun dato è stato salvato."_s;
}

} // namespace

class SalvaMandatoLumo03Test : public Lumo03Test {
  protected:
    // The bookings sent, and the entries the back office holds.
    int prenotazioni() const { return int(runs().filter(u"TRBPGM.int ORE,"_s).size()); }
    int nelGestionale() const { return int(sim.state().value(u"mandatiLumo03"_s).toObject().size()); }
    qint64 contatore() const {
        return sim.state().value(u"contatori"_s).toObject().value(u"mandatiLumo03"_s).toInteger();
    }
};

TEST_F(SalvaMandatoLumo03Test, ANewEntryIsNumberedByTheBackOfficeWrittenAndItsOrderPublished) {
    const EsitoMandato esito = salva(campiBase());
    EXPECT_TRUE(esito.salvato());
    EXPECT_EQ(esito.numero, u"2005"_s);
    expectMessages(boxes, {u"CREATO MANDATO 2005"_s}, u"ATTENZIONE"_s, MsgIcon::Information);
    EXPECT_EQ(runs(), QStringList{u"TRBPGM.int ORE, ,/usr/tmp/mand_lumo03__10001.txt"_s});
    const QJsonObject record = booked(u"2005"_s);
    EXPECT_EQ(record.value(u"ore"_s).toString(), u"07,50"_s);
    EXPECT_EQ(record.value(u"data"_s).toString(), u"14/06/2024"_s);
    EXPECT_EQ(record.value(u"odl"_s).toString(), u"10001"_s);
    EXPECT_EQ(record.value(u"descrizione"_s).toString(), u"Stampa per ubicazione: l'ordinamento"_s);

    const QString n = u"2005"_s;
    EXPECT_EQ(column(u"data"_s, n), u"2024-06-14"_s);
    EXPECT_EQ(column(u"idLumo03"_s, n), u"10001"_s);
    EXPECT_EQ(column(u"oreLavorate"_s, n), u"7.50"_s);
    EXPECT_EQ(column(u"partenza"_s, n), u"CASA"_s);
    EXPECT_EQ(column(u"mezzo"_s, n), u"PROPRIO"_s);
    EXPECT_EQ(column(u"kmIniziali"_s, n), u"100.00"_s);
    EXPECT_EQ(column(u"kmFinali"_s, n), u"120.00"_s);
    EXPECT_EQ(column(u"note"_s, n), u"Ordinare per scaffale e ripiano."_s);
    EXPECT_EQ(column(u"descrizione"_s, n), u"Stampa per ubicazione: l'ordinamento"_s);

    // The order's page is fetched anew into its folder, not opened.
    EXPECT_EQ(pagesAsked(), QStringList{u"10001"_s});
    EXPECT_TRUE(QFile::exists(folder10001() + u"/10001.html"_s));
}

TEST_F(SalvaMandatoLumo03Test, AnExistingEntryIsBookedUnderItsNumberAndRewritten) {
    CampiMandatoLumo03 c = campiBase();
    c.mandato = u"2001"_s;
    c.oreLavorate = u"7:30"_s;
    c.descrizione.clear();
    c.note.clear();
    c.partenza.clear();
    c.dataMandato = u"1406"_s;
    const EsitoMandato esito = salva(c);
    EXPECT_TRUE(esito.salvato());
    EXPECT_EQ(esito.numero, u"2001"_s);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_EQ(runs(), QStringList{u"TRBPGM.int ORE,002001,/usr/tmp/mand_lumo03__10001.txt"_s});
    // Hours and minutes: 7:30 is seven and a half hours.
    EXPECT_EQ(booked(u"2001"_s).value(u"ore"_s).toString(), u"07,50"_s);
    EXPECT_EQ(rows(u"2001"_s), 1);
    EXPECT_EQ(column(u"oreLavorate"_s, u"2001"_s), u"7.50"_s);
    // A date that is not six digits, an empty text and no departure are Null.
    EXPECT_EQ(column(u"data"_s, u"2001"_s), u"NULL"_s);
    EXPECT_EQ(column(u"descrizione"_s, u"2001"_s), u"NULL"_s);
    EXPECT_EQ(column(u"note"_s, u"2001"_s), u"NULL"_s);
    EXPECT_EQ(column(u"partenza"_s, u"2001"_s), u"NULL"_s);
    EXPECT_EQ(pagesAsked(), QStringList{u"10001"_s});
}

TEST_F(SalvaMandatoLumo03Test, WhenTheDatabaseCannotFollowTheBookingNothingIsWritten) {
    struct Case {
        const char* name;
        const char* mandato;
        std::function<std::shared_ptr<void>()> arrange;
        QString message;
        const char* absent; // a number that must have no row afterwards, or ""
    };
    const std::vector<Case> cases = {
        // The back office books the change under another number.
        {"other number", "2001",
         [&] {
             sim.scriptReply(QStringList{u"Numero Mandato 2999"_s});
             return std::shared_ptr<void>();
         },
         giaInviato(u"2001"_s), "2999"},
        // The entry's row has gone meanwhile.
        // Told as every kind tells a row that is nowhere.
        {"row gone", "2050", [&] { return std::make_shared<RigaCheSparisce>(databaseName(), u"2050"_s); },
         u"-11 - Il mandato 2050 risulta inesistente nel database.\r\n"_s + daCompletare(u"2050"_s), "2050"},
        // Another workstation holds the number the back office gives.
        {"number taken", "",
         [&] {
             setCounter(u"mandatiLumo03"_s, 2000);
             return std::shared_ptr<void>();
         },
         QString(), ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        boxes.shown.clear();
        sim.clearJournal();
        pages.clearJournal();
        CampiMandatoLumo03 c = campiBase();
        c.mandato = QString::fromLatin1(k.mandato);
        {
            const std::shared_ptr<void> guasto = k.arrange();
            EXPECT_FALSE(salva(c).salvato());
        }
        EXPECT_EQ(runs().size(), 1);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
        EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
        if (k.message.isEmpty()) {
            EXPECT_TRUE(boxes.last().text.endsWith(u"\r\n"_s + daCompletare(u"2001"_s)))
                << boxes.last().text.toStdString();
        } else {
            EXPECT_EQ(boxes.last().text, k.message);
        }
        if (*k.absent) {
            EXPECT_EQ(rows(QString::fromLatin1(k.absent)), 0);
        }
        // The demo's entry keeps what it had; no page is published.
        EXPECT_EQ(column(u"oreLavorate"_s, u"2001"_s), u"6.50"_s);
        EXPECT_EQ(column(u"descrizione"_s, u"2001"_s), u"Query delle giacenze"_s);
        EXPECT_TRUE(pagesAsked().isEmpty());
    }
}

TEST_F(SalvaMandatoLumo03Test, ARefusedBookingWritesNothing) {
    sim.scriptReply(QStringList{u"ORDINE CHIUSO"_s});
    EXPECT_FALSE(salva(campiBase()).salvato());
    EXPECT_EQ(boxes.texts(), QStringList{u"Errore Cobol ORDINE CHIUSO"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumo03"_s), 4);
    EXPECT_TRUE(pagesAsked().isEmpty());

    // An unreachable back office: said, nothing written.
    boxes.shown.clear();
    takeServerDown();
    EXPECT_FALSE(salva(campiBase()).salvato());
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Errore Connessione SOCKET"_s, u"MANDATO LUMO03 NON AGGIORNATO"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumo03"_s), 4);
}

TEST_F(SalvaMandatoLumo03Test, TheFieldRulesRefuseBeforeAnythingIsBooked) {
    const QString inserire = u"Inserire le ore lavorate."_s;
    const QString quarti = u"Numero ore inserito non valido (NN o NN.25 o NN.50 o NN.75)."_s;
    const QString massimo =
        u"Per compatibilità con il vecchio gestionale\r\nil numero massimo di ore inseribili è 99"_s;
    const QString ordine = u"Specificare l'ordine di lavoro per il mandato."_s;
    struct Case {
        const char* ore;
        const char* ordine;
        const char* operatore;
        QString message; // "" for a save that does nothing at all
    };
    const Case cases[] = {
        {"", "10001", "LB", inserire},   {"0", "10001", "LB", inserire},    {"7.3", "10001", "LB", quarti},
        {"7.30", "10001", "LB", quarti}, {"7:20", "10001", "LB", quarti},   {"99.25", "10001", "LB", massimo},
        {"100", "10001", "LB", massimo}, {"99:30", "10001", "LB", massimo}, {"2", "0.5", "LB", ordine},
        {"2", "10001.5", "LB", ordine},  {"2", "10:01", "LB", ordine},      {"2", "1 0001", "LB", ordine},
        {"2", "", "LB", QString()},      {"2", "abc", "LB", QString()},     {"2", "10001", "", QString()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.ore) + " / " + k.ordine + " / " + k.operatore);
        boxes.shown.clear();
        sim.clearJournal();
        CampiMandatoLumo03 c = campiBase();
        c.oreLavorate = QString::fromLatin1(k.ore);
        c.idLumo03 = QString::fromLatin1(k.ordine);
        c.operatore = QString::fromLatin1(k.operatore);
        EXPECT_FALSE(salva(c).salvato());
        if (k.message.isEmpty()) {
            EXPECT_TRUE(boxes.shown.isEmpty());
        } else {
            expectMessages(boxes, {k.message}, u"ATTENZIONE"_s, MsgIcon::Information);
        }
        EXPECT_TRUE(runs().isEmpty());
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumo03"_s), 4);
    EXPECT_TRUE(pagesAsked().isEmpty());

    // What passes.
    for (const char* ore : {"99", "7:30", "0.5", "12.75", "8"}) {
        SCOPED_TRACE(ore);
        CampiMandatoLumo03 c = campiBase();
        c.oreLavorate = QString::fromLatin1(ore);
        EXPECT_TRUE(verifyFieldsMandato(c));
    }
}

TEST_F(SalvaMandatoLumo03Test, ADeletionGoesToTheBackOfficeBeforeTheRow) {
    EXPECT_TRUE(eliminaMandato(u"LB"_s, 2002).cancellato);
    EXPECT_EQ(runs(), QStringList{u"TRBPGM.int ORED,002002"_s});
    EXPECT_EQ(rows(u"2002"_s), 0);
    EXPECT_TRUE(booked(u"2002"_s).isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());

    // Refused: the row stays.
    exec(u"INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03) VALUES ('LB', 0, 2010, 10001)"_s);
    const EsitoCancellazione rifiutata = eliminaMandato(u"LB"_s, 2010);
    EXPECT_FALSE(rifiutata.cancellato);
    EXPECT_FALSE(rifiutata.erroreDatabase);
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Errore Cobol MANDATO INESISTENTE 002010"_s, u"MANDATO NON CANCELLATO"_s}));
    EXPECT_EQ(rows(u"2010"_s), 1);
}

TEST_F(SalvaMandatoLumo03Test, TheOrderFolderComesFromItsOpeningYear) {
    EXPECT_EQ(cartellaOrdineLumo03(10001), folder10001());
    EXPECT_EQ(cartellaOrdineLumo03(10005), docPath(u"doc/2024/10005"_s));
    EXPECT_EQ(cartellaOrdineLumo03(99999), QString());
    exec(u"UPDATE lumo03 SET dataApertura=NULL WHERE idLumo03=10006"_s);
    EXPECT_EQ(cartellaOrdineLumo03(10006), QString());
}

// The service publishes through the hook its window hands it, never through
// a window of its own: the saved entry's order once, not opened, with its
// opening year; an order with no row publishes nothing.
TEST_F(SalvaMandatoLumo03Test, TheOrderIsPublishedThroughTheHookItIsGiven) {
    QStringList published;
    const PubblicaOrdine hook = [&](bool nonAprire, const QString& numero, const QString& anno,
                                    const QString& note, const QString& documentazione) {
        published << (nonAprire ? u"chiuso "_s : u"aperto "_s) + numero + u"/"_s + anno + u"|"_s + note +
                         u"|"_s + documentazione;
        return true;
    };
    NumeroRecord numero;
    EXPECT_TRUE(executeAggiornaMandato(campiBase(), numero, hook).salvato());
    EXPECT_EQ(published, QStringList{u"chiuso 10001/2024||"_s});
    EXPECT_TRUE(pagesAsked().isEmpty());

    published.clear();
    ripubblicaOrdine(10005, hook);
    ripubblicaOrdine(99999, hook);
    EXPECT_EQ(published, QStringList{u"chiuso 10005/2024||"_s});
}

// A new entry the back office booked and the database did not take: its line
// names the number and the route of the window it came from, the program
// keeps what was booked, and a save under that number from a window without
// it (the number typed back) books it again under it and inserts its row.
TEST_F(SalvaMandatoLumo03Test, ANewEntryTheDatabaseDidNotTakeIsKeptAndFinishedUnderItsNumber) {
    struct Case {
        const char* name;
        QString modo;
        bool bloccata; // the table's rows held, or the write interrupted
        QString route;
    };
    const std::vector<Case> cases = {
        {"main window, rows held", kModoMenu, true, u"\"Archivio Mandato\""_s},
        {"work order's sheet, write interrupted", kModoExt, false,
         u"\"Archivio Mandato\" del \"Rapporto programmatore\""_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        boxes.shown.clear();
        sim.clearJournal();
        const int gestionalePrima = nelGestionale();
        CampiMandatoLumo03 c = campiBase();
        c.modo = k.modo;
        NumeroRecord numero;
        EsitoMandato esito;
        {
            std::optional<RowsHeld> bloccata;
            std::optional<StatementInterrupted> interrotta;
            if (k.bloccata)
                bloccata.emplace(conn(), databaseName(), u"mandato_lumo03"_s);
            else
                interrotta.emplace(conn(), u"UPDATE mandato_lumo03 SET"_s);
            esito = executeAggiornaMandato(c, numero, pubblicaComeLaFinestra);
        }
        EXPECT_EQ(int(esito.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        const QString n = esito.numero;
        ASSERT_FALSE(n.isEmpty());
        EXPECT_EQ(numero.numero(), n.toLongLong());
        ASSERT_EQ(boxes.shown.size(), 1);
        const QStringList righe = boxes.last().text.split(u"\r\n"_s);
        ASSERT_EQ(righe.size(), 2);
        EXPECT_EQ(righe.first(), k.bloccata ? kMessaggioAttesaBlocco : u"-1 - lettura interrotta"_s);
        EXPECT_EQ(righe.last(),
                  giaInviato(n) + u" Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la "_s +
                      u"finestra: digitare "_s + n + u" in "_s + k.route + u" e salvare)."_s);
        EXPECT_EQ(rows(n), 0);
        EXPECT_EQ(nelGestionale(), gestionalePrima + 1);
        EXPECT_EQ(registrazioniSospese().nomi(), QStringList{u"Il mandato "_s + n});
        EXPECT_EQ(registrazioniSospese().rimedio(GenereRegistrazione::MandatoProgrammatore, u"LB/"_s + n),
                  u"Per completarlo, digitare "_s + n +
                      u" in \"Archivio Mandato\" del \"Rapporto programmatore\" e salvare."_s);
        const std::optional<CampiMandatoLumo03> tenuto = sospeso(n);
        ASSERT_TRUE(tenuto);
        EXPECT_EQ(tenuto->mandato, n);
        EXPECT_EQ(tenuto->oreLavorate, c.oreLavorate);
        EXPECT_EQ(tenuto->idLumo03, c.idLumo03);
        EXPECT_EQ(tenuto->descrizione, c.descrizione);
        EXPECT_EQ(tenuto->kmFinali, c.kmFinali);

        // Typed back in another window: booked again under its number, the
        // row inserted, and the program forgets it.
        boxes.shown.clear();
        CampiMandatoLumo03 ripresa = *tenuto;
        ripresa.modo = kModoMenu;
        EXPECT_TRUE(salva(ripresa).salvato()) << boxes.texts().join(u" | "_s).toStdString();
        expectMessages(boxes, {u"CREATO MANDATO "_s + n}, u"ATTENZIONE"_s, MsgIcon::Information);
        EXPECT_EQ(runs().filter(u"TRBPGM.int ORE,"_s),
                  (QStringList{u"TRBPGM.int ORE, ,/usr/tmp/mand_lumo03__10001.txt"_s,
                               u"TRBPGM.int ORE,"_s + n.rightJustified(6, u'0') +
                                   u",/usr/tmp/mand_lumo03__10001.txt"_s}));
        EXPECT_EQ(nelGestionale(), gestionalePrima + 1);
        EXPECT_EQ(rows(n), 1);
        EXPECT_EQ(column(u"oreLavorate"_s, n), u"7.50"_s);
        EXPECT_EQ(column(u"descrizione"_s, n), u"Stampa per ubicazione: l'ordinamento"_s);
        EXPECT_EQ(column(u"kmFinali"_s, n), u"120.00"_s);
        EXPECT_TRUE(registrazioniSospese().vuoto());
    }
}

// A save under a typed number whose row the database lacks after the back
// office took it: kept and told with the number and the route, and the next
// save inserts the row. A change of a stored entry kept so is written by the
// next save as a change; a deletion forgets the entry kept.
TEST_F(SalvaMandatoLumo03Test, ATypedNumberTheDatabaseLacksIsKeptAndTheNextSaveInsertsIt) {
    CampiMandatoLumo03 c = campiBase();
    c.mandato = u"2050"_s;
    {
        RigaCheSparisce sparita(databaseName(), u"2050"_s);
        EXPECT_EQ(int(salva(c).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
    }
    EXPECT_EQ(boxes.texts(), QStringList{u"-11 - Il mandato 2050 risulta inesistente nel database.\r\n"_s +
                                         daCompletare(u"2050"_s)});
    ASSERT_TRUE(sospeso(u"2050"_s));
    EXPECT_EQ(rows(u"2050"_s), 0);

    boxes.shown.clear();
    const EsitoMandato esito = salva(c);
    EXPECT_TRUE(esito.salvato());
    EXPECT_EQ(esito.numero, u"2050"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2050"_s});
    EXPECT_EQ(rows(u"2050"_s), 1);
    EXPECT_EQ(column(u"oreLavorate"_s, u"2050"_s), u"7.50"_s);
    EXPECT_EQ(prenotazioni(), 2);
    EXPECT_EQ(runs().filter(u"ORE,002050,"_s).size(), 2);
    EXPECT_FALSE(sospeso(u"2050"_s));

    // A stored entry whose change the database did not take.
    boxes.shown.clear();
    c.mandato = u"2001"_s;
    c.oreLavorate = u"2"_s;
    {
        RowsHeld bloccata(conn(), databaseName(), u"mandato_lumo03"_s);
        EXPECT_EQ(int(salva(c).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
    }
    EXPECT_TRUE(boxes.last().text.endsWith(u"\r\n"_s + daCompletare(u"2001"_s)))
        << boxes.last().text.toStdString();
    ASSERT_TRUE(sospeso(u"2001"_s));
    EXPECT_EQ(column(u"oreLavorate"_s, u"2001"_s), u"6.50"_s);
    boxes.shown.clear();
    EXPECT_TRUE(salva(*sospeso(u"2001"_s)).salvato());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(rows(u"2001"_s), 1);
    EXPECT_EQ(column(u"oreLavorate"_s, u"2001"_s), u"2.00"_s);
    EXPECT_TRUE(registrazioniSospese().vuoto());

    // Kept, then deleted: nothing is left to finish.
    c.mandato = u"2060"_s;
    {
        RigaCheSparisce sparita(databaseName(), u"2060"_s);
        salva(c);
    }
    ASSERT_TRUE(sospeso(u"2060"_s));
    EXPECT_TRUE(eliminaMandato(u"LB"_s, 2060).cancellato);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// The name an entry is kept under: a change of an entry the database holds
// with its older values is named as the change; a new entry, and one whose
// row went between the check of its number and its write, by its number.
// Typed back and refused again, each keeps its name and its number.
TEST_F(SalvaMandatoLumo03Test, AKeptEntryIsNamedAsNewOrAsTheChangeOfAStoredEntry) {
    struct Case {
        const char* name;
        const char* mandato;
        std::function<std::shared_ptr<void>()> guasto;
        QString nome;
    };
    const auto righeTenute = [] {
        return std::make_shared<RowsHeld>(conn(), databaseName(), u"mandato_lumo03"_s);
    };
    const std::vector<Case> cases = {
        {"change of a stored entry", "2001", righeTenute, u"La modifica del mandato 2001"_s},
        {"new entry", "", righeTenute, u"Il mandato 2005"_s},
        {"row gone meanwhile", "2050",
         [] { return std::make_shared<RigaCheSparisce>(databaseName(), u"2050"_s); }, u"Il mandato 2050"_s},
    };
    QStringList nomi;
    QStringList numeri;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CampiMandatoLumo03 c = campiBase();
        c.mandato = QString::fromLatin1(k.mandato);
        NumeroRecord numero;
        EsitoMandato esito;
        {
            const std::shared_ptr<void> guasto = k.guasto();
            esito = executeAggiornaMandato(c, numero, pubblicaComeLaFinestra);
        }
        ASSERT_EQ(int(esito.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        const QString n = esito.numero;
        nomi << k.nome;
        numeri << n;
        EXPECT_EQ(registrazioniSospese().nomi(), nomi);

        const int gestionale = nelGestionale();
        sim.clearJournal();
        {
            RowsHeld bloccata(conn(), databaseName(), u"mandato_lumo03"_s);
            EXPECT_EQ(int(salva(*sospeso(n)).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        }
        EXPECT_EQ(registrazioniSospese().nomi(), nomi);
        EXPECT_EQ(runs().filter(u"TRBPGM.int ORE,"_s),
                  QStringList{u"TRBPGM.int ORE,"_s + n.rightJustified(6, u'0') +
                              u",/usr/tmp/mand_lumo03__10001.txt"_s});
        EXPECT_EQ(nelGestionale(), gestionale);
    }
    EXPECT_EQ(numeri, (QStringList{u"2001"_s, u"2005"_s, u"2050"_s}));
    EXPECT_EQ(contatore(), 2005);

    for (const QString& n : numeri) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_TRUE(salva(*sospeso(n)).salvato()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(rows(n), 1);
        EXPECT_EQ(column(u"oreLavorate"_s, n), u"7.50"_s);
    }
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// A typed number is checked before anything is booked: a check that cannot
// read the database is told as the read it is (the database busy), twice
// alike, and books nothing; an entry the program keeps is not read there, and
// is booked again under its number. The table free, the number neither
// stored nor kept is refused, and the entries kept are finished.
TEST_F(SalvaMandatoLumo03Test, ATypedNumberIsCheckedBeforeTheBooking) {
    QStringList tenuti;
    for (int i = 0; i < 2; ++i) {
        NumeroRecord numero;
        RowsHeld bloccata(conn(), databaseName(), u"mandato_lumo03"_s);
        const EsitoMandato esito = executeAggiornaMandato(campiBase(), numero, pubblicaComeLaFinestra);
        ASSERT_EQ(int(esito.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        tenuti << esito.numero;
    }
    ASSERT_EQ(tenuti, (QStringList{u"2005"_s, u"2006"_s}));
    const int gestionale = nelGestionale();
    sim.clearJournal();
    CampiMandatoLumo03 c = campiBase();
    c.mandato = u"2999"_s;
    {
        TableHeld tenuta(conn(), databaseName(), u"mandato_lumo03"_s);
        for (int prova = 1; prova <= 2; ++prova) {
            SCOPED_TRACE(prova);
            boxes.shown.clear();
            EXPECT_EQ(int(salva(c).stato), int(EsitoSalvataggio::Stato::Fallito));
            ASSERT_EQ(boxes.texts(),
                      QStringList{u"Impossibile leggere il mandato LB/2999: il database è occupato "_s
                                  u"da un'altra operazione. Riprovare tra qualche istante."_s});
            EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
            EXPECT_EQ(boxes.last().icon, MsgIcon::Exclamation);
        }
        boxes.shown.clear();
        EXPECT_EQ(int(salva(*sospeso(u"2005"_s)).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
    }
    EXPECT_EQ(runs().filter(u"TRBPGM.int ORE,"_s),
              QStringList{u"TRBPGM.int ORE,002005,/usr/tmp/mand_lumo03__10001.txt"_s});
    EXPECT_EQ(nelGestionale(), gestionale);
    EXPECT_EQ(contatore(), 2006);
    EXPECT_EQ(rows(u"2999"_s), 0);
    EXPECT_EQ(registrazioniSospese().nomi(), (QStringList{u"Il mandato 2005"_s, u"Il mandato 2006"_s}));

    boxes.shown.clear();
    EXPECT_EQ(int(salva(c).stato), int(EsitoSalvataggio::Stato::Rifiutato));
    EXPECT_EQ(boxes.texts(), QStringList{inesistente(u"2999"_s)});
    for (const QString& n : tenuti)
        EXPECT_TRUE(salva(*sospeso(n)).salvato()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_TRUE(runs().filter(u"ORE,002999"_s).isEmpty());
    EXPECT_EQ(nelGestionale(), gestionale);
    EXPECT_EQ(rows(u"2005"_s), 1);
    EXPECT_EQ(rows(u"2006"_s), 1);
}
