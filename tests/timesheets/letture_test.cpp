// The three time sheets when a read fails: the back office refusing
// connections or lost after a reply, a table held by another connection.
// Each case: the window's entry and what the user does, the fault, what the
// user must read, and what must not be stored or sent.
#include "common/errorbox.h"
#include "forms/windowentries.h"
#include "lists/combos.h"
#include "lumo03fixture.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/frmmandatolumo03.h"
#include "timesheets/frmmandatolumoxl.h"
#include "timesheets/salvamandato.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kIrraggiungibile = u"il gestionale non è raggiungibile."_s;
const QString kOccupato = u"il database è occupato da un'altra operazione. Riprovare tra qualche istante."_s;

QString nonLetto(const QString& cosa, const QString& motivo) {
    return u"Impossibile leggere "_s + cosa + u": "_s + motivo;
}

// The routes the sheets' refusals name.
const QString kRiaprire = u"Chiudere la finestra, aprirla di nuovo e ripetere il salvataggio."_s;
const QString kNumeroMandato = u"Digitare di nuovo il numero del mandato e ripetere il salvataggio."_s;
const QString kNumeroOrdine = u"Digitare di nuovo il numero dell'ordine e ripetere il salvataggio."_s;
const QString kNumeroRichiesta = u"Digitare di nuovo il numero della richiesta e ripetere il salvataggio."_s;
const QString kAttivita =
    u"Scegliere di nuovo l'attività con la ricerca delle attività del progetto e ripetere il salvataggio."_s;
const QString kMezzoDigitato = u"Digitare il mezzo e ripetere il salvataggio."_s;
QString mezzoRiletto(const QString& chi) {
    return u"Scegliere di nuovo "_s + chi +
           u" nell'elenco, che rilegge il mezzo, oppure digitare il mezzo, e ripetere il salvataggio."_s;
}

QString incompleto(const QString& cosa, const QString& rimedio) {
    return u"Non è stato possibile leggere per intero "_s + cosa + u": nessun dato è stato salvato. "_s +
           rimedio;
}

// Runs the action once on the modal window that comes up while it lives; a
// window that never came leaves nothing waiting for the next case.
class AllaFinestra {
  public:
    explicit AllaFinestra(std::function<void(QWidget*)> azione) : m_azione(std::move(azione)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            m_timer.stop();
            aperta = true;
            m_azione(modal);
        });
        m_timer.start();
    }
    bool aperta = false;

  private:
    std::function<void(QWidget*)> m_azione;
    QTimer m_timer;
};

void chiudi(QWidget* finestra) {
    static_cast<QDialog*>(finestra)->done(0);
}

} // namespace

class LettureTest : public Lumo03Test {
  protected:
    // A fault held while the case runs.
    using Guasto = std::function<std::shared_ptr<void>()>;

    Guasto gestionaleGiu() {
        return [this] {
            sim.setRefuseConnections(true);
            return std::shared_ptr<void>(nullptr, [this](void*) { sim.setRefuseConnections(false); });
        };
    }
    // GD's silent entry on activity 2401/1 (its row set first by `prima`, a
    // SET list), numbered after `contatore`, changing its state to `stato`,
    // with the back office lost right after it booked the entry: the entry
    // is saved, the state is not.
    void cambioStatoPersoDopoIlMandato(const QString& prima, int contatore, const QString& data,
                                       const QString& stato) {
        exec(u"UPDATE attivita SET "_s + prima + u" WHERE idProgetto=2401 AND idAttivita=1"_s);
        setCounter(u"mandatiNA"_s, contatore);
        bosim::ScriptedReply perso;
        perso.runHandler = true;
        perso.program = u"TRBKNS.int"_s;
        perso.function = u"GESNA"_s;
        perso.refuseAfter = true;
        sim.scriptReply(perso);
        {
            frmMandatoAttivita w;
            EXPECT_TRUE(w.executeInserimentoMandatoGesATTSilent(u"GD"_s, u"2401"_s, u"1"_s, data, stato));
        }
        sim.setRefuseConnections(false);
    }
    static Guasto tabellaTenuta(const QString& tabella) {
        return [tabella] { return std::make_shared<TableHeld>(conn(), databaseName(), tabella, 1); };
    }

    struct Caso {
        const char* nome;
        Guasto guasto;
        // Opens the window and does what the user does in it; true when the
        // window came up.
        std::function<bool()> apri;
        QStringList leggere;    // the messages, in order
        QStringList nonLeggere; // texts no message may hold
        QString nienteInviato;  // no run of the back office holds it
        QString sql;            // a value that must stay as it was
    };

    void prova(const std::vector<Caso>& casi) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            boxes.shown.clear();
            sim.clearJournal();
            const QString prima = c.sql.isEmpty() ? QString() : value(c.sql);
            bool aperta = false;
            {
                const std::shared_ptr<void> guasto = c.guasto();
                aperta = c.apri();
            }
            EXPECT_TRUE(aperta);
            const QString detti = boxes.texts().join(u" | "_s);
            EXPECT_EQ(boxes.texts(), c.leggere) << detti.toStdString();
            for (const QString& t : c.nonLeggere) {
                EXPECT_FALSE(detti.contains(t)) << t.toStdString();
            }
            if (!c.nienteInviato.isEmpty()) {
                EXPECT_TRUE(runs().filter(c.nienteInviato).isEmpty()) << runs().join(u"\n"_s).toStdString();
            }
            if (!c.sql.isEmpty()) {
                EXPECT_EQ(value(c.sql), prima);
            }
        }
    }
};

TEST_F(LettureTest, AReadThatFailsIsToldAndNothingIsSavedOnWhatWasNotRead) {
    const std::vector<Caso> casi = {
        {"programmatore LB/2001, tabella tenuta",
         tabellaTenuta(u"mandato_lumo03"_s),
         [] {
             frmMandatoLumo03 w;
             AllaFinestra f([&](QWidget* m) {
                 // Not a new entry under a number in use: nothing to type in.
                 EXPECT_FALSE(w.txtOreLavorate->isEnabled());
                 EXPECT_FALSE(w.txtDescrizione->isEnabled());
                 w.executeAggiornaMandato();
                 chiudi(m);
             });
             w.executeModificaMandatoExt(u"LB"_s, u"2001"_s);
             return f.aperta;
         },
         {nonLetto(u"il mandato LB/2001"_s, kOccupato), incompleto(u"il mandato LB/2001"_s, kRiaprire)},
         {},
         u"TRBPGM.int ORE"_s,
         u"SELECT CONCAT(oreLavorate, descrizione) FROM mandato_lumo03 WHERE operatore='LB' AND mandato=2001"_s},

        {"consulente GD/101, tabella tenuta",
         tabellaTenuta(u"mandato_attivita"_s),
         [] {
             frmMandatoAttivita w;
             AllaFinestra f([&](QWidget* m) {
                 EXPECT_FALSE(w.txtDescrizione->isEnabled());
                 w.executeAggiornaMandato();
                 chiudi(m);
             });
             w.executeModificaMandatoExt(u"GD"_s, u"101"_s);
             return f.aperta;
         },
         {nonLetto(u"il mandato 101"_s, kOccupato), incompleto(u"il mandato 101"_s, kRiaprire)},
         {u"GIA' UTILIZZATO"_s, u"ERRORE COBOL"_s},
         u"TRBKNS.int GES"_s,
         u"SELECT CONCAT(oreContratto, descrizione) FROM mandato_attivita WHERE mandato=101"_s},

        {"consulente dal menu, gestionale irraggiungibile",
         gestionaleGiu(),
         [] {
             frmMandatoAttivita w;
             AllaFinestra f([&](QWidget* m) {
                 EXPECT_EQ(w.lblDataFatturazione->text(), QString());
                 // Read again by the save, which stops while it cannot be.
                 w.executeAggiornaMandato();
                 chiudi(m);
             });
             w.execute(QString(), QString());
             return f.aperta;
         },
         {nonLetto(u"la data di fatturazione"_s, kIrraggiungibile),
          nonLetto(u"la data di fatturazione"_s, kIrraggiungibile)},
         {},
         u"GES"_s,
         {}},

        {"consulente, nuovo numero non verificabile",
         gestionaleGiu(),
         [] {
             frmMandatoAttivita w;
             AllaFinestra f([&](QWidget* m) {
                 w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
                 w.txtMandato->setText(u"123"_s);
                 leave(w.txtMandato, w.txtDataMandato);
                 EXPECT_FALSE(w.txtDescrizione->isEnabled());
                 chiudi(m);
             });
             w.execute(QString(), QString());
             return f.aperta;
         },
         {nonLetto(u"la data di fatturazione"_s, kIrraggiungibile),
          nonLetto(u"la disponibilità del numero di mandato 000123"_s, kIrraggiungibile)},
         {u"ERRORE COBOL"_s},
         u"GES"_s,
         {}},

        {"consulente nuovo su 2401/2, ore ammesse non lette",
         gestionaleGiu(),
         [] {
             frmMandatoAttivita w;
             AllaFinestra f([&](QWidget* m) {
                 // No hours offered as allowed: the boxes are locked.
                 EXPECT_FALSE(w.txtOreExtraContratto->isEnabled());
                 EXPECT_FALSE(w.txtOreContratto->isEnabled());
                 EXPECT_TRUE(w.txtDescrizione->isEnabled());
                 w.executeAggiornaMandato();
                 chiudi(m);
             });
             w.executeInserimentoMandatoExt(u"GD"_s, u"2401"_s, u"2"_s);
             return f.aperta;
         },
         {nonLetto(u"la data di fatturazione"_s, kIrraggiungibile),
          nonLetto(u"le ore ammesse sull'attività 2401/2"_s, kIrraggiungibile),
          incompleto(u"le ore ammesse sull'attività 2401/2"_s, kRiaprire)},
         {},
         u"GES"_s,
         u"SELECT COUNT(*) FROM mandato_attivita"_s},

        {"programmatore nuovo sull'ordine 10001, ore lavorate non lette",
         gestionaleGiu(),
         [] {
             frmMandatoLumo03 w;
             AllaFinestra f([&](QWidget* m) {
                 // 9.75 hours booked: a total not read is no 0.
                 EXPECT_EQ(w.txtTotaleOreLavorate->text(), QString());
                 chiudi(m);
             });
             w.executeInserimentoMandatoExt(u"10001"_s, u"LB"_s);
             return f.aperta;
         },
         {nonLetto(u"le ore lavorate sull'ordine 10001"_s, kIrraggiungibile)},
         {},
         u"ORE,"_s,
         {}},

        // A new entry has no number: named by its order.
        {"programmatore nuovo sull'ordine 10001, ore del mandato non lette",
         tabellaTenuta(u"mandato_lumo03"_s),
         [] {
             frmMandatoLumo03 w;
             AllaFinestra f([&](QWidget* m) {
                 EXPECT_EQ(w.txtTotaleOreLavorate->text(), QString());
                 chiudi(m);
             });
             w.executeInserimentoMandatoExt(u"10001"_s, u"LB"_s);
             return f.aperta;
         },
         {nonLetto(u"le ore del nuovo mandato sull'ordine 10001"_s, kOccupato)},
         {},
         {},
         {}},

        {"tecnico sulla richiesta 501, fatturazione non letta",
         gestionaleGiu(),
         [] {
             frmMandatoLumoXL w;
             AllaFinestra f([&](QWidget* m) {
                 EXPECT_FALSE(w.txtOre->isEnabled());
                 w.executeAggiornaMandato();
                 chiudi(m);
             });
             w.executeInserimentoMandatoExt(u"NC"_s, u"501"_s);
             return f.aperta;
         },
         {nonLetto(u"lo stato di fatturazione della richiesta 501"_s, kIrraggiungibile),
          incompleto(u"lo stato di fatturazione della richiesta 501"_s, kNumeroRichiesta)},
         {},
         u"MANDATO"_s,
         u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=501"_s},

        // The interventions are the first read that fails: the totals,
        // read from the same table, are not waited on after it.
        {"tecnico sulla richiesta 501, interventi non letti",
         tabellaTenuta(u"mandato_lumoxl"_s),
         [] {
             frmMandatoLumoXL w;
             AllaFinestra f([&](QWidget* m) {
                 EXPECT_FALSE(w.txtOre->isEnabled());
                 EXPECT_EQ(w.txtTotaleOre->text(), QString());
                 w.calcolaTotaliLumoXL();
                 w.executeAggiornaMandato();
                 chiudi(m);
             });
             w.executeInserimentoMandatoExt(u"NC"_s, u"501"_s);
             return f.aperta;
         },
         {nonLetto(u"gli interventi della richiesta 501"_s, kOccupato),
          incompleto(u"gli interventi della richiesta 501"_s, kNumeroRichiesta)},
         {},
         u"MANDATO"_s,
         u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=501"_s},
    };
    prova(casi);
}

// The consultant's sheet whose project list cannot be read (the projects
// held), from each of its entries: told once in the words of a read, the
// sheet opens with nothing to type in or save, and no entry is saved on a
// project that is not the one shown.
TEST_F(LettureTest, AConsultantSheetWithoutItsProjectListSavesNothing) {
    const auto bloccato = [](frmMandatoAttivita& w) {
        for (QWidget* c : std::initializer_list<QWidget*>{w.imgAggiornaMandato, w.imgNuovoMandato,
                                                          w.imgCancellaMandato, w.cmbOperatori, w.txtMandato,
                                                          w.txtDescrizione, w.txtOreContratto, w.cmbProgetti})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_EQ(w.cmbProgetti->count(), 0);
        // Asked all the same, the save is refused.
        EXPECT_FALSE(w.executeAggiornaMandato());
    };
    const QStringList detti{nonLetto(u"l'elenco dei progetti"_s, kOccupato),
                            incompleto(u"l'elenco dei progetti"_s, kRiaprire)};
    const QString mandati = u"SELECT CONCAT(COUNT(*), SUM(oreContratto)) FROM mandato_attivita"_s;
    // The sheet opened by one of its entries, shown locked and then left.
    const auto apertoDa = [&](std::function<void(frmMandatoAttivita&)> apri) {
        return [&, apri] {
            frmMandatoAttivita w;
            AllaFinestra f([&](QWidget* m) {
                bloccato(w);
                chiudi(m);
            });
            apri(w);
            return f.aperta;
        };
    };
    const std::vector<Caso> casi = {
        {"dal menu",
         tabellaTenuta(u"progetti"_s),
         apertoDa([](frmMandatoAttivita& w) { w.execute(u"GD"_s, u"101"_s); }),
         detti,
         {},
         u"GES"_s,
         mandati},
        {"nuovo su 2401/1",
         tabellaTenuta(u"progetti"_s),
         apertoDa([](frmMandatoAttivita& w) { w.executeInserimentoMandatoExt(u"GD"_s, u"2401"_s, u"1"_s); }),
         detti,
         {},
         u"GES"_s,
         mandati},
        {"GD/101",
         tabellaTenuta(u"nomiditte"_s),
         apertoDa([](frmMandatoAttivita& w) { w.executeModificaMandatoExt(u"GD"_s, u"101"_s); }),
         detti,
         {},
         u"GES"_s,
         mandati},
    };
    prova(casi);

    // The change of state booked without the window stops on it too.
    boxes.shown.clear();
    sim.clearJournal();
    {
        const TableHeld tenuta(conn(), databaseName(), u"progetti"_s, 1);
        frmMandatoAttivita w;
        EXPECT_FALSE(
            w.executeInserimentoMandatoGesATTSilent(u"GD"_s, u"2401"_s, u"1"_s, u"140624"_s, u"C"_s));
    }
    EXPECT_EQ(boxes.texts(), QStringList{nonLetto(u"l'elenco dei progetti"_s, kOccupato)});
    EXPECT_TRUE(runs().filter(u"GES"_s).isEmpty()) << runs().join(u"\n"_s).toStdString();
}

// "Cambio stato" of an activity, the back office lost right after it booked
// the entry: the entry is in both stores, the state in neither, and the user
// reads so and how to finish it; the retry the message names finishes it.
TEST_F(LettureTest, AChangeOfStateLostAfterTheEntryTellsHowToFinishIt) {
    cambioStatoPersoDopoIlMandato(u"stato='A', dataStato=NULL"_s, 5000100, u"140624"_s, u"C"_s);
    EXPECT_EQ(
        boxes.texts(),
        (QStringList{u"Errore Connessione SOCKET"_s, u"ATTIVITA NON AGGIORNATA"_s,
                     u"Il mandato 5000101 è stato salvato, ma lo stato dell'attività 2401/1 non è stato "
                     u"aggiornato, né nel gestionale né nel database.\r\nPer completarlo aprire il mandato "
                     u"5000101 e salvarlo di nuovo con lo stato \"C Chiuso\"."_s}))
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=5000101"_s), u"1"_s);
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"A"_s);
    EXPECT_TRUE(
        logLines().filter(u"Mandato 5000101 salvato, stato dell'attività 2401/1 non inviato"_s).size() == 1);

    // The retry: the entry shown again and saved closed.
    boxes.shown.clear();
    frmMandatoAttivita w;
    AllaFinestra f([&](QWidget* m) {
        leave(w.txtMandato, w.txtDataMandato);
        w.cmbStatoAttivita->setCurrentIndex(1);
        EXPECT_TRUE(w.executeAggiornaMandato()) << boxes.texts().join(u" | "_s).toStdString();
        chiudi(m);
    });
    w.execute(u"GD"_s, u"5000101"_s);
    EXPECT_TRUE(f.aperta);
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"C"_s);
    EXPECT_TRUE(runs().contains(u"TRB372.int VARS,/usr/tmp/stattivita_2401_1.txt"_s))
        << runs().join(u"\n"_s).toStdString();
}

// The same loss on a reopening ("A Aperto"): no entry to save closed names
// the route, but the change of state once more, and where the user finds it.
TEST_F(LettureTest, AReopeningLostAfterTheEntryNamesTheChangeOfStateToRepeat) {
    cambioStatoPersoDopoIlMandato(u"stato='C', dataStato='2024-06-14'"_s, 5000200, u"150624"_s, u"A"_s);
    EXPECT_EQ(
        boxes.texts(),
        (QStringList{u"Errore Connessione SOCKET"_s, u"ATTIVITA NON AGGIORNATA"_s,
                     u"Il mandato 5000201 è stato salvato, ma lo stato dell'attività 2401/1 non è stato "
                     u"aggiornato, né nel gestionale né nel database.\r\nPer completarlo ripetere il "
                     u"cambio di stato: in \"Attività\" scegliere il progetto e nella scheda "
                     u"\"Consulenza\" aprire l'elenco delle consulenze (ricerca accanto a \"N° "
                     u"Consulenze\"), fare doppio clic sullo stato dell'attività e confermare \"A "
                     u"Aperto\" in \"CAMBIO STATO ATTIVITÀ\"."_s}))
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"C"_s);
    exec(u"UPDATE attivita SET stato='A', dataStato=NULL WHERE idProgetto=2401 AND idAttivita=1"_s);
    exec(u"DELETE FROM mandato_attivita WHERE mandato=5000201"_s);
}

// A new entry whose number the back office cannot give because it cannot be
// reached: the user reads why, and no number is kept.
TEST_F(LettureTest, ANewConsultantEntryWithTheBackOfficeOutOfReachSaysSo) {
    mandatoattivita::CampiMandato c;
    c.operatore = u"GD"_s;
    c.dataMandato = u"140624"_s;
    c.idProgetto = 2401;
    c.idAttivita = u"1"_s;
    c.causale = u"F Formazione"_s;
    c.oreContratto = u"2.5"_s;
    c.descrizione = u"Analisi"_s;
    c.statoAttivita = u"A Aperto"_s;
    c.dataFatturazione = u"31/05/2024"_s;
    sim.setRefuseConnections(true);
    NumeroRecord numero;
    EXPECT_FALSE(mandatoattivita::executeAggiornaMandato(c, numero).salvato());
    sim.setRefuseConnections(false);
    EXPECT_EQ(boxes.texts(), QStringList{u"Ultimo mandato non disponibile da KORVEN.\r\nIl gestionale non è "
                                         u"raggiungibile: nessun dato è stato salvato."_s});
    EXPECT_FALSE(numero.assegnato());
}

// The technician's totals could not be read under a held lock: told, blank,
// and the save that follows stops with the busy message without waiting on
// the lock a second time.
TEST_F(LettureTest, ATotalsReadThatWaitedOnALockStopsTheSaveWithoutASecondWait) {
    exec(u"INSERT INTO lumoxl (idProgetto,idLumoXL,descrizione,tecnico,causale,descrizioneSezioneContratto,"
         u"flagContratto,stato) VALUES (2403,641,'Richiesta 641','NC','B1','Assistenza Rete','N','A')"_s);
    exec(
        u"INSERT INTO mandato_lumoxl (Serie,idLumoXL,progressivo,data,operatore,ore,flagSospeso,costoInterno,"
        u"costoEsterno,costoMateriale,valoreMateriale,mezzo,descrizione) VALUES "
        u"('X',641,1,'2024-06-10','NC',2.00,'S',0,0,0,0,'PROPRIO','Intervento 1')"_s);
    sim.updateState([](QJsonObject& s) {
        QJsonObject all = s.value(u"fatturazioneLumoXL"_s).toObject();
        all.insert(u"641"_s, QJsonObject{{u"modificabile"_s, u"S"_s}, {u"prezzoCNF"_s, u"0.00"_s}});
        s.insert(u"fatturazioneLumoXL"_s, all);
    });
    frmMandatoLumoXL w;
    AllaFinestra f([&](QWidget* m) {
        w.cmbProgressivo->setCurrentIndex(0);
        EXPECT_FALSE(w.txtTotaleOre->text().isEmpty());
        boxes.shown.clear();
        {
            TableHeld tenuta(conn(), databaseName(), u"mandato_lumoxl"_s, 1);
            w.calcolaTotaliLumoXL();
            EXPECT_EQ(w.txtTotaleOre->text(), QString());
            StatementRecorder istruzioni(conn());
            EXPECT_FALSE(w.executeAggiornaMandato());
            EXPECT_TRUE(istruzioni.statements().isEmpty());
        }
        chiudi(m);
    });
    w.executeInserimentoMandatoExt(u"NC"_s, u"641"_s);
    ASSERT_TRUE(f.aperta);
    EXPECT_EQ(boxes.texts(), (QStringList{nonLetto(u"i totali della richiesta 641"_s, kOccupato),
                                          kMessaggioAttesaBlocco + u"\r\nNessun dato è stato salvato."_s}));
    EXPECT_TRUE(runs().filter(u"MANDATO"_s).isEmpty());
}

// A car that could not be read (the user list held): told once, "Mezzo"
// blank, and the new entry's save refused, naming the routes, until the user
// types a vehicle or chooses the operator again; then what was typed, or the
// car read, is stored: never a "PROPRIO" nobody chose. The next entry of the
// same operator, and the entry's number typed again, read the car again.
TEST_F(LettureTest, AVehicleNotReadIsNeverSavedAsProprio) {
    exec(u"UPDATE nomiutenti SET macchinaModello='Fiat Tipo', macchinaTarga='GH012IJ' "
         u"WHERE codice_utente='LB'"_s);
    sim.updateState([](QJsonObject& s) {
        QJsonObject all = s.value(u"fatturazioneLumoXL"_s).toObject();
        all.insert(u"501"_s, QJsonObject{{u"modificabile"_s, u"S"_s}, {u"prezzoCNF"_s, u"0.00"_s}});
        s.insert(u"fatturazioneLumoXL"_s, all);
    });
    enum class Rimedio { Digitato, SceltoDiNuovo, NumeroDiNuovo };
    // The open sheet, as the checks drive it.
    struct Foglio {
        QLineEdit* mezzo;
        QComboBox* operatori;
        std::function<void()> salva;
        // The entry's number (the request's, on the technician's sheet)
        // typed again and left, as a user starts the entry again.
        std::function<void()> ridigita;
        // After a save, what starts the same operator's next entry (the
        // request typed on the technician's sheet; the others are ready).
        std::function<void()> prossimo = [] {};
    };
    using Tieni = std::function<std::unique_ptr<TableHeld>()>;
    struct Caso {
        const char* nome;
        QString operatore;
        QString macchina; // the car the user list holds
        QString chi;      // the operator's list, as the refusal names it
        // Opens the sheet, has the operator's car read while the list is
        // held (tieni), fills a new entry described so, and hands it over.
        std::function<void(const Tieni&, const QString& descrizione, const std::function<void(Foglio)>&)>
            apri;
        // The vehicle stored for the entry of that description ("<none>" no entry).
        std::function<QString(const QString& descrizione)> salvato;
    };
    const std::vector<Caso> casi = {
        {"consulente GD", u"GD"_s, u"Lancia Ypsilon - CD456EF"_s, u"il consulente"_s,
         [](const Tieni& tieni, const QString& descrizione, const std::function<void(Foglio)>& poi) {
             frmMandatoAttivita w;
             AllaFinestra f([&](QWidget* m) {
                 w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
                 {
                     const auto tenuta = tieni();
                     // A new number: the entry's defaults, the consultant's car among them.
                     typeText(w.txtMandato, descrizione.right(3));
                     leave(w.txtMandato, w.txtDataMandato);
                 }
                 w.cmbProgetti->setCurrentIndex(getIndiceDaItemData(w.cmbProgetti, qint64(2401)));
                 {
                     RecordingLauncher windows;
                     windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
                     w.imgCercaAttivitaProgetto->click();
                 }
                 typeText(w.txtOreContratto, u"1"_s);
                 w.txtDescrizione->setPlainText(descrizione);
                 poi({w.txtMezzo, w.cmbOperatori, [&w] { w.executeAggiornaMandato(); },
                      [&w, &descrizione] {
                          w.txtMandato->clear();
                          typeText(w.txtMandato, descrizione.right(3));
                          leave(w.txtMandato, w.txtDataMandato);
                      }});
                 chiudi(m);
             });
             w.execute(QString(), QString());
             EXPECT_TRUE(f.aperta);
         },
         [](const QString& descrizione) {
             return value(u"SELECT mezzo FROM mandato_attivita WHERE descrizione='"_s + descrizione + u"'"_s);
         }},
        {"programmatore LB", u"LB"_s, u"Fiat Tipo - GH012IJ"_s, u"il programmatore"_s,
         [](const Tieni& tieni, const QString& descrizione, const std::function<void(Foglio)>& poi) {
             frmMandatoLumo03 w;
             AllaFinestra f([&](QWidget* m) {
                 {
                     const auto tenuta = tieni();
                     w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
                 }
                 typeText(w.txtLumo03, u"10001"_s);
                 leave(w.txtLumo03, w.txtOreLavorate);
                 typeText(w.txtOreLavorate, u"1"_s);
                 w.txtDescrizione->setPlainText(descrizione);
                 poi({w.txtMezzo, w.cmbProgrammatori, [&w] { w.executeAggiornaMandato(); },
                      [&w] {
                          w.txtMandato->clear();
                          typeText(w.txtMandato, u"9001"_s);
                          leave(w.txtMandato, w.txtLumo03);
                      }});
                 chiudi(m);
             });
             w.execute();
             EXPECT_TRUE(f.aperta);
         },
         [](const QString& descrizione) {
             return value(u"SELECT mezzo FROM mandato_lumo03 WHERE descrizione='"_s + descrizione + u"'"_s);
         }},
        {"tecnico NC sulla richiesta 501", u"NC"_s, u"Fiat Doblò - EF789GH"_s, u"il tecnico"_s,
         [this](const Tieni& tieni, const QString& descrizione, const std::function<void(Foglio)>& poi) {
             frmMandatoLumoXL w;
             AllaFinestra f([&](QWidget* m) {
                 {
                     const auto tenuta = tieni();
                     typeText(w.txtIdLumoXL, u"501"_s);
                     leave(w.txtIdLumoXL, w.txtDescrizione);
                 }
                 typeText(w.txtOre, u"1"_s);
                 w.txtDescrizione->setPlainText(descrizione);
                 w.cmbFlagSospeso->setCurrentIndex(0);
                 poi({w.txtMezzo, w.cmbOperatori,
                      [&w, this] {
                          // The request has a contract and a paid tariff.
                          boxes.answers.enqueue(MsgAnswer::Yes);
                          w.executeAggiornaMandato();
                      },
                      [&w] {
                          w.txtIdLumoXL->clear();
                          typeText(w.txtIdLumoXL, u"501"_s);
                          leave(w.txtIdLumoXL, w.txtDescrizione);
                      },
                      [&w] {
                          typeText(w.txtIdLumoXL, u"501"_s);
                          leave(w.txtIdLumoXL, w.txtDescrizione);
                      }});
                 chiudi(m);
             });
             w.execute();
             EXPECT_TRUE(f.aperta);
         },
         [](const QString& descrizione) {
             return value(u"SELECT mezzo FROM mandato_lumoxl WHERE descrizione='"_s + descrizione + u"'"_s);
         }},
    };
    const Tieni tieni = [] {
        return std::make_unique<TableHeld>(conn(), databaseName(), u"nomiutenti"_s, 1);
    };
    int n = 340;
    for (const Caso& c : casi) {
        for (const Rimedio rimedio : {Rimedio::Digitato, Rimedio::SceltoDiNuovo, Rimedio::NumeroDiNuovo}) {
            const bool digitato = rimedio == Rimedio::Digitato;
            SCOPED_TRACE(std::string(c.nome) + (digitato ? ", typed"
                                                : rimedio == Rimedio::SceltoDiNuovo
                                                    ? ", chosen again"
                                                    : ", number typed again"));
            const QString descrizione = u"Mezzo non letto "_s + QString::number(++n);
            const QString cosa = u"il mezzo di "_s + c.operatore;
            boxes.shown.clear();
            bool provato = false;
            c.apri(tieni, descrizione, [&](Foglio foglio) {
                provato = true;
                EXPECT_EQ(foglio.mezzo->text(), QString());
                EXPECT_EQ(boxes.texts(), QStringList{nonLetto(cosa, kOccupato)});
                // Left blank, the box does not become "PROPRIO" either.
                leave(foglio.mezzo, foglio.operatori);
                EXPECT_EQ(foglio.mezzo->text(), QString());
                foglio.salva();
                EXPECT_EQ(boxes.texts().last(), incompleto(cosa, mezzoRiletto(c.chi)));
                EXPECT_EQ(c.salvato(descrizione), u"<none>"_s); // no row
                boxes.shown.clear();
                if (rimedio == Rimedio::NumeroDiNuovo) {
                    // The entry started again reads the car, told nothing.
                    foglio.ridigita();
                    EXPECT_EQ(foglio.mezzo->text(), c.macchina);
                    EXPECT_EQ(boxes.texts(), QStringList());
                    return;
                }
                if (digitato) {
                    typeText(foglio.mezzo, u"furgone 3"_s);
                } else {
                    emit foglio.operatori->activated(foglio.operatori->currentIndex());
                    EXPECT_EQ(foglio.mezzo->text(), c.macchina);
                }
                foglio.salva();
                EXPECT_FALSE(boxes.texts().join(u" | "_s).contains(u"Impossibile leggere"_s))
                    << boxes.texts().join(u" | "_s).toStdString();
                // The same operator's next entry: the car, read again.
                foglio.prossimo();
                EXPECT_EQ(foglio.mezzo->text(), c.macchina);
            });
            EXPECT_TRUE(provato);
            EXPECT_EQ(c.salvato(descrizione), digitato                            ? u"FURGONE 3"_s
                                              : rimedio == Rimedio::SceltoDiNuovo ? c.macchina
                                                                                  : u"<none>"_s);
        }
    }
    exec(u"UPDATE nomiutenti SET macchinaModello=NULL, macchinaTarga=NULL WHERE codice_utente='LB'"_s);
    // The suite's database as the tests after this one expect it (the back
    // office's numbers start again with each test).
    for (const char* tabella : {"mandato_attivita", "mandato_lumo03", "mandato_lumoxl"})
        exec(u"DELETE FROM "_s + QString::fromLatin1(tabella) +
             u" WHERE descrizione LIKE 'Mezzo non letto%'"_s);
}

// The programmer's new entry on order 10001 from the workspace reads the
// order once, under the project that holds it; when that read fails (the order held) the
// description and note are not shown blank as stored: told once, and the
// entry is not saved without the order's note.
TEST_F(LettureTest, TheProgrammersNewEntryReadsItsOrderOnce) {
    {
        frmMandatoLumo03 w;
        StatementRecorder istruzioni(conn());
        AllaFinestra f([&](QWidget* m) {
            EXPECT_EQ(w.txtNote->toPlainText(), u"Ordinare per scaffale e ripiano."_s);
            QStringList ordine;
            for (const auto& s : istruzioni.statements())
                if (s.sql.contains(u"lumo03 "_s, Qt::CaseInsensitive) &&
                    !s.sql.contains(u"mandato_lumo03"_s, Qt::CaseInsensitive))
                    ordine << s.sql;
            EXPECT_EQ(ordine,
                      (QStringList{u"SELECT DISTINCT idProgetto FROM lumo03 WHERE idLumo03=10001"_s,
                                   u"SELECT * FROM lumo03 WHERE idProgetto=2401 AND idLUMO03=10001"_s}));
            typeText(w.txtOreLavorate, u"1"_s);
            w.txtDescrizione->setPlainText(u"Ordine letto una volta"_s);
            w.executeAggiornaMandato();
            // Saved, the window has closed itself.
            EXPECT_FALSE(m->isVisible()) << boxes.texts().join(u" | "_s).toStdString();
            if (m->isVisible())
                chiudi(m);
        });
        w.executeInserimentoMandatoExt(u"10001"_s, u"LB"_s);
        EXPECT_TRUE(f.aperta);
    }
    EXPECT_EQ(value(u"SELECT note FROM mandato_lumo03 WHERE descrizione='Ordine letto una volta'"_s),
              u"Ordinare per scaffale e ripiano."_s);
    exec(u"DELETE FROM mandato_lumo03 WHERE descrizione='Ordine letto una volta'"_s);
}

// The programmer's new entry on order 10001 whose total could not be read
// (the entry's stored hours held, the hours booked out of reach): told once,
// the total blank; the hours typed after it do not read it again, nor wait
// on the lock again.
TEST_F(LettureTest, AProgrammersTotalNotReadIsNotReadAgainForTheHoursTyped) {
    struct Caso {
        const char* nome;
        Guasto guasto;
        QString detto;
        int lettureOre; // statements on mandato_lumo03
    };
    const std::vector<Caso> casi = {
        {"ore del mandato tenute", tabellaTenuta(u"mandato_lumo03"_s),
         nonLetto(u"le ore del nuovo mandato sull'ordine 10001"_s, kOccupato), 1},
        {"ore lavorate, gestionale irraggiungibile", gestionaleGiu(),
         nonLetto(u"le ore lavorate sull'ordine 10001"_s, kIrraggiungibile), 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        boxes.shown.clear();
        int letture = 0;
        {
            const std::shared_ptr<void> guasto = c.guasto();
            frmMandatoLumo03 w;
            StatementRecorder istruzioni(conn());
            AllaFinestra f([&](QWidget* m) {
                for (const QString& ore : {u"1"_s, u"2"_s}) {
                    typeText(w.txtOreLavorate, ore);
                    leave(w.txtOreLavorate, w.txtDescrizione);
                    EXPECT_EQ(w.txtTotaleOreLavorate->text(), QString());
                }
                chiudi(m);
            });
            w.executeInserimentoMandatoExt(u"10001"_s, u"LB"_s);
            EXPECT_TRUE(f.aperta);
            for (const StatementRecorder::Statement& st : istruzioni.statements())
                letture += st.sql.contains(u"mandato_lumo03"_s, Qt::CaseInsensitive) ? 1 : 0;
        }
        EXPECT_EQ(boxes.texts(), QStringList{c.detto});
        EXPECT_EQ(letture, c.lettureOre);
    }
}

// A total that could not be read is read again when the order is typed
// again, and from then on the hours typed count again.
TEST_F(LettureTest, AProgrammersTotalReadAgainCountsTheHoursTypedAfterIt) {
    boxes.shown.clear();
    frmMandatoLumo03 w;
    AllaFinestra f([&](QWidget* m) {
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        {
            const std::shared_ptr<void> guasto = gestionaleGiu()();
            typeText(w.txtLumo03, u"10001"_s);
            leave(w.txtLumo03, w.txtOreLavorate);
        }
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), QString());
        EXPECT_EQ(boxes.texts(),
                  QStringList{nonLetto(u"le ore lavorate sull'ordine 10001"_s, kIrraggiungibile)});
        // The order typed again: its 9.75 hours booked, then one hour typed.
        w.txtLumo03->clear();
        typeText(w.txtLumo03, u"10001"_s);
        leave(w.txtLumo03, w.txtOreLavorate);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"9.75"_s);
        typeText(w.txtOreLavorate, u"1"_s);
        leave(w.txtOreLavorate, w.txtDescrizione);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"10.75"_s);
        chiudi(m);
    });
    w.execute();
    EXPECT_TRUE(f.aperta);
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u" | "_s).toStdString();
}

// "Nuovo Mandato" starts a new entry: the programmer's car told as not read
// is read for it, and the entry is saved with it.
TEST_F(LettureTest, ANewEntryReadsTheCarThatWasNotRead) {
    exec(u"UPDATE nomiutenti SET macchinaModello='Fiat Tipo', macchinaTarga='GH012IJ' "
         u"WHERE codice_utente='LB'"_s);
    const QString descrizione = u"Mezzo letto dal nuovo mandato"_s;
    boxes.shown.clear();
    frmMandatoLumo03 w;
    AllaFinestra f([&](QWidget* m) {
        {
            TableHeld tenuta(conn(), databaseName(), u"nomiutenti"_s, 1);
            w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        }
        EXPECT_EQ(w.txtMezzo->text(), QString());
        EXPECT_EQ(boxes.texts(), QStringList{nonLetto(u"il mezzo di LB"_s, kOccupato)});
        boxes.shown.clear();
        w.imgNuovoMandato->click();
        EXPECT_EQ(w.txtMezzo->text(), u"Fiat Tipo - GH012IJ"_s);
        typeText(w.txtLumo03, u"10001"_s);
        leave(w.txtLumo03, w.txtOreLavorate);
        typeText(w.txtOreLavorate, u"1"_s);
        w.txtDescrizione->setPlainText(descrizione);
        w.executeAggiornaMandato();
        EXPECT_FALSE(boxes.texts().join(u" | "_s).contains(u"Non è stato possibile leggere"_s))
            << boxes.texts().join(u" | "_s).toStdString();
        chiudi(m);
    });
    w.execute();
    EXPECT_TRUE(f.aperta);
    EXPECT_EQ(value(u"SELECT mezzo FROM mandato_lumo03 WHERE descrizione='"_s + descrizione + u"'"_s),
              u"Fiat Tipo - GH012IJ"_s);
    // The suite's database as the tests after this one expect it.
    exec(u"UPDATE nomiutenti SET macchinaModello=NULL, macchinaTarga=NULL WHERE codice_utente='LB'"_s);
    exec(u"DELETE FROM mandato_lumo03 WHERE descrizione='"_s + descrizione + u"'"_s);
}

// The programmer's entry opened to change it (the workspace's hours list)
// answers whether it closed on an order it could not read: told there, the
// opener does not read the order again.
TEST_F(LettureTest, TheProgrammersEntrySaysItsOrderWasNotRead) {
    for (const bool tenuto : {true, false}) {
        SCOPED_TRACE(tenuto ? "ordine tenuto" : "ordine libero");
        boxes.shown.clear();
        std::optional<TableHeld> tenuta;
        if (tenuto)
            tenuta.emplace(conn(), databaseName(), u"lumo03"_s, 1);
        AllaFinestra f([](QWidget* m) { chiudi(m); });
        const Chosen<bool> esito = entryModificaMandatoLumo03.open(u"LB"_s, u"2001"_s);
        EXPECT_TRUE(f.aperta);
        EXPECT_EQ(esito.value, tenuto);
        EXPECT_EQ(boxes.texts(),
                  tenuto ? QStringList{nonLetto(u"l'ordine 10001"_s, kOccupato)} : QStringList{});
    }
}

// The order's project comes with the order's row: a read of it that fails is
// logged with the error's number and the server's text, never taken as an
// order under no project.
TEST_F(LettureTest, AnOrderNotReadIsLoggedWithTheErrorsNumberAndText) {
    {
        TableHeld tenuta(conn(), databaseName(), u"lumo03"_s, 1);
        frmMandatoLumo03 w;
        AllaFinestra f([&](QWidget* m) { chiudi(m); });
        w.executeInserimentoMandatoExt(u"10001"_s, u"LB"_s);
        EXPECT_TRUE(f.aperta);
    }
    const QStringList righe = logLines().filter(u"LETTURA NON RIUSCITA - l'ordine 10001 - 1205 - "_s);
    ASSERT_EQ(righe.size(), 1) << logLines().join(u"\n"_s).toStdString();
    EXPECT_TRUE(righe.first().startsWith(u"PC07 - "_s)) << righe.first().toStdString();
    EXPECT_TRUE(righe.first().contains(u"Lock wait timeout exceeded"_s)) << righe.first().toStdString();
}

// Reads of the time sheets' loads that used to be skipped as a field's value
// (the order, the activity's state): told as not read, never as a value.
TEST_F(LettureTest, AnOrderOrAStateNotReadIsToldAndRefusesTheSave) {
    exec(u"UPDATE attivita SET stato='C', dataStato='2024-06-14' WHERE idProgetto=2401 AND idAttivita=1"_s);
    // The programmer's new entry on 10001 from the workspace, saved with the
    // order not shown.
    const auto foglioSullOrdine = [] {
        frmMandatoLumo03 w;
        AllaFinestra f([&](QWidget* m) {
            EXPECT_EQ(w.txtDescrizioneOrdine->toPlainText(), QString());
            EXPECT_EQ(w.txtNote->toPlainText(), QString());
            typeText(w.txtOreLavorate, u"1"_s);
            w.txtDescrizione->setPlainText(u"Ordine non letto"_s);
            w.executeAggiornaMandato();
            chiudi(m);
        });
        w.executeInserimentoMandatoExt(u"10001"_s, u"LB"_s);
        return f.aperta;
    };
    // The order's project read, its row refused as a lock wait.
    const Guasto ordineSenzaRiga = [] {
        conn().setStatementObserver([](const QString& sql, const QVector<SqlValue>&) {
            if (sql.startsWith(u"SELECT * FROM lumo03 WHERE idProgetto="_s))
                throw VelmaroError::istruzione(1205,
                                               u"Lock wait timeout exceeded; try restarting transaction"_s);
        });
        return std::shared_ptr<void>(nullptr, [](void*) { conn().setStatementObserver({}); });
    };
    const std::vector<Caso> casi = {
        {"programmatore nuovo sull'ordine 10001 dal workspace, ordine tenuto",
         tabellaTenuta(u"lumo03"_s),
         foglioSullOrdine,
         {nonLetto(u"l'ordine 10001"_s, kOccupato), incompleto(u"l'ordine 10001"_s, kRiaprire)},
         {},
         u"TRBPGM.int ORE,"_s,
         u"SELECT COUNT(*) FROM mandato_lumo03"_s},

        {"programmatore nuovo sull'ordine 10001 dal workspace, progetto letto, ordine no",
         ordineSenzaRiga,
         foglioSullOrdine,
         {nonLetto(u"l'ordine 10001"_s, kOccupato), incompleto(u"l'ordine 10001"_s, kRiaprire)},
         {},
         u"TRBPGM.int ORE,"_s,
         u"SELECT COUNT(*) FROM mandato_lumo03"_s},

        {"consulente, ordine 10001 digitato, ordine tenuto",
         tabellaTenuta(u"lumo03"_s),
         [] {
             frmMandatoAttivita w;
             AllaFinestra f([&](QWidget* m) {
                 w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
                 typeText(w.txtMandato, u"351"_s);
                 leave(w.txtMandato, w.txtDataMandato);
                 typeText(w.txtIdLumo03, u"10001"_s);
                 leave(w.txtIdLumo03, w.txtDataMandato);
                 w.executeAggiornaMandato();
                 chiudi(m);
             });
             w.execute(QString(), QString());
             return f.aperta;
         },
         {nonLetto(u"l'ordine 10001"_s, kOccupato), incompleto(u"l'ordine 10001"_s, kNumeroOrdine)},
         {u"Inesistente"_s},
         u"TRBKNS.int GES"_s,
         u"SELECT COUNT(*) FROM mandato_attivita"_s},

        {"consulente nuovo sull'attività chiusa 2401/1, attività tenuta",
         tabellaTenuta(u"attivita"_s),
         [] {
             frmMandatoAttivita w;
             AllaFinestra f([&](QWidget* m) {
                 // No state shown as "A Aperto" for it.
                 EXPECT_EQ(w.cmbStatoAttivita->currentIndex(), -1);
                 typeText(w.txtOreContratto, u"1"_s);
                 w.txtDescrizione->setPlainText(u"Stato non letto"_s);
                 w.executeAggiornaMandato();
                 chiudi(m);
             });
             w.executeInserimentoMandatoExt(u"GD"_s, u"2401"_s, u"1"_s);
             return f.aperta;
         },
         {nonLetto(u"lo stato dell'attività 2401/1"_s, kOccupato),
          incompleto(u"lo stato dell'attività 2401/1"_s, kRiaprire)},
         {},
         u"TRBKNS.int GES"_s,
         u"SELECT COUNT(*) FROM mandato_attivita"_s},
    };
    prova(casi);
    // Read again once free: the closed state and its date.
    {
        frmMandatoAttivita w;
        AllaFinestra f([&](QWidget* m) {
            EXPECT_EQ(w.cmbStatoAttivita->currentText(), u"C Chiuso"_s);
            EXPECT_EQ(w.txtDataChiusuraAttivita->text(), u"140624"_s);
            chiudi(m);
        });
        w.executeInserimentoMandatoExt(u"GD"_s, u"2401"_s, u"1"_s);
        EXPECT_TRUE(f.aperta);
    }
    exec(u"UPDATE attivita SET stato='A', dataStato=NULL WHERE idProgetto=2401 AND idAttivita=1"_s);
}

// On a sheet the workspace opens the operator's list is locked: a car not
// read is refused naming the one route there, a vehicle typed, which saves.
TEST_F(LettureTest, AVehicleNotReadWhereTheOperatorsListIsLockedIsTyped) {
    // An entry of the open billing period, with no vehicle of its own.
    exec(u"UPDATE mandato_attivita SET mezzo=NULL, data='2026-12-14' WHERE mandato=102"_s);
    struct Caso {
        const char* nome;
        QString cosa;
        // Opens the sheet with the user list held, then hands over the box,
        // the list and the save.
        std::function<void(const std::function<void(QLineEdit*, QComboBox*, std::function<void()>)>&)> apri;
        QString sql; // the vehicle stored
    };
    const auto tenuta = [] {
        return std::make_unique<TableHeld>(conn(), databaseName(), u"nomiutenti"_s, 1);
    };
    const std::vector<Caso> casi = {
        {"consulente GD/102 dalla lista dei mandati", u"il mezzo di GD"_s,
         [&](const auto& poi) {
             frmMandatoAttivita w;
             AllaFinestra f([&](QWidget* m) {
                 poi(w.txtMezzo, w.cmbOperatori, [&w] { w.executeAggiornaMandato(); });
                 if (m->isVisible())
                     chiudi(m);
             });
             auto t = tenuta();
             // Released once the sheet is up: only its opening reads under it.
             QTimer::singleShot(0, [&t] { t.reset(); });
             w.executeModificaMandatoExt(u"GD"_s, u"102"_s);
             EXPECT_TRUE(f.aperta);
         },
         u"SELECT mezzo FROM mandato_attivita WHERE mandato=102"_s},
        {"programmatore LB nuovo sull'ordine 10001 dal workspace", u"il mezzo di LB"_s,
         [&](const auto& poi) {
             frmMandatoLumo03 w;
             AllaFinestra f([&](QWidget* m) {
                 typeText(w.txtOreLavorate, u"1"_s);
                 w.txtDescrizione->setPlainText(u"Mezzo digitato dal workspace"_s);
                 poi(w.txtMezzo, w.cmbProgrammatori, [&w] { w.executeAggiornaMandato(); });
                 if (m->isVisible())
                     chiudi(m);
             });
             auto t = tenuta();
             QTimer::singleShot(0, [&t] { t.reset(); });
             w.executeInserimentoMandatoExt(u"10001"_s, u"LB"_s);
             EXPECT_TRUE(f.aperta);
         },
         u"SELECT mezzo FROM mandato_lumo03 WHERE descrizione='Mezzo digitato dal workspace'"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        boxes.shown.clear();
        bool provato = false;
        c.apri([&](QLineEdit* mezzo, QComboBox* operatori, const std::function<void()>& salva) {
            provato = true;
            EXPECT_FALSE(operatori->isEnabled());
            EXPECT_EQ(mezzo->text(), QString());
            EXPECT_EQ(boxes.texts(), QStringList{nonLetto(c.cosa, kOccupato)});
            boxes.shown.clear();
            salva();
            EXPECT_EQ(boxes.texts(), QStringList{incompleto(c.cosa, kMezzoDigitato)});
            boxes.shown.clear();
            typeText(mezzo, u"furgone 3"_s);
            salva();
            const QString detti = boxes.texts().join(u" | "_s);
            EXPECT_FALSE(detti.contains(u"Non è stato possibile leggere"_s)) << detti.toStdString();
        });
        EXPECT_TRUE(provato);
        EXPECT_EQ(value(c.sql), u"FURGONE 3"_s);
    }
    exec(u"UPDATE mandato_attivita SET mezzo='PROPRIO', data='2024-02-19' WHERE mandato=102"_s);
    exec(u"DELETE FROM mandato_lumo03 WHERE descrizione='Mezzo digitato dal workspace'"_s);
}

// Every other refusal of the sheets for a part not read names the sheet's own
// route where the sheet can show the part again itself; followed once the
// table is free, the part is read and the save goes on past the refusal.
TEST_F(LettureTest, TheRouteARefusalNamesShowsThePartAgain) {
    const QString caricamento = u"Non è stato possibile leggere per intero"_s;
    struct Caso {
        const char* nome;
        Guasto guasto; // lives while the part is first read
        QString cosa;
        QString rimedio;
        // Opens the sheet and hands over: the step that reads the part, the
        // route, the save.
        std::function<void(
            const std::function<void(std::function<void()>, std::function<void()>, std::function<void()>)>&)>
            apri;
    };
    const Guasto statoBloccato = [] {
        conn().setStatementObserver([](const QString& sql, const QVector<SqlValue>&) {
            if (sql.startsWith(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita="_s))
                throw VelmaroError(kErroreAttesaBlocco, u"Lock wait timeout exceeded"_s);
        });
        return std::shared_ptr<void>(nullptr, [](void*) { conn().setStatementObserver({}); });
    };
    const auto ridigita = [](QLineEdit* box, QWidget* poi, const QString& testo) {
        return [box, poi, testo] {
            box->clear();
            typeText(box, testo);
            leave(box, poi);
        };
    };
    const std::vector<Caso> casi = {
        {"consulente, mandato 351", tabellaTenuta(u"mandato_attivita"_s), u"il mandato 351"_s, kNumeroMandato,
         [&](const auto& segui) {
             frmMandatoAttivita w;
             AllaFinestra f([&](QWidget* m) {
                 w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
                 // The entry's fields are locked once it is not read: the
                 // focus leaves the number for the consultant's list.
                 const auto numero = ridigita(w.txtMandato, w.cmbOperatori, u"351"_s);
                 segui(numero, numero, [&w] { w.executeAggiornaMandato(); });
                 chiudi(m);
             });
             w.execute(QString(), QString());
             EXPECT_TRUE(f.aperta);
         }},
        {"consulente, ordine 10001", tabellaTenuta(u"lumo03"_s), u"l'ordine 10001"_s, kNumeroOrdine,
         [&](const auto& segui) {
             frmMandatoAttivita w;
             AllaFinestra f([&](QWidget* m) {
                 w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
                 ridigita(w.txtMandato, w.txtDataMandato, u"352"_s)();
                 const auto ordine = ridigita(w.txtIdLumo03, w.txtDataMandato, u"10001"_s);
                 segui(ordine, ordine, [&w] { w.executeAggiornaMandato(); });
                 chiudi(m);
             });
             w.execute(QString(), QString());
             EXPECT_TRUE(f.aperta);
         }},
        // The activity is read before its state: only the state's read fails.
        {"consulente, stato dell'attività 2401/1", statoBloccato, u"lo stato dell'attività 2401/1"_s,
         kAttivita,
         [&](const auto& segui) {
             frmMandatoAttivita w;
             AllaFinestra f([&](QWidget* m) {
                 w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
                 ridigita(w.txtMandato, w.txtDataMandato, u"353"_s)();
                 w.cmbProgetti->setCurrentIndex(getIndiceDaItemData(w.cmbProgetti, qint64(2401)));
                 const auto attivita = [&w] {
                     RecordingLauncher windows;
                     windows.results[kEntrySelezionaAttivita] = {true, u"1"_s};
                     w.imgCercaAttivitaProgetto->click();
                 };
                 segui(attivita, attivita, [&w] { w.executeAggiornaMandato(); });
                 chiudi(m);
             });
             w.execute(QString(), QString());
             EXPECT_TRUE(f.aperta);
         }},
        {"programmatore LB, ordine 10001", tabellaTenuta(u"lumo03"_s), u"l'ordine 10001"_s, kNumeroOrdine,
         [&](const auto& segui) {
             frmMandatoLumo03 w;
             AllaFinestra f([&](QWidget* m) {
                 w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
                 const auto ordine = ridigita(w.txtLumo03, w.txtOreLavorate, u"10001"_s);
                 segui(
                     ordine,
                     [&w, ordine] {
                         ordine();
                         // Shown whole: its description and note.
                         EXPECT_EQ(w.txtNote->toPlainText(), u"Ordinare per scaffale e ripiano."_s);
                         EXPECT_FALSE(w.txtDescrizioneOrdine->toPlainText().isEmpty());
                     },
                     [&w] { w.executeAggiornaMandato(); });
                 chiudi(m);
             });
             w.execute();
             EXPECT_TRUE(f.aperta);
         }},
        {"tecnico, richiesta 501", tabellaTenuta(u"lumoxl"_s), u"la richiesta 501"_s, kNumeroRichiesta,
         [&](const auto& segui) {
             frmMandatoLumoXL w;
             AllaFinestra f([&](QWidget* m) {
                 const auto richiesta = ridigita(w.txtIdLumoXL, w.txtDescrizione, u"501"_s);
                 segui(richiesta, richiesta, [&w] { w.executeAggiornaMandato(); });
                 chiudi(m);
             });
             w.execute();
             EXPECT_TRUE(f.aperta);
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        boxes.shown.clear();
        bool provato = false;
        c.apri([&](const std::function<void()>& leggi, const std::function<void()>& rimedio,
                   const std::function<void()>& salva) {
            provato = true;
            {
                const std::shared_ptr<void> guasto = c.guasto();
                leggi();
            }
            EXPECT_TRUE(boxes.texts().contains(nonLetto(c.cosa, kOccupato)))
                << boxes.texts().join(u" | "_s).toStdString();
            boxes.shown.clear();
            salva();
            EXPECT_EQ(boxes.texts(), QStringList{incompleto(c.cosa, c.rimedio)});
            boxes.shown.clear();
            rimedio();
            salva();
            const QString detti = boxes.texts().join(u" | "_s);
            EXPECT_FALSE(detti.contains(caricamento)) << detti.toStdString();
            EXPECT_FALSE(detti.contains(u"Impossibile leggere"_s)) << detti.toStdString();
        });
        EXPECT_TRUE(provato);
    }
    // A save the route let through (the suite's database as the tests after
    // this one expect it).
    exec(u"DELETE FROM mandato_attivita WHERE mandato IN (351, 352, 353)"_s);
}

// Opened on an activity, the consultant's sheet takes a number typed into its
// box but not the activity again, which the entry not read cleared: its
// refusal names the sheet opened again, and so opened the entry saves.
TEST_F(LettureTest, AnEntryNotReadOnASheetOpenedOnAnActivityNamesTheSheetOpenedAgain) {
    const auto apri = [&](const std::function<void(frmMandatoAttivita&)>& corpo) {
        frmMandatoAttivita w;
        AllaFinestra f([&](QWidget* m) {
            EXPECT_FALSE(w.cmbOperatori->isEnabled());
            EXPECT_TRUE(w.txtMandato->isEnabled());
            corpo(w);
            chiudi(m);
        });
        w.executeInserimentoMandatoExt(u"GD"_s, u"2401"_s, u"1"_s);
        EXPECT_TRUE(f.aperta);
    };
    const auto numero = [](frmMandatoAttivita& w) {
        w.txtMandato->clear();
        typeText(w.txtMandato, u"354"_s);
        leave(w.txtMandato, w.cmbStatoAttivita);
    };
    boxes.shown.clear();
    apri([&](frmMandatoAttivita& w) {
        {
            TableHeld tenuta(conn(), databaseName(), u"mandato_attivita"_s, 1);
            numero(w);
        }
        EXPECT_EQ(boxes.texts(), QStringList{nonLetto(u"il mandato 354"_s, kOccupato)});
        boxes.shown.clear();
        w.executeAggiornaMandato();
        EXPECT_EQ(boxes.texts(), QStringList{incompleto(u"il mandato 354"_s, kRiaprire)});
    });
    // "Chiudere la finestra, aprirla di nuovo e ripetere il salvataggio."
    boxes.shown.clear();
    apri([&](frmMandatoAttivita& w) {
        numero(w);
        typeText(w.txtOreContratto, u"1"_s);
        w.txtDescrizione->setPlainText(u"Analisi"_s);
        w.executeAggiornaMandato();
    });
    const QString detti = boxes.texts().join(u" | "_s);
    EXPECT_FALSE(detti.contains(u"Non è stato possibile leggere per intero"_s)) << detti.toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=354 AND idProgetto=2401 AND "
                    u"idAttivita=1"_s),
              1)
        << detti.toStdString();
    exec(u"DELETE FROM mandato_attivita WHERE mandato=354"_s);
}

// "Rapporto tecnico" on request 501 (tariff S), 2:30 typed: a tariff whose
// cost cannot be read (its table held) leaves the computed amount blank,
// told once, never 00.00; the hours typed after it do not wait on it again;
// the tariff chosen again once free reads it, and the amount is 192.50.
TEST_F(LettureTest, ATariffNotReadLeavesTheComputedAmountBlank) {
    sim.updateState([](QJsonObject& s) {
        QJsonObject all = s.value(u"fatturazioneLumoXL"_s).toObject();
        all.insert(u"501"_s, QJsonObject{{u"modificabile"_s, u"S"_s}, {u"prezzoCNF"_s, u"0.00"_s}});
        s.insert(u"fatturazioneLumoXL"_s, all);
    });
    frmMandatoLumoXL w;
    std::optional<TableHeld> tenuta;
    tenuta.emplace(conn(), databaseName(), u"tipitariffa"_s, 1);
    AllaFinestra f([&](QWidget* m) {
        EXPECT_EQ(w.cmbTipoTariffa->currentText(), u"S Standard"_s);
        EXPECT_EQ(w.txtImportoCalcolato->text(), QString());
        {
            StatementRecorder istruzioni(conn());
            typeText(w.txtOre, u"2:30"_s);
            leave(w.txtOre, w.txtDescrizione);
            for (const StatementRecorder::Statement& st : istruzioni.statements())
                EXPECT_FALSE(st.sql.contains(u"tipitariffa"_s)) << st.sql.toStdString();
        }
        EXPECT_EQ(w.txtTotaleOre->text(), u"03.50"_s);
        EXPECT_EQ(w.txtImportoCalcolato->text(), QString());
        tenuta.reset();
        w.calcolaTotaliLumoXL();
        EXPECT_EQ(w.txtImportoCalcolato->text(), QString());
        emit w.cmbTipoTariffa->activated(w.cmbTipoTariffa->currentIndex());
        EXPECT_EQ(w.txtImportoCalcolato->text(), u"192.50"_s);
        chiudi(m);
    });
    w.executeInserimentoMandatoExt(u"NC"_s, u"501"_s);
    tenuta.reset();
    EXPECT_TRUE(f.aperta);
    // Told once, at the opening.
    EXPECT_EQ(boxes.texts(), QStringList{nonLetto(u"la tariffa S"_s, kOccupato)});
}
