// Reads that fail in the workspace: each opening or command, under a locked
// table or a back office that cannot be reached (or lost after a save's first
// reply), tells the user what it could not read or do, and neither shows a
// default as stored nor stores anything on a value it did not read.
#include "workspace/workspacetest.h"

#include "app/windows.h"
#include "support/dbfaults.h"
#include "workspace/frmlistamoduli.h"
#include "workspace/frmlistasezionicontratto.h"
#include "workspace/lumoxlpanel.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

const QString kOccupato =
    QStringLiteral("il database è occupato da un'altra operazione. Riprovare tra qualche istante.");
const QString kIrraggiungibile = QStringLiteral("il gestionale non è raggiungibile.");

// The routes the workspace's refusals name.
const QString kAttivitaDiNuovo = QStringLiteral(
    "Scegliere di nuovo l'attività con la ricerca accanto al suo numero e ripetere il salvataggio.");
const QString kTitoloDiNuovo = QStringLiteral(
    "Scegliere di nuovo il titolo dell'attività dall'elenco dei titoli e ripetere il salvataggio.");
const QString kRichiestaDiNuovo =
    QStringLiteral("Scegliere di nuovo la richiesta con la ricerca accanto al suo numero, o digitarne di "
                   "nuovo il numero, e ripetere il salvataggio.");
const QString kProgettoDiNuovo =
    QStringLiteral("Scegliere di nuovo il progetto nell'elenco dei progetti e ripetere il salvataggio.");

QString incompleto(const QString& cosa, const QString& rimedio) {
    return QStringLiteral("Non è stato possibile leggere per intero ") + cosa +
           QStringLiteral(": nessun dato è stato salvato. ") + rimedio;
}

// A deletion refused: the route's closing words repeat the deletion.
QString incompletoCancellazione(const QString& cosa, const QString& rimedio) {
    return QStringLiteral("Non è stato possibile leggere per intero ") + cosa +
           QStringLiteral(": nessun dato è stato cancellato. ") +
           QString(rimedio).replace(QStringLiteral("ripetere il salvataggio."),
                                    QStringLiteral("ripetere la cancellazione."));
}

// Closes the named modal window if it comes up while it lives: a window that
// should not open does not hold the test.
class ChiudeSeAperta {
  public:
    explicit ChiudeSeAperta(const QString& nome) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, nome] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal->objectName() != nome)
                return;
            aperta = true;
            if (auto* esci = modal->findChild<CommandImage*>(QStringLiteral("imgEsci")))
                esci->click();
        });
        m_timer.start(5);
    }
    bool aperta = false;

  private:
    QTimer m_timer;
};

class LettureWorkspaceTest : public WorkspaceTest {
  protected:
    struct Caso {
        const char* nome;
        // The fault, held while the step runs.
        std::function<std::shared_ptr<void>()> guasto;
        // The window entry or command, in the open workspace.
        std::function<void()> passo;
        // What the user must read, in order.
        QStringList letti;
        // What must not be stored (checked once the fault is gone).
        std::function<void()> nonSalvato;
    };

    std::function<std::shared_ptr<void>()> tenuta(const QString& tabella) {
        return [tabella] { return std::make_shared<TableHeld>(conn(), databaseName(), tabella, 1); };
    }
    // The statement fails with a failure no database error names.
    std::function<std::shared_ptr<void>()> interrotta(const QString& istruzione) {
        return [istruzione] {
            conn().setStatementObserver([istruzione](const QString& sql, const QVector<SqlValue>&) {
                if (sql == istruzione)
                    throw std::runtime_error("lettura interrotta");
            });
            return std::shared_ptr<void>(nullptr, [](void*) { conn().setStatementObserver({}); });
        };
    }
    std::function<std::shared_ptr<void>()> gestionaleGiu() {
        return [this] {
            sim.setRefuseConnections(true);
            return std::shared_ptr<void>(nullptr, [this](void*) { sim.setRefuseConnections(false); });
        };
    }
    std::function<std::shared_ptr<void>()> persoDopoLaPrimaRisposta(const QString& programma) {
        return [this, programma] {
            sim.refuseAfterNextRun(programma);
            return std::shared_ptr<void>(nullptr, [this](void*) { sim.setRefuseConnections(false); });
        };
    }
    QString attivita(int progetto, int numero, const char* colonne) {
        return value(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM attivita WHERE idProgetto=%2 AND "
                                    "idAttivita=%3")
                         .arg(QString::fromLatin1(colonne))
                         .arg(progetto)
                         .arg(numero));
    }
    int comandi(const QString& testo) { return static_cast<int>(runs().filter(testo).size()); }
};

TEST_F(LettureWorkspaceTest, AReadThatFailsIsToldAndNothingIsStoredOnIt) {
    const QString attivita1 = attivita(2401, 1, "stato, extraFatturazione, operatore, orePreviste");
    const int richieste = count(QStringLiteral("SELECT COUNT(*) FROM lumoxl"));
    const int var372 = comandi(QStringLiteral("TRB372.int VAR"));

    const std::vector<Caso> casi = {
        {"activity 2401/1, its table locked",
         tenuta(QStringLiteral("attivita")),
         [&] {
             w.mostraAttivita(2401, 1);
             // No default passes for the stored billing mode "P".
             EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentIndex(), -1);
             EXPECT_FALSE(w.panelConsulenza->cmbExtraFatturazione->isEnabled());
             EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("1"));
             w.panelConsulenza->imgAggiornaAttivita->click();
         },
         {QStringLiteral("Impossibile leggere l'attività 2401/1: ") + kOccupato,
          incompleto(QStringLiteral("l'attività 2401/1"), kAttivitaDiNuovo)},
         [&] {
             EXPECT_EQ(attivita(2401, 1, "stato, extraFatturazione, operatore, orePreviste"), attivita1);
             EXPECT_EQ(comandi(QStringLiteral("TRB372.int VAR")), var372);
         }},
        {"activity 2401/1, its read failing unexpectedly",
         interrotta(
             QStringLiteral("SELECT * FROM attivita WHERE IDPROGETTO=2401 AND IDATTIVITA=1 AND HOTLINE IS "
                            "NULL")),
         [&] {
             w.mostraAttivita(2401, 1);
             EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentIndex(), -1);
             EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(), QString());
             w.panelConsulenza->imgAggiornaAttivita->click();
         },
         {QStringLiteral("-1 - lettura interrotta"),
          incompleto(QStringLiteral("l'attività 2401/1"), kAttivitaDiNuovo)},
         [&] {
             EXPECT_EQ(attivita(2401, 1, "stato, extraFatturazione, operatore, orePreviste"), attivita1);
             EXPECT_EQ(comandi(QStringLiteral("TRB372.int VAR")), var372);
         }},
        {"activity 2401/1 shown, the project's table locked",
         tenuta(QStringLiteral("progetti")),
         [&] {
             // The first failure ends the display: nothing of the activity is shown.
             w.mostraAttivita(2401, 1);
             EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(), QString());
             EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentIndex(), -1);
             EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("1"));
             w.panelConsulenza->imgAggiornaAttivita->click();
         },
         {QStringLiteral("Impossibile leggere la tipologia del progetto 2401: ") + kOccupato,
          incompleto(QStringLiteral("l'attività 2401/1"), kAttivitaDiNuovo)},
         [&] {
             EXPECT_EQ(attivita(2401, 1, "stato, extraFatturazione, operatore, orePreviste"), attivita1);
             EXPECT_EQ(comandi(QStringLiteral("TRB372.int VAR")), var372);
         }},
        {"new consulting activity, the project's table locked",
         tenuta(QStringLiteral("progetti")),
         [&] {
             tab(0);
             w.panelConsulenza->imgNuovaAttivita->click();
             // No billing mode passes for the project's default.
             EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentIndex(), -1);
         },
         {QStringLiteral("Impossibile leggere la tipologia del progetto 2401: ") + kOccupato},
         {}},
        {"activity 2401/1, its time entries locked",
         tenuta(QStringLiteral("mandato_attivita")),
         [&] {
             w.mostraAttivita(2401, 1);
             EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentText(),
                       QStringLiteral("P =A Carico Progetto"));
             // Its time entries could not be counted: the mode is not offered for a change.
             EXPECT_FALSE(w.panelConsulenza->cmbExtraFatturazione->isEnabled());
         },
         {QStringLiteral("Impossibile leggere i mandati dell'attività 2401/1 (la modalità di fatturazione "
                         "resta bloccata): ") +
          kOccupato},
         {}},
        {"Situazione contrattuale of company 245, its sections locked",
         tenuta(QStringLiteral("sezionicontratto")),
         [&] {
             frmListaSezioniContratto lista;
             ChiudeSeAperta chiude(QStringLiteral("frmListaSezioniContratto"));
             EXPECT_FALSE(lista.seleziona(QStringLiteral("245"), QStringLiteral("14/12/2026")));
             // No row of the one section read passes for the whole situation.
             EXPECT_EQ(lista.lstSezioniContratti->topLevelItemCount(), 0);
             EXPECT_FALSE(chiude.aperta);
         },
         {QStringLiteral("Impossibile leggere i contratti della ditta 245: ") + kOccupato},
         {}},
        {"request 501 found, its table locked",
         tenuta(QStringLiteral("lumoxl")),
         [&] {
             tab(1);
             w.txtIdManualeLumoXL->setText(QStringLiteral("501"));
             w.lumoXL->executeCercaLumoXL();
             EXPECT_EQ(w.txtIdManualeLumoXL->text(), QStringLiteral("501"));
             // The number in view was not read: the save reads it again, and stops.
             w.lumoXL->imgAggiornaLumoXL->click();
         },
         {QStringLiteral("Impossibile leggere la richiesta 501: ") + kOccupato,
          QStringLiteral("Impossibile leggere la richiesta 501: ") + kOccupato},
         [&] {
             EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM lumoxl")), richieste);
             EXPECT_EQ(comandi(QStringLiteral("TRB301.int VAR")), 0);
         }},
        {"request 501 shown, back office down",
         gestionaleGiu(),
         [&] {
             scegliProgetto(2403);
             takeMessages();
             tab(1);
             w.lumoXL->displayRichiestaLumoXL(2403, 501);
             EXPECT_EQ(w.lumoXL->txtDescrizioneLumoXL->toPlainText(),
                       QStringLiteral("Il server non si avvia dopo il blackout"));
             EXPECT_FALSE(w.lumoXL->txtClienteRichiedente->isEnabled());
         },
         {QStringLiteral("Impossibile leggere se la richiesta 501 è ancora modificabile (i suoi campi "
                         "restano bloccati): ") +
          kIrraggiungibile},
         {}},
        {"confirmations of request 501, back office down",
         gestionaleGiu(),
         [&] {
             scegliProgetto(2403);
             tab(1);
             w.lumoXL->displayRichiestaLumoXL(2403, 501);
             takeMessages();
             w.lumoXL->txtConferma->setText(QStringLiteral("A-24-123-1-1"));
             w.lumoXL->selezionaConfermaLumoXL();
             EXPECT_FALSE(launcher.entries().contains(QStringLiteral("frmListaConferme.execute")));
             EXPECT_EQ(w.lumoXL->txtConferma->text(), QStringLiteral("A-24-123-1-1"));
         },
         {QStringLiteral("Impossibile leggere le conferme d'ordine della ditta 245: ") + kIrraggiungibile},
         {}},
        {"module catalogue, back office down",
         gestionaleGiu(),
         [&] {
             frmListaModuli lista;
             ChiudeSeAperta chiude(QStringLiteral("frmListaModuli"));
             EXPECT_FALSE(lista.execute(nullptr));
             EXPECT_FALSE(chiude.aperta);
         },
         {QStringLiteral("Impossibile leggere il catalogo dei moduli: ") + kIrraggiungibile},
         {}},
        {"activity 2401/1 deleted from the activity picker, its table locked: nothing is asked",
         tenuta(QStringLiteral("attivita")),
         [&] {
             // The picker's two entries, in its order.
             w.mostraAttivita(2401, 1);
             w.panelConsulenza->executeCancellaAttivita(FunzioneGestionale::Del, true);
         },
         {QStringLiteral("Impossibile leggere l'attività 2401/1: ") + kOccupato,
          incompletoCancellazione(QStringLiteral("l'attività 2401/1"), kAttivitaDiNuovo)},
         [&] {
             EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2401 AND "
                                            "idAttivita=1")),
                       1);
         }},
        {"project 2401 chosen, its table locked",
         tenuta(QStringLiteral("progetti")),
         [&] {
             // Chosen again, so that it loads under the lock.
             w.cmbProgetti->setCurrentIndex(-1);
             scegliProgetto(2401);
             tab(0);
             w.panelConsulenza->txtDescrizioneAttivita->setText(QStringLiteral("Nuova"));
             w.panelConsulenza->imgAggiornaAttivita->click();
         },
         {QStringLiteral("Impossibile leggere il progetto 2401: ") + kOccupato,
          incompleto(QStringLiteral("il progetto 2401"), kProgettoDiNuovo)},
         [&] { EXPECT_EQ(comandi(QStringLiteral("TRB372.int")), 0); }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        withWorkspace([&] {
            scegliProgetto(2401);
            takeMessages();
            {
                const std::shared_ptr<void> guasto = caso.guasto();
                caso.passo();
                EXPECT_EQ(takeMessages(), caso.letti);
            }
        });
        takeMessages();
        if (caso.nonSalvato)
            caso.nonSalvato();
    }
}

// The route a refusal of the workspace names, followed once the table is
// free, shows the record again whole: the save goes past the refusal.
TEST_F(LettureWorkspaceTest, TheRouteARefusalNamesShowsTheRecordAgain) {
    struct Caso {
        const char* nome;
        QString tabella; // held while the record is first read
        std::function<void()> leggi;
        QString cosa;
        QString rimedio;
        std::function<void()> segui; // the route, as the user follows it
        std::function<void()> salva;
        // What the first save says instead of the refusal, when the number in
        // view was not read: the save reads it again and stops there.
        std::optional<QStringList> rilettura{};
    };
    const std::vector<Caso> casi = {
        {"consulting activity 2401/1, chosen again with the search", QStringLiteral("attivita"),
         [&] {
             tab(0);
             w.mostraAttivita(2401, 1);
         },
         QStringLiteral("l'attività 2401/1"), kAttivitaDiNuovo,
         [&] {
             launcher.results[kEntrySelezionaAttivita] = {true, QStringLiteral("1")};
             w.panelConsulenza->imgCercaAttivitaProgetto->click();
             EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(),
                       value(QStringLiteral("SELECT descrizione FROM attivita WHERE idProgetto=2401 AND "
                                            "idAttivita=1")));
         },
         [&] { w.panelConsulenza->imgAggiornaAttivita->click(); }},
        {"request 501, its number typed again", QStringLiteral("lumoxl"),
         [&] {
             semeRichieste();
             tab(1);
             w.txtIdManualeLumoXL->setText(QStringLiteral("501"));
             w.lumoXL->executeCercaLumoXL();
         },
         QStringLiteral("la richiesta 501"), kRichiestaDiNuovo,
         [&] {
             // The first save read it whole and sent nothing.
             EXPECT_EQ(w.lumoXL->txtDescrizioneLumoXL->toPlainText(),
                       QStringLiteral("Il server non si avvia dopo il blackout"));
             EXPECT_EQ(comandi(QStringLiteral("TRB301.int VAR")), 0);
             w.txtIdManualeLumoXL->setText(QStringLiteral("501"));
             w.lumoXL->executeCercaLumoXL();
             EXPECT_EQ(w.lumoXL->txtDescrizioneLumoXL->toPlainText(),
                       QStringLiteral("Il server non si avvia dopo il blackout"));
         },
         [&] { w.lumoXL->imgAggiornaLumoXL->click(); }, QStringList{}},
        {"project 2401, chosen again in the list", QStringLiteral("progetti"),
         [&] {
             w.cmbProgetti->setCurrentIndex(-1);
             scegliProgetto(2401);
             tab(0);
         },
         QStringLiteral("il progetto 2401"), kProgettoDiNuovo,
         [&] {
             w.cmbProgetti->setCurrentIndex(-1);
             scegliProgetto(2401);
             tab(0);
             w.panelConsulenza->txtDescrizioneAttivita->setText(QStringLiteral("Nuova"));
         },
         [&] { w.panelConsulenza->imgAggiornaAttivita->click(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        withWorkspace([&] {
            scegliProgetto(2401);
            takeMessages();
            {
                TableHeld tenuta(conn(), databaseName(), c.tabella, 1);
                c.leggi();
            }
            EXPECT_EQ(takeMessages().size(), 1);
            c.salva();
            EXPECT_EQ(takeMessages(), c.rilettura.value_or(QStringList{incompleto(c.cosa, c.rimedio)}));
            c.segui();
            c.salva();
            const QString detti = takeMessages().join(QStringLiteral(" | "));
            EXPECT_FALSE(detti.contains(QStringLiteral("Non è stato possibile leggere per intero")))
                << detti.toStdString();
            EXPECT_FALSE(detti.contains(QStringLiteral("Impossibile leggere"))) << detti.toStdString();
        });
        takeMessages();
    }
}

// The type-D project's panel hides the activity search: a refusal names the
// titles instead, and the title picked again lets the save through.
TEST_F(LettureWorkspaceTest, WithoutTheActivitySearchTheRefusalNamesTheTitles) {
    const QString titolo =
        value(QStringLiteral("SELECT descrizione FROM attivita WHERE idProgetto=2402 AND idAttivita=1"));
    withWorkspace([&] {
        scegliProgetto(2402);
        tab(0);
        ASSERT_TRUE(w.panelConsulenza->imgCercaAttivitaProgetto->isHidden());
        takeMessages();
        {
            TableHeld tenuta(conn(), databaseName(), QStringLiteral("attivita"), 1);
            w.mostraAttivita(2402, 1);
        }
        EXPECT_EQ(takeMessages().size(), 1);
        w.panelConsulenza->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(),
                  QStringList{incompleto(QStringLiteral("l'attività 2402/1"), kTitoloDiNuovo)});

        // The route: the title picked again from the titles.
        w.lstTitoloAttivita->addItem(titolo);
        w.lstTitoloAttivita->item(0)->setSelected(true);
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("1"));
        w.panelConsulenza->imgAggiornaAttivita->click();
        const QString detti = takeMessages().join(QStringLiteral(" | "));
        EXPECT_FALSE(detti.contains(QStringLiteral("Non è stato possibile leggere per intero")))
            << detti.toStdString();
    });
}

// After a save's first command the back office is lost: the user reads what
// was done, what was not and how to finish it.
TEST_F(LettureWorkspaceTest, AStepAfterASavesFirstCommandThatFailsIsTold) {
    // Stored consulting activity 2401/2: saved, then the project's forfait totals.
    withWorkspace([&] {
        scegliProgetto(2401);
        w.mostraAttivita(2401, 2);
        takeMessages();
        sim.refuseAfterNextRun(QStringLiteral("TRB372.int"));
        w.panelConsulenza->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(),
                  (QStringList{QStringLiteral("Errore Connessione SOCKET"),
                               QStringLiteral("FORFAIT ATTIVITA NON AGGIORNATO"),
                               QStringLiteral("L'attività 2401/2 è stata salvata, ma i totali a forfait del "
                                              "progetto non sono stati inviati al gestionale. Per inviarli, "
                                              "mostrare di nuovo l'attività e salvarla.")}));
        sim.setRefuseConnections(false);
    });

    // Stored hot-line call 2401/3 with a duration: saved, then its time entry
    // booked through the time sheets' own window, which cannot read the
    // billing date.
    setWindowLauncher(nullptr);
    registerWindows();
    withWorkspace([&] {
        tab(4);
        scegliProgetto(2401);
        w.panelHotLine->displayAttivita(2401, 3);
        w.panelHotLine->txtCronoManuale->setText(QStringLiteral("00:15"));
        takeMessages();
        sim.refuseAfterNextRun(QStringLiteral("TRB372.int"));
        w.panelHotLine->imgAggiornaAttivita->click();
        const QStringList letti = takeMessages();
        ASSERT_FALSE(letti.isEmpty());
        EXPECT_EQ(letti.last(),
                  QStringLiteral("La chiamata 2401/3 è stata salvata, ma il suo mandato di 00:15 "
                                 "non è stato registrato (il motivo è nel messaggio precedente). "
                                 "La chiamata resta a video: salvarla di nuovo per registrare il "
                                 "mandato."));
        // Still shown with its duration, so saving again books it.
        EXPECT_EQ(w.panelHotLine->txtIdattivita->text(), QStringLiteral("3"));
        EXPECT_EQ(w.panelHotLine->txtCronoManuale->text(), QStringLiteral("00:15"));
        sim.setRefuseConnections(false);
    });
    setWindowLauncher(&launcher);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM mandato_attivita WHERE idProgetto=2401 AND "
                                   "idAttivita=3")),
              1);
}

// A right that cannot be read is no "no right": told once, and no project is
// offered for a change.
TEST_F(LettureWorkspaceTest, ARightThatCannotBeReadIsToldAndNoProjectIsOfferedForAChange) {
    auto tenuta = std::make_unique<TableHeld>(conn(), databaseName(), QStringLiteral("nomiutenti"), 1);
    withWorkspace([&] {
        tenuta.reset();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Impossibile leggere i diritti della postazione "
                                                             "PC07: ") +
                                              kOccupato});
        EXPECT_FALSE(w.imgCmdProgetto[0]->isEnabled());
        EXPECT_EQ(w.lblBottoniProgetto[1]->text(), QStringLiteral("Visualizza Progetto"));
    });
}

// A preset title picked whose activity cannot be looked up is not "no such
// activity": told once, and the panel does not save the title as a new
// activity until the title is picked again.
TEST_F(LettureWorkspaceTest, APresetTitleWhoseActivityCannotBeLookedUpIsNotSavedAsANewOne) {
    const int righe = count(QStringLiteral("SELECT COUNT(*) FROM attivita"));
    const QString titolo =
        value(QStringLiteral("SELECT descrizione FROM attivita WHERE idProgetto=2401 AND idAttivita=1"));
    const QString cosa = QStringLiteral("l'attività \"") + titolo + QStringLiteral("\" del progetto 2401");
    const auto scegliTitolo = [&] {
        w.lstTitoloAttivita->addItem(titolo);
        w.lstTitoloAttivita->item(0)->setSelected(true);
    };
    withWorkspace([&] {
        scegliProgetto(2401);
        tab(0);
        takeMessages();
        {
            TableHeld tenuta(conn(), databaseName(), QStringLiteral("attivita"), 1);
            scegliTitolo();
        }
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Impossibile leggere ") + cosa +
                                              QStringLiteral(": ") + kOccupato});
        EXPECT_TRUE(w.panelConsulenza->txtIdattivita->text().isEmpty());
        w.panelConsulenza->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{incompleto(cosa, kTitoloDiNuovo)});

        // Picked again once the table is free: the stored activity is shown.
        scegliTitolo();
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("1"));
        EXPECT_TRUE(takeMessages().isEmpty());
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attivita")), righe);
    EXPECT_EQ(comandi(QStringLiteral("TRB372.int VAR")), 0);
}

} // namespace
