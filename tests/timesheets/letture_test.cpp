// The three time sheets when a read fails: the back office refusing
// connections or lost after a reply, a table held by another connection.
// Each case: the window's entry and what the user does, the fault, what the
// user must read, and what must not be stored or sent.
#include "common/errorbox.h"
#include "lumo03fixture.h"
#include "support/dbfaults.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/frmmandatolumo03.h"
#include "timesheets/frmmandatolumoxl.h"
#include "timesheets/salvamandato.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kIrraggiungibile = u"il gestionale non è raggiungibile."_s;
const QString kOccupato = u"il database è occupato da un'altra operazione. Riprovare tra qualche istante."_s;

QString nonLetto(const QString& cosa, const QString& motivo) {
    return u"Impossibile leggere "_s + cosa + u": "_s + motivo;
}

QString incompleto(const QString& cosa) {
    return u"Non è stato possibile leggere per intero "_s + cosa +
           u": nessun dato è stato salvato. Mostrare di nuovo il record e ripetere il salvataggio."_s;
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

// Moves the focus from one field to another, as a user would: the first
// field's leave check runs.
void lascia(QWidget* da, QWidget* a) {
    da->window()->activateWindow();
    da->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    a->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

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
         {nonLetto(u"il mandato LB/2001"_s, kOccupato), incompleto(u"il mandato LB/2001"_s)},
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
         {nonLetto(u"il mandato 101"_s, kOccupato), incompleto(u"il mandato 101"_s)},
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
                 lascia(w.txtMandato, w.txtDataMandato);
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
          incompleto(u"le ore ammesse sull'attività 2401/2"_s)},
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
          incompleto(u"lo stato di fatturazione della richiesta 501"_s)},
         {},
         u"MANDATO"_s,
         u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=501"_s},
    };
    prova(casi);
}

// "Cambio stato" of an activity, the back office lost right after it booked
// the entry: the entry is in both stores, the state in neither, and the user
// reads so and how to finish it; the retry the message names finishes it.
TEST_F(LettureTest, AChangeOfStateLostAfterTheEntryTellsHowToFinishIt) {
    exec(u"UPDATE attivita SET stato='A', dataStato=NULL WHERE idProgetto=2401 AND idAttivita=1"_s);
    setCounter(u"mandatiNA"_s, 5000100);
    bosim::ScriptedReply perso;
    perso.runHandler = true;
    perso.program = u"TRBKNS.int"_s;
    perso.function = u"GESNA"_s;
    perso.refuseAfter = true;
    sim.scriptReply(perso);
    {
        frmMandatoAttivita w;
        // The entry is saved; the state is not.
        EXPECT_TRUE(w.executeInserimentoMandatoGesATTSilent(u"GD"_s, u"2401"_s, u"1"_s, u"140624"_s, u"C"_s));
    }
    sim.setRefuseConnections(false);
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
        lascia(w.txtMandato, w.txtDataMandato);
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
    EXPECT_FALSE(mandatoattivita::executeAggiornaMandato(c, numero).salvato);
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
    EXPECT_EQ(boxes.texts(),
              (QStringList{nonLetto(u"i totali della richiesta 641"_s, kOccupato), kMessaggioAttesaBlocco}));
    EXPECT_TRUE(runs().filter(u"MANDATO"_s).isEmpty());
}
