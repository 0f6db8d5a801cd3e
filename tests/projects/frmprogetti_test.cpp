// The project editor offscreen on the demo company, saving through the
// simulator over TCP.
#include "common/errorbox.h"
#include "common/letture.h"
#include "common/registrazionisospese.h"
#include "db/dtvelmaroenv.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "lists/listview.h"
#include "projects/frmprogetti.h"
#include "projectsfixture.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/modal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// Fixture for the project editor. compila fills a valid new project, riepilogo stands in for the
// economic summary the save reads, and progetto reads back a stored row. tieniNuovoProgetto leaves
// a new project booked in the back office and missing from the database.
class FrmProgettiTest : public ProjectsTest {
  protected:
    // A valid new project of type P for company 123.
    static void compila(frmProgetti& w) {
        // Index 1 of the type box is P. TheTypeSwitch uses 0 for T, 2 for S and 3 for D.
        w.cmbTipologiaProgetto->setCurrentIndex(1);
        w.txtDescrizione->setText(QStringLiteral("Nuovo portale clienti"));
        w.cmbGestori->setCurrentIndex(1);     // Mario Rossi
        w.cmbCommerciali->setCurrentIndex(0); // Federica Esposito
        w.cmbDitta->setCurrentIndex(1);       // 123
        w.txtReferente->setText(QStringLiteral("Ing. Bruno Sala"));
        w.txtDataConsegna->setText(QStringLiteral("300626"));
        w.txtPriorita->setText(QStringLiteral("2"));
        w.txtBudget->setText(QStringLiteral("12000"));
    }

    // The summary rows the save reads: price and hours by row key.
    static void riepilogo(frmProgetti& w, const QList<std::tuple<QString, QString, QString>>& righe) {
        QTreeWidget* list = w.lstConsuntivoGenerale;
        list->clear();
        list->setColumnCount(3);
        for (const auto& [key, prezzo, ore] : righe) {
            QTreeWidgetItem* r = makeListRow(key, key.toLower(), 3);
            setListCell(r, 1, prezzo, QStringLiteral("PREZZOVENDITA"));
            setListCell(r, 2, ore, QStringLiteral("ORE"));
            list->addTopLevelItem(r);
        }
    }

    // isHidden is used rather than isVisible so the check also holds on windows never shown, where
    // isVisible would be false for every group.
    static bool shown(QWidget* group) { return !group->isHidden(); }

    // A new project the back office took while the database held its rows,
    // left kept (Esci answered Yes).
    void tieniNuovoProgetto(const QString& descrizione) {
        frmProgetti w;
        w.carica(QString());
        w.show();
        compila(w);
        w.txtDescrizione->setText(descrizione);
        {
            RowsHeld held(conn(), databaseName(), QStringLiteral("progetti"));
            click(w.imgConferma);
        }
        boxes.answers.enqueue(MsgAnswer::Yes);
        click(w.imgEsci);
        ASSERT_FALSE(w.isVisible());
        boxes.shown.clear();
    }

    // Fifteen columns in this order. The tests index 0 for the description, 1 for the notes, 3 for
    // the type, 10 for the priority and 11 for the contact person. A Null reads as "NULL", and a
    // missing row gives an empty list.
    QStringList progetto(int id) const {
        return row(QStringLiteral("SELECT descrizione, note, ditta, TipologiaProgetto, stato, dataStato, "
                                  "dataApertura, dataRichiesta, dataConsegna, dataAccettazione, priorita, "
                                  "referente, gestore, commerciale, budget FROM progetti WHERE idProgetto=%1")
                       .arg(id));
    }
};

// Workstation PC04 has no right to open stored projects, yet every number that names no project
// opens an editable new one: empty, zero, negative, not a number or a fraction. The state and
// request dates take the six-digit date a new project is given, and type T hides the summary and
// the contact group.
TEST_F(FrmProgettiTest, OpensEmptyForANewProject) {
    gIdPc = QStringLiteral("PC04"); // no right to open projects: a new one is never locked
    for (const char* numero : {"", "0", "-3", "abc", "0.4"}) {
        SCOPED_TRACE(numero);
        frmProgetti w;
        w.carica(QString::fromLatin1(numero));
        EXPECT_EQ(w.lblIdProgetto->text(), QString());
        EXPECT_EQ(w.txtDataStato->text(), QStringLiteral("141226"));
        EXPECT_EQ(w.txtDataRichiesta->text(), QStringLiteral("141226"));
        EXPECT_EQ(w.cmbStato->currentText(), QStringLiteral("A Aperto"));
        EXPECT_EQ(w.cmbTipologiaProgetto->currentText(), QStringLiteral("Tecnici"));
        EXPECT_EQ(w.cmbDitta->currentIndex(), -1);
        EXPECT_FALSE(shown(w.picConsuntivo)); // type T
        EXPECT_FALSE(shown(w.picReferente));
        EXPECT_TRUE(w.txtDescrizione->isEnabled());
        EXPECT_TRUE(shown(w.imgConferma));
        EXPECT_TRUE(shown(w.imgCancella));
    }
    // The log records the opening of a new project under the workstation's name.
    EXPECT_EQ(logLines().first(), QStringLiteral("PC04 - Creazione Nuovo Progetto"));
}

TEST_F(FrmProgettiTest, ShowsAStoredProject) {
    // A budget with cents, as another program may have stored it.
    conn().execute(QStringLiteral("UPDATE progetti SET budget=3500.50 WHERE idProgetto=2405"));
    frmProgetti w;
    w.carica(QStringLiteral("2405"));
    EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2405"));
    EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Sito vetrina per la cantina"));
    EXPECT_EQ(w.txtNote->toPlainText(), QStringLiteral("Progetto concluso e fatturato."));
    EXPECT_EQ(w.cmbTipologiaProgetto->currentText(), QStringLiteral("Commerciali"));
    EXPECT_EQ(w.cmbDitta->currentText(), QStringLiteral("731 Società Agricola Montù"));
    EXPECT_EQ(w.cmbGestori->currentText(), QStringLiteral("Mario Rossi"));
    EXPECT_EQ(w.cmbCommerciali->currentText(), QStringLiteral("Federica Esposito"));
    EXPECT_EQ(w.txtReferente->text(), QStringLiteral("Sig.ra Lucia Montù"));
    EXPECT_EQ(w.txtDataStato->text(), QStringLiteral("301123"));
    EXPECT_EQ(w.txtDataRichiesta->text(), QStringLiteral("200523"));
    EXPECT_EQ(w.txtDataConsegna->text(), QStringLiteral("311023"));
    EXPECT_EQ(w.txtDataAccettazione->text(), QStringLiteral("300523"));
    EXPECT_EQ(w.txtPriorita->text(), QStringLiteral("3"));
    // (No comment needed: the existing one covers it.)
    EXPECT_EQ(w.txtBudget->text(), QStringLiteral("3500.5")); // stored 3500.50, shown plain
    EXPECT_EQ(w.cmbStato->currentText(), QStringLiteral("C Chiuso"));
    EXPECT_EQ(w.lblDataStato->text(), QStringLiteral("Data Chiusura"));
    // The box shows a short form of the linked confirmation. The control tag keeps the series,
    // year, number and detail joined by hyphens, the same four parts the save writes to
    // confermaSerie, confermaAnno, confermaNumero and confermaDettaglio.
    EXPECT_EQ(w.txtConferma->text(), QStringLiteral("A...87 23"));
    EXPECT_EQ(controlTag(w.txtConferma), QStringLiteral("A-23-87-1"));
    EXPECT_TRUE(shown(w.picConsuntivo));
    EXPECT_TRUE(shown(w.picReferente));

    // Type S keeps its stored company, not the 600 the switch would choose.
    frmProgetti s;
    // Project 2404 is of type S for company 600. Type S shows the confirmation group but not the
    // contact group.
    s.carica(QStringLiteral("2404"));
    EXPECT_EQ(s.cmbTipologiaProgetto->currentText(), QStringLiteral("Sviluppo"));
    EXPECT_EQ(s.txtBudget->text(), QStringLiteral("8000"));
    EXPECT_FALSE(shown(s.picReferente));
    EXPECT_TRUE(shown(s.picConferma));
}

// A project that cannot be read leaves the boxes empty: the user is told,
// not shown an empty project as if it were the stored one.
TEST_F(FrmProgettiTest, AProjectThatCannotBeReadIsSaid) {
    frmProgetti w;
    // Closing the application's connection makes carica's read fail. The connection is opened
    // again right after so the checks and the fixture can still reach the database.
    DtVelmaroEnv::instance().LumoConn.close();
    w.carica(QStringLiteral("2405"));
    TestDatabase::connect(databaseName());
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join('\n').toStdString();
    // The box has the "code - message" form of a database error and a critical icon, and the
    // description stays empty.
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral(" - ")));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(w.txtDescrizione->text().isEmpty());
}

// A read of the project that fails in a way no database error names leaves
// it not read all the same: told, and never saved over the stored one.
TEST_F(FrmProgettiTest, AProjectReadThatFailsUnexpectedlyIsToldAndNotSaved) {
    const QString lettura = QStringLiteral("SELECT * FROM progetti WHERE idProgetto=2405");
    frmProgetti w;
    // The observer throws a plain std::runtime_error on exactly the project's read, a failure with
    // no database error code. It is removed right after carica so that later statements run.
    conn().setStatementObserver([&](const QString& sql, const QVector<SqlValue>&) {
        if (sql == lettura)
            throw std::runtime_error("lettura interrotta");
    });
    w.carica(QStringLiteral("2405"));
    conn().setStatementObserver({});
    // A failure with no database code is shown with code -1 before its text.
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("-1 - lettura interrotta")});
    EXPECT_TRUE(w.txtDescrizione->text().isEmpty());
    // The window stays disabled after the failed read.
    EXPECT_FALSE(w.txtDescrizione->isEnabled());

    // The journal is cleared so runs() lists only what the Conferma below sends.
    sim.clearJournal();
    click(w.imgConferma);
    EXPECT_EQ(
        takeMessages(),
        QStringList{testoCaricamentoIncompleto(
            QStringLiteral("il progetto 2405"),
            QStringLiteral("Chiudere la finestra, aprire di nuovo il progetto e ripetere il salvataggio."))});
    // The save is refused before any back-office call, and the stored description is untouched.
    EXPECT_TRUE(runs().isEmpty()) << runs().join('\n').toStdString();
    EXPECT_EQ(progetto(2405).first(), QStringLiteral("Sito vetrina per la cantina"));
}

// A right that cannot be read is not "no right": told once, and the window
// is read-only.
TEST_F(FrmProgettiTest, ARightThatCannotBeReadIsToldAndTheWindowIsReadOnly) {
    frmProgetti w;
    {
        // The rights are read from nomiutenti while the table is held, so that read alone fails.
        TableHeld held(conn(), databaseName(), QStringLiteral("nomiutenti"));
        w.carica(QStringLiteral("2401"));
    }
    // The message names the fixture's workstation PC07 and says the database is busy, instead of
    // reporting a missing right.
    EXPECT_EQ(takeMessages(),
              QStringList{QStringLiteral(
                  "Impossibile leggere i diritti della postazione PC07: il database è occupato "
                  "da un'altra operazione. Riprovare tra qualche istante.")});
    // The project itself is read and shown.
    EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Nuovo gestionale di magazzino"));
    EXPECT_FALSE(w.txtDescrizione->isEnabled());
    for (QWidget* c :
         std::initializer_list<QWidget*>{w.imgCancella, w.imgConferma, w.lblBtnConferma, w.lblBtnElimina})
        EXPECT_FALSE(shown(c)) << c->objectName().toStdString();
}

// The economic summary is saved back with the project: one that could not be
// built whole is refused, whatever the back office gives as the
// confirmation's value, until it is shown again whole.
TEST_F(FrmProgettiTest, ASummaryNotReadWholeIsNotSavedUntilShownAgain) {
    // The nine summary columns of project 2401 and their stored values. The save writes these
    // back.
    const QString colonne = QStringLiteral("SELECT valoreConferma, valoreConfermaCONS, valoreConfermaODL, "
                                           "valoreConfermaATC, valoreConfermaMODL, "
                                           "valoreConfermaALTR, oreConfermaODL, oreConfermaCONS, "
                                           "oreConfermaATC FROM progetti WHERE idProgetto=2401");
    const QStringList prima = row(colonne);
    ASSERT_EQ(prima, (QStringList{"15000", "4000", "8000", "1500", "1000", "500", "100", "40", "20"}));
    // A value of 0 would match the total of the rows not read.
    sim.updateState([](QJsonObject& s) { s.insert("valoriR210", QJsonObject{{"A-24-123-1", "0"}}); });
    frmProgetti w;
    {
        // Holding mandato_attivita during carica makes the summary's read fail while the rest of
        // the project loads.
        TableHeld held(conn(), databaseName(), QStringLiteral("mandato_attivita"));
        w.carica(QStringLiteral("2401"));
    }
    // Told as the read it is, never as a save.
    const QString occupato = QStringLiteral("Impossibile leggere l'analisi economica del progetto 2401: il "
                                            "database è occupato da un'altra operazione. Riprovare tra "
                                            "qualche istante.");
    const QStringList apertura = takeMessages();
    ASSERT_EQ(apertura.size(), 1);
    EXPECT_EQ(apertura.first(), occupato);
    // Unlike a right that cannot be read, a summary not read leaves Conferma available; the save
    // then refuses.
    EXPECT_TRUE(shown(w.imgConferma));

    const QString rifiuto =
        testoCaricamentoIncompleto(QStringLiteral("l'analisi economica del progetto 2401"),
                                   QStringLiteral("Scegliere di nuovo la conferma con la ricerca accanto a "
                                                  "\"Conferma\" e ripetere il salvataggio."));
    w.txtDescrizione->setText(QStringLiteral("Modificata"));
    sim.clearJournal();
    // The save is refused with the text built by testoCaricamentoIncompleto. No back-office run is
    // made, the nine columns and the description stay as stored, and the window stays open with
    // result 0.
    click(w.imgConferma);
    EXPECT_EQ(takeMessages(), QStringList{rifiuto});
    EXPECT_TRUE(runs().isEmpty()) << runs().join('\n').toStdString();
    EXPECT_EQ(row(colonne), prima);
    EXPECT_EQ(progetto(2401).first(), QStringLiteral("Nuovo gestionale di magazzino"));
    EXPECT_EQ(w.result(), 0);

    // The confirmation chosen again rebuilds it: not read whole while the
    // table is held, saved once it is read whole.
    sim.updateState([](QJsonObject& s) {
        // Company 123 gets one confirmation line, and the picker is scripted to return line
        // A-24-123-1-1.
        s.insert("conferme",
                 QJsonObject{{"123", QJsonArray{rigaConferma("A", "24", "123", "1", "1", "15000", "0")}}});
    });
    CConferma scelta;
    scelta.setTag(QStringLiteral("A-24-123-1-1"));
    launcher.results.insert(QStringLiteral("frmListaConferme.execute"),
                            WindowResult{true, QVariant::fromValue(scelta)});
    {
        // Choosing the confirmation while mandato_attivita is held rebuilds the summary and fails
        // the same read. The mark stays, so the save is still refused, and neither the numbering
        // run (ULT) nor the sending run (VAR) is made.
        TableHeld held(conn(), databaseName(), QStringLiteral("mandato_attivita"));
        click(w.imgCercaConferme);
    }
    EXPECT_EQ(takeMessages(), QStringList{occupato});
    click(w.imgConferma);
    EXPECT_EQ(takeMessages(), QStringList{rifiuto});
    EXPECT_TRUE(runs().filter(QRegularExpression("ULT|VAR")).isEmpty()) << runs().join('\n').toStdString();

    // The value comes back with a decimal comma. The summary is rebuilt whole without the table
    // held, and the save goes through. The nine columns come back unchanged because the rebuilt
    // summary gives the same values.
    sim.updateState([](QJsonObject& s) { s.insert("valoriR210", QJsonObject{{"A-24-123-1", "15000,00"}}); });
    click(w.imgCercaConferme);
    EXPECT_TRUE(takeMessages().isEmpty());
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(progetto(2401).first(), QStringLiteral("Modificata"));
    EXPECT_EQ(row(colonne), prima);
}

// A project with no confirmation linked is not told to choose one again,
// which would link one it never had: the refusal names the window opened
// again, and that route, followed as written, lets the save through with
// nothing else changed.
TEST_F(FrmProgettiTest, ASummaryNotReadOfAProjectWithoutConfirmationNamesTheWindowOpenedAgain) {
    // Project 2404 has no confirmation linked. These columns must come out of the round trip
    // unchanged; confermaNumero in particular must not gain a link.
    const QString colonne = QStringLiteral("SELECT ditta, TipologiaProgetto, valoreConfermaCONS, "
                                           "valoreConfermaODL, oreConfermaODL, confermaNumero FROM progetti "
                                           "WHERE idProgetto=2404");
    const QStringList prima = row(colonne);
    {
        frmProgetti w;
        {
            TableHeld held(conn(), databaseName(), QStringLiteral("mandato_attivita"));
            w.carica(QStringLiteral("2404"));
        }
        ASSERT_EQ(takeMessages().size(), 1);
        ASSERT_TRUE(shown(w.picConsuntivo));
        // An empty tag means no confirmation is linked, so choosing one again is not offered as
        // the way out.
        ASSERT_TRUE(controlTag(w.txtConferma).isEmpty());
        w.txtDescrizione->setText(QStringLiteral("Modificata"));
        click(w.imgConferma);
        EXPECT_EQ(takeMessages(),
                  QStringList{QStringLiteral(
                      "Non è stato possibile leggere per intero l'analisi economica del progetto 2404: "
                      "nessun dato è stato salvato. Chiudere la finestra, aprire di nuovo il progetto e "
                      "ripetere il salvataggio.")});
        EXPECT_TRUE(runs().isEmpty()) << runs().join('\n').toStdString();
        // "Chiudere la finestra".
        click(w.imgEsci);
        // Esci closes the window with the Rejected result.
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    // "aprire di nuovo il progetto e ripetere il salvataggio".
    frmProgetti w;
    // Opened again without the table held, the summary reads whole, so no message is shown and the
    // save goes through.
    w.carica(QStringLiteral("2404"));
    EXPECT_TRUE(takeMessages().isEmpty());
    w.txtDescrizione->setText(QStringLiteral("Modificata"));
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(progetto(2404).first(), QStringLiteral("Modificata"));
    EXPECT_EQ(row(colonne), prima);
}

// A type that shows no summary saves none: the mark of a summary not read
// goes with it, and the project saves.
TEST_F(FrmProgettiTest, ASummaryNotReadStopsNoSaveOnceTheTypeShowsNone) {
    frmProgetti w;
    {
        TableHeld held(conn(), databaseName(), QStringLiteral("mandato_attivita"));
        // 2401 opens with its summary not read. Switching to type T, which shows no summary, drops
        // the mark, and the save stores type T.
        w.carica(QStringLiteral("2401"));
    }
    ASSERT_EQ(takeMessages().size(), 1);
    w.cmbTipologiaProgetto->setCurrentIndex(w.cmbTipologiaProgetto->findText(QStringLiteral("Tecnici")));
    ASSERT_FALSE(shown(w.picConsuntivo));
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(progetto(2401).at(3), QStringLiteral("T"));
}

TEST_F(FrmProgettiTest, StoredOddities) {
    // 3001 has a Null type, a company missing from the list, state F and no request date. 3002 has
    // an unknown state X. 3003 has an unknown type Z and state P.
    conn().execute(QStringLiteral(
        "INSERT INTO progetti (idProgetto, descrizione, ditta, TipologiaProgetto, stato, dataStato, "
        "dataRichiesta) VALUES (3001, 'Senza tipo', '999', NULL, 'F', '2025-01-02', NULL), "
        "(3002, 'Stato strano', '123', 'T', 'X', NULL, '2025-01-02'), "
        "(3003, 'In prova', '123', 'Z', 'P', NULL, NULL)"));
    frmProgetti a;
    a.carica(QStringLiteral("3001"));
    EXPECT_EQ(a.cmbTipologiaProgetto->currentText(), QStringLiteral("Commerciali")); // Null type reads as P
    EXPECT_TRUE(shown(a.picConsuntivo));
    EXPECT_EQ(a.cmbDitta->currentIndex(), -1); // company unknown to the list
    EXPECT_EQ(a.cmbStato->currentText(), QStringLiteral("F Chiuso da Fatturare"));
    // Only state C labels the date "Data Chiusura"; F keeps "Data Apertura".
    EXPECT_EQ(a.lblDataStato->text(), QStringLiteral("Data Apertura"));
    EXPECT_EQ(a.txtDataRichiesta->text(), QString()); // no request date: no today's date either

    frmProgetti b;
    b.carica(QStringLiteral("3002"));
    // With an unknown state no state is selected, and the state date stays empty.
    EXPECT_EQ(b.cmbStato->currentIndex(), -1);
    EXPECT_EQ(b.txtDataStato->text(), QString());

    frmProgetti c;
    c.carica(QStringLiteral("3003"));
    EXPECT_EQ(c.cmbTipologiaProgetto->currentText(), QStringLiteral("Tecnici")); // unknown code: as cleared
    EXPECT_EQ(c.cmbStato->currentText(), QStringLiteral("P In Prova"));

    // A number without a row opens numbered and empty.
    frmProgetti d;
    // A number with no row keeps the number on the label. The fields open empty, with the state
    // date of a new project.
    d.carica(QStringLiteral("9999"));
    EXPECT_EQ(d.lblIdProgetto->text(), QStringLiteral("9999"));
    EXPECT_EQ(d.txtDescrizione->text(), QString());
    EXPECT_EQ(d.txtDataStato->text(), QStringLiteral("141226"));
}

TEST_F(FrmProgettiTest, AUserWithoutTheRightSeesButChangesNothing) {
    // PC04 has no right, so every field and both searches are disabled. The commands that change
    // data are hidden, and only Esci stays usable.
    gIdPc = QStringLiteral("PC04");
    frmProgetti w;
    w.carica(QStringLiteral("2401"));
    EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Nuovo gestionale di magazzino"));
    for (QWidget* c : std::initializer_list<QWidget*>{
             w.txtBudget, w.txtDataRichiesta, w.txtDataConsegna, w.txtDataAccettazione, w.txtDataStato,
             w.txtDescrizione, w.txtNote, w.txtPriorita, w.txtReferente, w.txtConferma,
             w.txtIdManualeProgetto, w.cmbCommerciali, w.cmbGestori, w.cmbDitta, w.cmbStato,
             w.cmbTipologiaProgetto, w.imgCercaConferme, w.imgEspandiNoteAttivita})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    for (QWidget* c :
         std::initializer_list<QWidget*>{w.imgCancella, w.imgConferma, w.lblBtnConferma, w.lblBtnElimina})
        EXPECT_FALSE(shown(c)) << c->objectName().toStdString();
    EXPECT_TRUE(w.imgEsci->isEnabled());
    EXPECT_TRUE(shown(w.imgEsci));
}

TEST_F(FrmProgettiTest, TheTypeSwitch) {
    frmProgetti w;
    w.carica(QStringLiteral("2401"));
    // A company and state index 1 are set first, so the switch to T or D can be seen to clear the
    // company-dependent fields and reset the state.
    w.cmbDitta->setCurrentIndex(0);
    w.cmbStato->setCurrentIndex(1);
    for (int tipo : {0, 3}) { // T, D
        SCOPED_TRACE(tipo);
        // Types T and D hide every group that depends on the type, empty their boxes, drop the
        // confirmation tag and set the state back to "A Aperto".
        w.cmbTipologiaProgetto->setCurrentIndex(tipo);
        for (QWidget* g : std::initializer_list<QWidget*>{w.picDataConsegna, w.picPriorita, w.picBudget,
                                                          w.picStato, w.picReferente, w.picDataAccettazione,
                                                          w.picConsuntivo, w.picConferma})
            EXPECT_FALSE(shown(g)) << g->objectName().toStdString();
        for (QLineEdit* b : {w.txtReferente, w.txtDataAccettazione, w.txtDataConsegna, w.txtPriorita,
                             w.txtBudget, w.txtConferma})
            EXPECT_EQ(b->text(), QString()) << b->objectName().toStdString();
        EXPECT_EQ(controlTag(w.txtConferma), QString());
        EXPECT_EQ(w.cmbStato->currentText(), QStringLiteral("A Aperto"));
    }
    w.cmbTipologiaProgetto->setCurrentIndex(2); // S
    // Switching to S selects company 600, because it is in gDitte.
    EXPECT_EQ(w.cmbDitta->currentText(), QStringLiteral("600 Velmaro Servizi Informatici S.r.l."));
    EXPECT_FALSE(shown(w.picReferente));
    EXPECT_FALSE(shown(w.picDataAccettazione));
    EXPECT_TRUE(shown(w.picConsuntivo));
    EXPECT_TRUE(shown(w.picConferma));
    // Back to P, every group shows again. The values emptied by T and D stay empty, and the
    // company stays 600.
    w.cmbTipologiaProgetto->setCurrentIndex(1); // P: every group, the emptied values stay empty
    EXPECT_TRUE(shown(w.picReferente));
    EXPECT_TRUE(shown(w.picDataAccettazione));
    EXPECT_EQ(w.txtReferente->text(), QString());
    EXPECT_EQ(w.cmbDitta->currentText(), QStringLiteral("600 Velmaro Servizi Informatici S.r.l."));

    // Without company 600 in the list, type S leaves no company selected.
    gDitte.clear();
    gDitte.add(CDitta{QStringLiteral("123"), QStringLiteral("Alfa Sistemi S.p.A.")}, QStringLiteral("123"));
    frmProgetti x;
    x.carica(QString());
    x.cmbDitta->setCurrentIndex(0);
    x.cmbTipologiaProgetto->setCurrentIndex(2);
    // Without 600 in the list, type S clears the selection instead of keeping 123.
    EXPECT_EQ(x.cmbDitta->currentIndex(), -1);
}

TEST_F(FrmProgettiTest, KeysOfTheFields) {
    frmProgetti w;
    w.carica(QStringLiteral("2401"));
    // Digits search the company code, letters the name after it.
    w.cmbDitta->setCurrentIndex(-1);
    // The two digits find the first code that starts with them: 123.
    typeText(w.cmbDitta, QStringLiteral("12"));
    EXPECT_EQ(w.cmbDitta->currentText(), QStringLiteral("123 Alfa Sistemi S.p.A."));
    setControlTag(w.cmbDitta, QString());
    // The letters match the name after the code, regardless of case: "so" finds company 731.
    typeText(w.cmbDitta, QStringLiteral("so"));
    EXPECT_EQ(w.cmbDitta->currentText(), QStringLiteral("731 Società Agricola Montù"));
    pressKey(w.cmbDitta, Qt::Key_Delete);
    EXPECT_EQ(w.cmbDitta->currentIndex(), -1);
    // Users by the first letters of their name.
    setControlTag(w.cmbGestori, QString());
    typeText(w.cmbGestori, QStringLiteral("gi"));
    EXPECT_EQ(w.cmbGestori->currentText(), QStringLiteral("Giulia D'Angelo"));

    // A date box takes six digits, also over a selection; nothing else.
    w.txtDataConsegna->clear();
    // Letters are dropped, and the seventh digit, "9", is refused once six are in.
    typeText(w.txtDataConsegna, QStringLiteral("01a0226x9"));
    EXPECT_EQ(w.txtDataConsegna->text(), QStringLiteral("010226"));
    w.txtDataConsegna->setSelection(0, 2);
    typeText(w.txtDataConsegna, QStringLiteral("3"));
    // One digit typed over two selected ones would leave five digits, so the typing is refused and
    // the date stays whole.
    EXPECT_EQ(w.txtDataConsegna->text(), QStringLiteral("010226"));
    // The budget takes digits only, typed or pasted, at most 13.
    w.txtBudget->clear();
    // The point and the letter are dropped, so "12.5a" becomes "125".
    typeText(w.txtBudget, QStringLiteral("12.5a"));
    EXPECT_EQ(w.txtBudget->text(), QStringLiteral("125"));
    w.txtBudget->clear();
    // A pasted amount loses its separators as well, so "1.500,25" becomes "150025".
    w.txtBudget->insert(QStringLiteral("1.500,25"));
    EXPECT_EQ(w.txtBudget->text(), QStringLiteral("150025"));
    // The one-line boxes saved into text columns stop at their limit, never
    // beyond what the column holds.
    const std::vector<std::pair<QLineEdit*, int>> limiti{
        {w.txtDescrizione, 255}, {w.txtReferente, 50}, {w.txtPriorita, 1}};
    for (const auto& [box, limite] : limiti) {
        box->clear();
        box->insert(QString(600, QLatin1Char('x')));
        EXPECT_EQ(box->text().size(), limite) << box->objectName().toStdString();
    }
    // No vertical bar in the description and the notes.
    w.txtDescrizione->clear();
    // The file sent to the back office separates its fields with "|", as the file in
    // ANewProjectIsNumberedSentThenStored shows, so the character is dropped as it is typed.
    typeText(w.txtDescrizione, QStringLiteral("a|b"));
    EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("ab"));
    // The confirmation box takes no typing; Delete unlinks.
    typeText(w.txtConferma, QStringLiteral("B9"));
    // The typed text is ignored, and the box keeps 2401's link in its short form.
    EXPECT_EQ(w.txtConferma->text(), QStringLiteral("A..123 24"));
    pressKey(w.txtConferma, Qt::Key_Delete);
    EXPECT_EQ(w.txtConferma->text(), QString());
    EXPECT_EQ(controlTag(w.txtConferma), QString());
    // The state label follows the state.
    w.cmbStato->setCurrentIndex(1);
    EXPECT_EQ(w.lblDataStato->text(), QStringLiteral("Data Chiusura"));
    w.cmbStato->setCurrentIndex(2);
    EXPECT_EQ(w.lblDataStato->text(), QStringLiteral("Data Apertura"));
    // Command images never take the focus.
    for (CommandImage* i :
         {w.imgConferma, w.imgCancella, w.imgEsci, w.imgCercaConferme, w.imgEspandiNoteAttivita})
        EXPECT_EQ(i->focusPolicy(), Qt::NoFocus);
}

TEST_F(FrmProgettiTest, NotesOpenInTheTextEditor) {
    frmProgetti w;
    w.carica(QStringLiteral("2401"));
    // The launcher is scripted to return "Nuove note" from the text window. It records the entry
    // it opened and the arguments it was given: the project's stored notes.
    launcher.results.insert(QStringLiteral("frmText.getText"),
                            WindowResult{true, QStringLiteral("Nuove note")});
    click(w.imgEspandiNoteAttivita);
    ASSERT_EQ(launcher.entries(), QStringList{QStringLiteral("frmText.getText")});
    EXPECT_EQ(launcher.opened.first().arguments,
              QVariantList{QStringLiteral("Sostituzione del vecchio programma di magazzino.\n"
                                          "Avvio previsto a settembre.")});
    EXPECT_EQ(w.txtNote->toPlainText(), QStringLiteral("Nuove note"));
}

// The description is changed inside the modal loop, yet Esci neither asks nor saves. The only runs
// are the two reads the summary makes at opening, and the stored description is untouched.
TEST_F(FrmProgettiTest, EsciClosesWithoutSavingOrAsking) {
    frmProgetti w;
    whenModal([&](QWidget*) {
        w.txtDescrizione->setText(QStringLiteral("cambiata"));
        click(w.imgEsci);
    });
    w.execute(QStringLiteral("2401"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Only the economic summary's reads: nothing is sent.
    EXPECT_EQ(runs(), (QStringList{"TRB371.int CONF,123,", "TRB371.int VALR210,A:24:123:1"}));
    EXPECT_EQ(progetto(2401).first(), QStringLiteral("Nuovo gestionale di magazzino"));
}

TEST_F(FrmProgettiTest, OnAnEightHundredBySixHundredScreenTheWindowOpensAtTheTop) {
    // On the small screen the modal window's frame starts at the top edge.
    host.screen = QSize(800, 600);
    frmProgetti w;
    whenModal([&](QWidget* m) {
        EXPECT_EQ(m->frameGeometry().top(), 0);
        click(w.imgEsci);
    });
    w.execute(QString());
}

// The window is wider than an 800 x 600 screen: there it shows the shift bar
// under the summary and keeps within the screen's height; moving the bar
// brings every command of the button column into view, moving it again puts
// everything back.
TEST_F(FrmProgettiTest, OnAnEightHundredBySixHundredScreenTheShiftBarBringsEveryCommandIntoView) {
    host.screen = QSize(800, 600);
    frmProgetti w;
    // The screen in global coordinates. A command counts as in view only if its whole rectangle
    // fits inside it.
    const QRect screen(0, 0, 800, 600);
    // The commands are the children of picBottons that are not hidden; there are six of them.
    const auto commands = [&] {
        QList<QWidget*> out;
        for (QWidget* command : w.picBottons->findChildren<QWidget*>())
            if (!command->isHidden())
                out << command;
        return out;
    };
    const auto onScreen = [&](QWidget* widget) {
        return screen.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    };
    // The flag proves the modal callback ran. Otherwise every expectation inside it would pass
    // unchecked.
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        QScrollBar* bar = w.hScrollShiftForm;
        EXPECT_TRUE(bar->isVisible());
        // The window keeps within the screen's height, and the bar lies below the summary and
        // inside the window.
        EXPECT_LE(w.frameGeometry().bottom(), screen.bottom());
        EXPECT_TRUE(w.rect().contains(bar->geometry()));
        EXPECT_GE(bar->y(), w.picConsuntivo->geometry().bottom());
        EXPECT_LE(bar->mapToGlobal(QPoint(0, bar->height() - 1)).y(), screen.bottom());
        const QList<QWidget*> all = commands();
        ASSERT_EQ(all.size(), 6);
        const QPoint home = w.picNote->pos();
        // Value 1 shifts the panels left until every command lies inside the screen, and picNote
        // moves with them.
        bar->setValue(1);
        for (QWidget* command : all)
            EXPECT_TRUE(onScreen(command)) << command->objectName().toStdString();
        EXPECT_LT(w.picNote->x(), home.x());
        // picBudget does not take part in the shift: it stays at its position beyond the screen
        // edge.
        EXPECT_EQ(w.picBudget->x(), twips(13200)); // beyond the edge, it stays out of sight
        bar->setValue(0);
        // Value 0 puts picNote back exactly where it started.
        EXPECT_EQ(w.picNote->pos(), home);
        click(w.imgEsci);
    });
    w.execute(QStringLiteral("2401"));
    EXPECT_TRUE(ran);
}

TEST_F(FrmProgettiTest, RulesAreTriedInOrder) {
    // The editor starts as a new project with no type selected, so the first rule fails.
    frmProgetti w;
    w.carica(QString());
    w.cmbTipologiaProgetto->setCurrentIndex(-1);
    struct Step {
        // Each step names the box the next Conferma must show.
        QString message;
        std::function<void()> mend; // makes the rule pass
    };
    // Each mend passes the rule just shown and leaves the next one failing. For example, the
    // company mend sets the request date to 310226, a day its month does not have, and the
    // request-date mend sets a four-digit delivery date. The budget 250.755 has three decimals.
    // The summary total of 100 differs from the 0 of no confirmation, and a total of 0 matches it.
    const std::vector<Step> steps{
        {"Specificare la tipologia del progetto.", [&] { w.cmbTipologiaProgetto->setCurrentIndex(1); }},
        {"Specificare una descrizione per il progetto.", [&] { w.txtDescrizione->setText("Portale"); }},
        {"Selezionare il gestore relativo al progetto.", [&] { w.cmbGestori->setCurrentIndex(0); }},
        {"Selezionare il commerciale relativo al progetto.", [&] { w.cmbCommerciali->setCurrentIndex(0); }},
        {"Selezionare la ditta relativa al progetto.",
         [&] {
             w.cmbDitta->setCurrentIndex(1);
             w.txtDataRichiesta->setText("310226");
         }},
        {"Data richiesta non valida.",
         [&] {
             w.txtDataRichiesta->setText("280226");
             w.txtDataConsegna->setText("3006");
         }},
        {"Data consegna non valida.", [&] { w.txtDataConsegna->setText("300626"); }},
        {"Specificare un referente per il progetto.",
         [&] {
             w.txtReferente->setText("Ing. Sala");
             w.txtDataStato->setText("");
         }},
        {"Data stato non valida.",
         [&] {
             w.txtDataStato->setText("150326");
             w.txtDataAccettazione->setText("999999");
         }},
        {"Data accettazione non valida.",
         [&] {
             w.txtDataAccettazione->setText("  ");
             w.cmbStato->setCurrentIndex(-1);
         }},
        {"Selezionare la stato del progetto.",
         [&] {
             w.cmbStato->setCurrentIndex(0);
             w.txtBudget->setText("250.755");
         }},
        {"Per il budget del progetto max 2 decimali.",
         [&] {
             w.txtBudget->setText("250.75");
             riepilogo(w, {{"TOTALI", "100", "0"}});
         }},
        {"Importo totale della colonna 'PREZZOVENDITA' discosta da quello della conferma",
         [&] {
             riepilogo(w, {{"TOTALI", "0", "0"}});
             // Stops at the number.
             sim.addHandler("TRB371.int", "ULT", [](auto&) { return QStringList{"Numero Progetto 000000"}; });
         }},
    };
    // Each click must show exactly one box with the ATTENZIONE title and the information icon:
    // only the first failing rule is reported.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message.toStdString());
        boxes.shown.clear();
        click(w.imgConferma);
        ASSERT_FALSE(boxes.shown.isEmpty());
        EXPECT_EQ(boxes.shown.first().text, s.message);
        EXPECT_EQ(boxes.shown.first().title, QStringLiteral("ATTENZIONE"));
        EXPECT_EQ(boxes.shown.first().icon, MsgIcon::Information);
        EXPECT_EQ(boxes.shown.size(), 1);
        s.mend();
    }
    boxes.shown.clear();
    // With every rule passed, the save reaches the numbering, which answers "Numero Progetto
    // 000000". That number counts as zero, so the two error boxes follow.
    click(w.imgConferma);
    expectErrorBoxes({"ERRORE COBOL", "PROGETTO NON AGGIORNATO"});
    // Rule 13 asked the back office every time, for the unlinked project too.
    EXPECT_TRUE(runs().contains(QStringLiteral("TRB371.int VALR210,:::")));
    // The five demo projects, 2401 to 2405, and nothing added.
    EXPECT_EQ(rowCount("SELECT * FROM progetti"), 5);
}

TEST_F(FrmProgettiTest, TypesTAndDNeedNoDeliveryDateTypeSDoes) {
    // The save stops at the number.
    sim.addHandler("TRB371.int", "ULT", [](auto&) { return QStringList{"Numero Progetto 0"}; });
    for (int tipo : {0, 2, 3}) {
        SCOPED_TRACE(tipo);
        boxes.shown.clear();
        frmProgetti w;
        w.carica(QString());
        compila(w);
        w.cmbTipologiaProgetto->setCurrentIndex(tipo);
        // Company 245 is used because only one type D project is allowed per company, and 245 has
        // none yet.
        w.cmbDitta->setCurrentIndex(2); // 245, no project of type D yet
        w.txtDataConsegna->setText(QString());
        click(w.imgConferma);
        ASSERT_FALSE(boxes.shown.isEmpty());
        // Only type S (index 2) asks for a delivery date.
        EXPECT_EQ(boxes.shown.first().text,
                  tipo == 2 ? QStringLiteral("Data consegna non valida.") : QStringLiteral("ERRORE COBOL"));
    }
}

TEST_F(FrmProgettiTest, ANewProjectIsNumberedSentThenStored) {
    // The file sent with VAR is caught so its contents can be compared below.
    catchLocalFile(QStringLiteral("TRB371.int"), QStringLiteral("VAR"));
    frmProgetti w;
    w.carica(QString());
    compila(w);
    // The spaces at both ends of the notes are trimmed on save; the line break in between stays.
    w.txtNote->setPlainText(QStringLiteral("  Prima riga\nseconda riga  "));
    w.txtBudget->setText(QStringLiteral("12000.5"));
    click(w.imgConferma);

    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    // The runs are the total check with an empty confirmation (":::"), the numbering (ULT), which
    // gives 2406, and VAR with the file named after that number.
    EXPECT_EQ(runs(), (QStringList{"TRB371.int VALR210,:::", "TRB371.int ULT,",
                                   "TRB371.int VAR,/usr/tmp/progetto2406.txt"}));
    // The budget 12000.5 is written as 12000, the same rounding BudgetRounding shows. With no
    // confirmation linked, its five fields are blanks.
    EXPECT_EQ(
        localFile(),
        QByteArray("2406|MR|FE|123|Ing. Bruno Sala|14/12/2026|30/06/2026|2|Nuovo portale clienti|A|"
                   "14/12/2026| | | | | |12000|\r\n"
                   "funz|progetto|gestore|commerciale|ditta|referente|datarichiesta|dataconsegna|"
                   "priorita|descrizione|stato|datastato|confserie|confanno|confnum|confdett|confriga\r\n"));
    // The dates the file writes as day/month/year are stored as ISO dates. The acceptance date is
    // Null, and the budget is stored with two decimals.
    EXPECT_EQ(progetto(2406), (QStringList{"Nuovo portale clienti", "Prima riga\nseconda riga", "123", "P",
                                           "A", "2026-12-14", "2026-12-14", "2026-12-14", "2026-06-30",
                                           "NULL", "2", "Ing. Bruno Sala", "MR", "FE", "12000.00"}));
    EXPECT_EQ(row("SELECT confermaSerie, confermaNumero, valoreConferma FROM progetti WHERE idProgetto=2406"),
              (QStringList{"NULL", "NULL", "NULL"}));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.txtDescrizione->text(), QString()); // cleared before closing
    // No transfer file is left behind, as in the failure cases below.
    EXPECT_TRUE(transferFiles().isEmpty());
}

TEST_F(FrmProgettiTest, BudgetRounding) {
    // Halves round to the even unit: 250.5 gives 250 and 251.5 gives 252. 250.75 rounds up to 251,
    // and an empty budget stores 0.00.
    const std::vector<std::pair<QString, QString>> cases{
        {"250", "250.00"}, {"250.5", "250.00"}, {"251.5", "252.00"}, {"250.75", "251.00"}, {"", "0.00"}};
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed.toStdString());
        frmProgetti w;
        w.carica(QStringLiteral("2405"));
        // 2405 is unlinked in each round, so the empty summary matches the 0 of no confirmation
        // and the total check passes.
        w.txtConferma->clear();
        setControlTag(w.txtConferma, QString());
        riepilogo(w, {}); // an empty summary matches the 0 of no confirmation
        w.txtBudget->setText(typed);
        click(w.imgConferma);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
        EXPECT_EQ(row("SELECT budget FROM progetti WHERE idProgetto=2405"), QStringList{stored});
    }
}

// Delete on the confirmation box unlinks. The save empties the five link columns but keeps
// valoreConferma at 3500 and oreConfermaODL at 30.
TEST_F(FrmProgettiTest, StateDatesAndUnlinking) {
    // Saved in state C the opening date stays; unlinking empties the five
    // confirmation columns and leaves the confirmed values.
    frmProgetti w;
    w.carica(QStringLiteral("2405"));
    w.txtDataStato->setText(QStringLiteral("010226"));
    pressKey(w.txtConferma, Qt::Key_Delete);
    riepilogo(w, {}); // an empty summary matches the 0 of no confirmation
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    // In state C the new state date is stored while dataApertura keeps its old value.
    EXPECT_EQ(
        row("SELECT stato, dataStato, dataApertura, confermaSerie, confermaAnno, confermaNumero, "
            "confermaDettaglio, confermaRiga, valoreConferma, oreConfermaODL FROM progetti "
            "WHERE idProgetto=2405"),
        (QStringList{"C", "2026-02-01", "2023-06-01", "NULL", "NULL", "NULL", "NULL", "NULL", "3500", "30"}));

    // Saved in state A, the opening date becomes the state date.
    frmProgetti a;
    a.carica(QStringLiteral("2405"));
    // Index 0 is state A. Saving in state A sets dataApertura to the state date stored just above.
    a.cmbStato->setCurrentIndex(0);
    riepilogo(a, {}); // unlinked above
    click(a.imgConferma);
    EXPECT_EQ(row("SELECT dataApertura FROM progetti WHERE idProgetto=2405"), QStringList{"2026-02-01"});
}

TEST_F(FrmProgettiTest, ALinkedConfirmationReachesFileAndRow) {
    sim.updateState([](QJsonObject& s) {
        s.insert("conferme",
                 QJsonObject{{"123", QJsonArray{rigaConferma("A", "24", "123", "1", "10", "1000", "0"),
                                                rigaConferma("A", "24", "123", "2", "1", "5000", "0")}}});
    });
    catchLocalFile(QStringLiteral("TRB371.int"), QStringLiteral("VAR"));
    frmProgetti w;
    w.carica(QString());
    compila(w);
    CConferma scelta;
    scelta.setTag(QStringLiteral("A-24-123-1-2"));
    launcher.results.insert(QStringLiteral("frmListaConferme.execute"),
                            WindowResult{true, QVariant::fromValue(scelta)});
    click(w.imgCercaConferme);
    // Choosing a line links its header: the tag drops the line part, and the box shows the short
    // form.
    EXPECT_EQ(w.txtConferma->text(), QStringLiteral("A..123 24"));
    EXPECT_EQ(controlTag(w.txtConferma), QStringLiteral("A-24-123-1"));
    // The picker had the company's lines and no current confirmation.
    ASSERT_EQ(launcher.entries(), QStringList{QStringLiteral("frmListaConferme.execute")});
    const QVariantList args = launcher.opened.first().arguments;
    // The picker receives three arguments: the company's two lines, an invalid QVariant for no
    // current confirmation, and true.
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args.at(0).value<KeyedList<CConferma>>().count(), 2);
    EXPECT_FALSE(args.at(1).isValid());
    EXPECT_TRUE(args.at(2).toBool());

    // The value is 15000 (10 x 1000 + 5000); the summary is spread over the rows.
    riepilogo(w, {{"PROGRAMMAZIONE", "8000", "100"},
                  {"CONSULENZE", "4000,5", "40,5"},
                  {"ASSISTENZATECNICA", "1499,5", "20"},
                  {"MODULI", "1000", "0"},
                  {"ALTRI", "500", "0"},
                  {"TOTALI", "15000", "160,5"},
                  {"TOTALECONFERMA", "15000", ""}});
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    // The number and the detail go into the file padded to five digits (00123, 00001), and the
    // line field stays blank.
    EXPECT_TRUE(localFile().startsWith("2406|MR|FE|123|Ing. Bruno Sala|14/12/2026|30/06/2026|2|Nuovo portale "
                                       "clienti|A|14/12/2026|A|24|00123|00001| |12000|\r\n"))
        << localFile().toStdString();
    // confermaRiga is Null: only the header of the chosen line is stored.
    EXPECT_EQ(
        row("SELECT confermaSerie, confermaAnno, confermaNumero, confermaDettaglio, confermaRiga, "
            "valoreConferma, valoreConfermaCONS, valoreConfermaODL, valoreConfermaATC, valoreConfermaMODL, "
            "valoreConfermaALTR, oreConfermaODL, oreConfermaCONS, oreConfermaATC FROM progetti "
            "WHERE idProgetto=2406"),
        (QStringList{"A", "24", "123", "1", "NULL", "15000", "4000", "8000", "1500", "1000", "500", "100",
                     "40", "20"}));
    // The picker's lines, the summary rebuilt for the new link (lines and
    // value), the total check, the value to store (read before anything is
    // booked) and the save.
    EXPECT_EQ(runs(),
              (QStringList{"TRB371.int CONF,123,", "TRB371.int CONF,123,", "TRB371.int VALR210,A:24:123:1",
                           "TRB371.int VALR210,A:24:123:1", "TRB371.int VALR210,A:24:123:1",
                           "TRB371.int ULT,", "TRB371.int VAR,/usr/tmp/progetto2406.txt"}));
}

TEST_F(FrmProgettiTest, BackOfficeFailuresLeaveTheDatabaseAlone) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString numero; // "" new project
        QStringList messages;
    };
    // The value read answers and then makes the next run stall. That run is ULT for a new project
    // and VAR for a stored one, which is why the two stall cases differ.
    const auto stallAfterValue = [this] {
        sim.addHandler("TRB371.int", "VALR210", [this](bosim::RunContext&) {
            sim.stallNextRun();
            return QStringList{QStringLiteral("@VALORE CONFERMA 0")};
        });
    };
    // Each case arranges one fault, gives the number to open (empty for a new project, which
    // compila fills) and lists the error boxes expected in order.
    const std::vector<Case> cases{
        {"refused",
         [this] { sim.addHandler("TRB371.int", "VAR", [](auto&) { return QStringList{"ERRORE X"}; }); },
         "",
         {"Errore Cobol ERRORE X", "PROGETTO NON AGGIORNATO"}},
        {"down at ULT",
         [this] { takeServerDown(); },
         "",
         {"Errore Connessione SOCKET", "PROGETTO NON AGGIORNATO"}},
        {"down at VAR",
         [this] { takeServerDown(); },
         "2404",
         {"Errore Connessione SOCKET", "PROGETTO NON AGGIORNATO"}},
        {"stall at ULT", stallAfterValue, "", {"ERRORE PROGRAMMA COBOL FUNZIONE 'ULT'"}},
        {"stall at VAR", stallAfterValue, "2404", {"Errore Cobol", "PROGETTO NON AGGIORNATO"}},
        {"no number line",
         [this] { sim.addHandler("TRB371.int", "ULT", [](auto&) { return QStringList{}; }); },
         "",
         {"ERRORE COBOL"}},
        {"number 0",
         [this] {
             sim.addHandler("TRB371.int", "ULT", [](auto&) { return QStringList{"Numero Progetto 0"}; });
         },
         "",
         {"ERRORE COBOL", "PROGETTO NON AGGIORNATO"}},
        {"upload refused",
         [this] { sim.failNextUpload(); },
         "2404",
         {"Trasferimento in Errore", "PROGETTO NON AGGIORNATO"}},
    };
    const QString before = progetto(2404).join('|');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        // A case that took the server down leaves it stopped, so the simulator is started again
        // before the next case.
        if (!sim.isRunning()) {
            ASSERT_TRUE(sim.start(gBackofficeSettings.port));
        }
        // The standard handlers for VAR, ULT and VALR210 are installed again, undoing the previous
        // case's overrides before this case arranges its own.
        bosim::Dispatcher standard;
        bosim::registerStandardHandlers(standard);
        for (const char* f : {"VAR", "ULT", "VALR210"})
            sim.addHandler("TRB371.int", f, *standard.find("TRB371.int", f));
        frmProgetti w;
        w.carica(c.numero);
        if (c.numero.isEmpty())
            compila(w);
        else
            w.txtDescrizione->setText(QStringLiteral("Modificata"));
        // The fault is arranged after carica, so the reads made at opening run normally.
        c.arrange();
        click(w.imgConferma);
        expectErrorBoxes(c.messages);
        EXPECT_EQ(w.result(), 0); // still open
        // Whatever the fault, the database keeps its five rows and 2404 keeps its stored values.
        // No transfer file is left, and the busy cursor is restored.
        EXPECT_EQ(rowCount("SELECT * FROM progetti"), 5);
        EXPECT_EQ(progetto(2404).join('|'), before);
        EXPECT_TRUE(transferFiles().isEmpty());
        EXPECT_FALSE(cursor.busy);
    }
}

TEST_F(FrmProgettiTest, AConfirmationValueThatCannotBeHadStopsALinkedProject) {
    // 2405's confirmation value is set to 3500, matching the summary total below, so only the
    // failed read can stop the save.
    sim.updateState([](QJsonObject& s) { s.insert("valoriR210", QJsonObject{{"A-23-87-1", "3500"}}); });
    frmProgetti w;
    w.carica(QStringLiteral("2405"));
    w.txtDescrizione->setText(QStringLiteral("Modificata"));
    riepilogo(w, {{"TOTALI", "3500", "0"}});
    sim.clearJournal(); // the summary's own reads when the project was shown
    // The next run fails: the value read made by Conferma.
    sim.failNextRun();
    click(w.imgConferma);
    // The value was not read: no difference is claimed and the save stops.
    EXPECT_EQ(boxes.texts(), (QStringList{"Errore Cobol", "PROGETTO NON AGGIORNATO"}));
    // Only the value read was made. Neither numbering nor sending followed it.
    EXPECT_EQ(runs(), QStringList{QStringLiteral("TRB371.int VALR210,A:23:87:1")});
    EXPECT_EQ(progetto(2405).first(), QStringLiteral("Sito vetrina per la cantina"));
}

TEST_F(FrmProgettiTest, ADatabaseFailureAfterTheBackOfficeKeepsTheNumberForTheRetry) {
    frmProgetti w;
    w.carica(QString());
    compila(w);
    // A value the program set and the column cannot hold goes nowhere.
    w.txtPriorita->setText(QString(30, QLatin1Char('9')));
    click(w.imgConferma);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Il campo Priorità accetta al massimo 20 caratteri.")});
    EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));
    // That check runs before the numbering, so only the total check was made and the label stays
    // without a number.
    EXPECT_EQ(runs(), QStringList{QStringLiteral("TRB371.int VALR210,:::")}); // neither numbered nor sent
    EXPECT_EQ(w.lblIdProgetto->text(), QString());

    // The database refuses the project's row once the back office holds it.
    boxes.shown.clear();
    w.txtPriorita->setText(QStringLiteral("9"));
    {
        // The database refuses the UPDATE of progetti after the back office has booked 2406 and
        // taken the file.
        WriteRefusal refusal(conn(), QStringLiteral("progetti"), QStringLiteral("UPDATE"));
        click(w.imgConferma);
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    // The box starts with the database code 1644 and ends with the route to finish the save under
    // 2406. The window keeps the number and the typed values for the retry.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("1644 - "))) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral(
        "\r\nIl progetto 2406 è stato inviato al gestionale ma non è stato salvato. Per "
        "completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare 2406 "
        "in \"N° Korven\" di un nuovo progetto e salvare).")));
    EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2406"), 0); // the key row went back too
    EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2406"));
    EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Nuovo portale clienti"));
    // The log records the error under the workstation's name and code.
    EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("PC07 - ERRORE 1644 - ")));

    boxes.shown.clear();
    sim.clearJournal();
    w.txtPriorita->setText(QStringLiteral("1"));
    // The retry sends VAR under the number already booked, with no new ULT, and stores priority 1.
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(runs(), (QStringList{"TRB371.int VALR210,:::", "TRB371.int VAR,/usr/tmp/progetto2406.txt"}));
    EXPECT_EQ(progetto(2406).at(10), QStringLiteral("1"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// A new project the back office took while the database held its rows: the
// box names the number and how to finish it, the window keeps it, and
// leaving it (Esci, the window's cross, another number in "N° Korven")
// asks. Typed back in "N° Korven" of a new window, it shows as booked, and
// its save books it again under that number and writes its rows: one
// project in each store, one number asked for.
TEST_F(FrmProgettiTest, ANewProjectTheDatabaseDidNotTakeIsKeptAskedForAndFinishedUnderItsNumber) {
    // The question asked on leaving a project the back office holds and the database does not.
    const QString domanda = QStringLiteral(
        "Il progetto 2406 è nel gestionale ma non nel database.\r\nPer completarlo, digitare 2406 in \"N° "
        "Korven\" di un nuovo progetto e salvare.\r\nLasciare comunque la registrazione in sospeso?");
    {
        frmProgetti w;
        w.carica(QString());
        w.show();
        compila(w);
        w.txtNote->setPlainText(QStringLiteral("Prima fase"));
        {
            // The held rows make the database write fail after the back office has taken the
            // project.
            RowsHeld held(conn(), databaseName(), QStringLiteral("progetti"));
            click(w.imgConferma);
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(
            boxes.last().text,
            kMessaggioAttesaBlocco +
                QStringLiteral("\r\nIl progetto 2406 è stato inviato al gestionale ma non è stato salvato. "
                               "Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la "
                               "finestra: digitare 2406 in \"N° Korven\" di un nuovo progetto e salvare)."));
        EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2406"));
        EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2406"), 0);
        // The project is recorded as pending under its number, 2406.
        EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Progetto, QStringLiteral("2406")));

        // Each way of leaving is answered No. The window stays with its number and values, and the
        // number typed in the manual-number box is emptied.
        const std::vector<std::pair<const char*, std::function<void()>>> lasciare = {
            {"Esci", [&] { click(w.imgEsci); }},
            {"the window's cross", [&] { w.close(); }},
            {"another number in N° Korven",
             [&] {
                 typeText(w.txtIdManualeProgetto, QStringLiteral("2500"));
                 moveFocus(w.txtIdManualeProgetto, w.txtDescrizione);
             }},
        };
        for (const auto& [nome, lascia] : lasciare) {
            SCOPED_TRACE(nome);
            boxes.shown.clear();
            boxes.answers.enqueue(MsgAnswer::No);
            lascia();
            EXPECT_EQ(boxes.texts(), QStringList{domanda});
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2406"));
            EXPECT_EQ(w.txtIdManualeProgetto->text(), QString());
            EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Nuovo portale clienti"));
        }
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes);
        // Yes closes the window, and the log names the project left pending.
        click(w.imgEsci);
        EXPECT_EQ(boxes.texts(), QStringList{domanda});
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(logLines().last().endsWith(
            QStringLiteral("Lasciato in sospeso, nel gestionale e non nel database: Il progetto 2406")))
            << logLines().last().toStdString();
    }
    // The pending record outlives the window.
    EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Progetto, QStringLiteral("2406")));

    frmProgetti w;
    w.carica(QString());
    w.show();
    boxes.shown.clear();
    sim.clearJournal();
    // Typing the pending number in a new window restores the project as booked, without a box and
    // without asking the back office (no KORVEN run). Notes and budget come back as they were.
    typeText(w.txtIdManualeProgetto, QStringLiteral("2406"));
    moveFocus(w.txtIdManualeProgetto, w.txtDescrizione);
    // As booked, not as the back office proposes it.
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_FALSE(runs().contains(QStringLiteral("TRB371.int KORVEN,2406")));
    EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2406"));
    EXPECT_EQ(w.txtNote->toPlainText(), QStringLiteral("Prima fase"));
    EXPECT_EQ(w.txtBudget->text(), QStringLiteral("12000"));
    // The save sends VAR without ULT, so no new number is asked for. The counter stays at 2406, no
    // 2407 is booked, and the pending record goes.
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_FALSE(runs().contains(QStringLiteral("TRB371.int ULT,")));
    EXPECT_TRUE(runs().contains(QStringLiteral("TRB371.int VAR,/usr/tmp/progetto2406.txt")));
    const QStringList salvato = progetto(2406);
    ASSERT_FALSE(salvato.isEmpty());
    EXPECT_EQ(salvato.mid(0, 5), (QStringList{"Nuovo portale clienti", "Prima fase", "123", "P", "A"}));
    EXPECT_EQ(salvato.mid(10), (QStringList{"2", "Ing. Bruno Sala", "MR", "FE", "12000.00"}));
    // One number asked for, one project under it in the back office.
    EXPECT_EQ(sim.state().value("contatori").toObject().value("progetti").toInt(), 2406);
    EXPECT_FALSE(sim.state().value("progetti").toObject().contains("2407"));
    EXPECT_FALSE(registrazioniSospese().contiene(GenereRegistrazione::Progetto, QStringLiteral("2406")));
}

// A stored project's change the back office took while the database held
// its rows: opened again from the list, the project shows the change as
// booked, and its save writes it.
TEST_F(FrmProgettiTest, AStoredProjectsChangeTheDatabaseDidNotTakeIsShownAsBookedWhenOpenedAgain) {
    {
        frmProgetti w;
        w.carica(QStringLiteral("2404"));
        w.show();
        // A change to stored project 2404 made while the progetti rows are held.
        w.txtDescrizione->setText(QStringLiteral("Modificata"));
        {
            RowsHeld held(conn(), databaseName(), QStringLiteral("progetti"));
            click(w.imgConferma);
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("digitare 2404 in \"N° Korven\" di un nuovo "
                                                              "progetto e salvare).")));
        // The database still holds the old description, and Yes leaves the change pending.
        EXPECT_NE(progetto(2404).first(), QStringLiteral("Modificata"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        click(w.imgEsci);
        EXPECT_FALSE(w.isVisible());
    }
    boxes.shown.clear();
    frmProgetti w;
    // Opened again by number, the project shows the pending change rather than the stored row, and
    // the save writes it. Nothing is left pending.
    w.carica(QStringLiteral("2404"));
    EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Modificata"));
    EXPECT_EQ(w.cmbTipologiaProgetto->currentText(), QStringLiteral("Sviluppo"));
    EXPECT_EQ(w.txtBudget->text(), QStringLiteral("8000"));
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(progetto(2404).first(), QStringLiteral("Modificata"));
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// The question before a project the back office alone holds is left; its
// route agrees with the name ("La modifica ...": "Per completarla").
QString domandaProgetto(const QString& nome, const QString& numero) {
    // Names starting with "La " take "completarla", others "completarlo". So "La modifica del
    // progetto 2404" gives "Per completarla, digitare 2404 ...".
    return nome + QStringLiteral(" è nel gestionale ma non nel database.\r\nPer completarl") +
           (nome.startsWith(QStringLiteral("La ")) ? QStringLiteral("a") : QStringLiteral("o")) +
           QStringLiteral(", digitare ") + numero +
           QStringLiteral(" in \"N° Korven\" di un nuovo progetto e salvare.\r\nLasciare comunque la "
                          "registrazione in sospeso?");
}

// A stored project changed while the database held its rows, beside a new
// project kept the same way: the change is named as the change not stored,
// in the question and in the list the main window's Esci reads, also after a
// second save the database refuses; the new project keeps its own name.
TEST_F(FrmProgettiTest, AChangeOfAStoredProjectIsNamedAsTheChangeNotStored) {
    // A new project, 2406, is kept first, so the list of pending records holds both kinds.
    tieniNuovoProgetto(QStringLiteral("Nuovo portale clienti"));
    const QString descrizione = progetto(2404).first();
    frmProgetti w;
    w.carica(QStringLiteral("2404"));
    w.show();
    w.txtDescrizione->setText(QStringLiteral("Modificata"));
    // The refused save runs twice. Each time VAR is sent and the database keeps the old
    // description, while the pending list keeps one entry per project: the new project by its own
    // name, the change by "La modifica".
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        boxes.shown.clear();
        sim.clearJournal();
        {
            RowsHeld held(conn(), databaseName(), QStringLiteral("progetti"));
            click(w.imgConferma);
        }
        // The save's box keeps its words.
        EXPECT_EQ(
            boxes.texts(),
            QStringList{kMessaggioAttesaBlocco +
                        QStringLiteral("\r\nIl progetto 2404 è stato inviato al gestionale ma non è stato "
                                       "salvato. Per completarlo, ripetere il salvataggio (anche dopo aver "
                                       "chiuso la finestra: digitare 2404 in \"N° Korven\" di un nuovo "
                                       "progetto e salvare).")});
        EXPECT_TRUE(runs().contains(QStringLiteral("TRB371.int VAR,/usr/tmp/progetto2404.txt")));
        EXPECT_EQ(registrazioniSospese().nomi(),
                  (QStringList{"Il progetto 2406", "La modifica del progetto 2404"}));
        EXPECT_EQ(progetto(2404).first(), descrizione);
    }
    boxes.shown.clear();
    // Esci answered No asks with the change's name and the feminine ending, and the window stays
    // open.
    boxes.answers.enqueue(MsgAnswer::No);
    click(w.imgEsci);
    EXPECT_EQ(boxes.texts(), QStringList{domandaProgetto(QStringLiteral("La modifica del progetto 2404"),
                                                         QStringLiteral("2404"))});
    EXPECT_TRUE(w.isVisible());

    // Finished: the change stored, the new project still kept as itself.
    boxes.shown.clear();
    // The save without the rows held stores the change. Only the new project stays pending.
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(progetto(2404).first(), QStringLiteral("Modificata"));
    EXPECT_EQ(registrazioniSospese().nomi(), QStringList{"Il progetto 2406"});
}

// Two new projects kept. The first, typed back in "N° Korven" of a new
// window, shows as booked and, saved again while the database still
// refuses, stays kept under its number. Another number typed over it in
// "N° Korven" (one never issued, or the other kept project) asks first, and
// No gives the box its number back with the project as it was. Finished: one
// project in each store, the other still kept.
TEST_F(FrmProgettiTest, AKeptProjectTypedBackGetsItsNumberBackWhenTheUserKeepsIt) {
    // Two kept new projects, booked as 2406 and 2407.
    tieniNuovoProgetto(QStringLiteral("Primo portale"));
    tieniNuovoProgetto(QStringLiteral("Secondo portale"));
    ASSERT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Progetto), (QStringList{"2406", "2407"}));

    frmProgetti w;
    w.carica(QString());
    w.show();
    typeText(w.txtIdManualeProgetto, QStringLiteral("2406"));
    moveFocus(w.txtIdManualeProgetto, w.txtDescrizione);
    ASSERT_EQ(w.txtDescrizione->text(), QStringLiteral("Primo portale"));
    sim.clearJournal();
    {
        RowsHeld held(conn(), databaseName(), QStringLiteral("progetti"));
        // Saved again while the rows are still held, 2406 is sent under its number without ULT and
        // stays pending beside 2407.
        click(w.imgConferma);
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(runs().contains(QStringLiteral("TRB371.int VAR,/usr/tmp/progetto2406.txt")));
    EXPECT_FALSE(runs().contains(QStringLiteral("TRB371.int ULT,")));
    EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2406"));
    EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Progetto), (QStringList{"2406", "2407"}));

    // 2500 was never issued and 2407 is the other kept project. Either one typed over 2406 asks
    // about 2406 first, and No puts 2406 back in the box with the project as it was.
    for (const char* digitato : {"2500", "2407"}) {
        SCOPED_TRACE(digitato);
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::No);
        w.txtIdManualeProgetto->selectAll();
        typeText(w.txtIdManualeProgetto, QString::fromLatin1(digitato));
        moveFocus(w.txtIdManualeProgetto, w.txtDescrizione);
        EXPECT_EQ(boxes.texts(),
                  QStringList{domandaProgetto(QStringLiteral("Il progetto 2406"), QStringLiteral("2406"))});
        EXPECT_EQ(w.txtIdManualeProgetto->text(), QStringLiteral("2406"));
        EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2406"));
        EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Primo portale"));
    }

    boxes.shown.clear();
    sim.clearJournal();
    // The final save sends only the total check and VAR. 2407 stays out of the database, the
    // counter stays at 2407 so no number is asked for, and only 2407 remains pending.
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(runs(), (QStringList{"TRB371.int VALR210,:::", "TRB371.int VAR,/usr/tmp/progetto2406.txt"}));
    EXPECT_EQ(progetto(2406).first(), QStringLiteral("Primo portale"));
    EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2407"), 0);
    EXPECT_EQ(sim.state().value("contatori").toObject().value("progetti").toInt(), 2407);
    EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Progetto), QStringList{"2407"});
}

TEST_F(FrmProgettiTest, ABookingAnsweredLateIsBookedAgainUnderTheSameNumber) {
    // The project numbers the back office has booked so far. The expected list adds 2406 and
    // sorts, to match the sorted key list.
    const auto prenotati = [this] { return sim.state().value(QStringLiteral("progetti")).toObject().keys(); };
    QStringList attesi = prenotati();
    attesi << QStringLiteral("2406");
    attesi.sort();
    frmProgetti w;
    w.carica(QString());
    compila(w);
    // The VAR handler runs, so the back office books the project, but the reply never comes back.
    bosim::ScriptedReply late;
    late.end = bosim::ScriptedReply::End::Stall;
    late.runHandler = true;
    late.program = QStringLiteral("TRB371.int");
    late.function = QStringLiteral("VAR");
    sim.scriptReply(late);
    click(w.imgConferma);
    EXPECT_FALSE(boxes.shown.isEmpty());
    // The late reply counts as a failure: the last box says the project was not updated, the
    // window stays open and no row is written.
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("PROGETTO NON AGGIORNATO"));
    EXPECT_EQ(w.result(), 0); // still open
    EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2406"), 0);

    boxes.shown.clear();
    sim.clearJournal();
    // The retry keeps 2406: no ULT, and VAR again. The back office ends with 2406 booked once.
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(runs(), (QStringList{"TRB371.int VALR210,:::", "TRB371.int VAR,/usr/tmp/progetto2406.txt"}));
    EXPECT_EQ(progetto(2406).first(), QStringLiteral("Nuovo portale clienti"));
    EXPECT_EQ(prenotati(), attesi); // booked once, updated by the retry
}

TEST_F(FrmProgettiTest, OneProjectOfTypeDPerCompany) {
    const QString message = QStringLiteral("Per la ditta 600 esiste già un progetto ATTIVITA VARIE.");
    {
        SCOPED_TRACE("new");
        frmProgetti w;
        w.carica(QString());
        compila(w);
        w.cmbTipologiaProgetto->setCurrentIndex(3);
        // Index 3 of the company box is 600, which already has 2402 of type D.
        w.cmbDitta->setCurrentIndex(3); // 600, which has 2402
        click(w.imgConferma);
        EXPECT_EQ(boxes.texts(), QStringList{message});
        EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    }
    {
        SCOPED_TRACE("a stored project becomes D");
        boxes.shown.clear();
        frmProgetti w;
        w.carica(QStringLiteral("2404")); // S of company 600
        w.cmbTipologiaProgetto->setCurrentIndex(3);
        w.cmbDitta->setCurrentIndex(3);
        click(w.imgConferma);
        // A stored project switched to D is refused the same way and stays S in the database.
        EXPECT_EQ(boxes.texts(), QStringList{message});
        EXPECT_EQ(row("SELECT TipologiaProgetto FROM progetti WHERE idProgetto=2404"), QStringList{"S"});
    }
    {
        SCOPED_TRACE("the D project itself");
        boxes.shown.clear();
        frmProgetti w;
        // The type D project itself is not counted against its own company, and its save goes
        // through.
        w.carica(QStringLiteral("2402"));
        w.txtDescrizione->setText(QStringLiteral("Attività varie 2026"));
        w.cmbCommerciali->setCurrentIndex(1); // stored without one
        click(w.imgConferma);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
        EXPECT_EQ(progetto(2402).first(), QStringLiteral("Attività varie 2026"));
    }
    // Of the three saves only this last one reached VAR; the two refusals came before any sending.
    EXPECT_EQ(runs().filter(QStringLiteral("VAR,")).size(), 1);
}

TEST_F(FrmProgettiTest, TextsAreStoredAsTyped) {
    frmProgetti w;
    w.carica(QStringLiteral("2405"));
    w.txtConferma->clear();
    setControlTag(w.txtConferma, QString());
    riepilogo(w, {}); // an empty summary matches the 0 of no confirmation
    // Quotes, a backslash, a percent sign, an underscore and a backtick, which must reach the
    // database unchanged.
    const QString descrizione = QStringLiteral("L'ufficio \"acquisti\" \\ 100% _x` é");
    const QString note = QStringLiteral("Riga con 'apice'\r\nRiga con \\n letterale\n\tfine");
    w.txtDescrizione->clear();
    typeText(w.txtDescrizione, descrizione);
    w.txtNote->setPlainText(note);
    w.txtReferente->clear();
    typeText(w.txtReferente, QStringLiteral("O'Brien"));
    w.txtPriorita->clear();
    typeText(w.txtPriorita, QStringLiteral("'"));
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    const QStringList r = progetto(2405);
    EXPECT_EQ(r.at(0), descrizione);
    // The notes' \r\n becomes \n, while the literal backslash-n text and the tab stay.
    EXPECT_EQ(r.at(1), QStringLiteral("Riga con 'apice'\nRiga con \\n letterale\n\tfine"));
    EXPECT_EQ(r.at(10), QStringLiteral("'"));
    EXPECT_EQ(r.at(11), QStringLiteral("O'Brien"));

    // Shown again as stored; empty notes store Null.
    frmProgetti again;
    again.carica(QStringLiteral("2405"));
    EXPECT_EQ(again.txtDescrizione->text(), descrizione);
    // Notes that are only spaces store Null.
    again.txtNote->setPlainText(QStringLiteral("   "));
    riepilogo(again, {});
    click(again.imgConferma);
    EXPECT_EQ(progetto(2405).at(1), QStringLiteral("NULL"));
}

TEST_F(FrmProgettiTest, ANumberWithoutARowIsStoredUnderThatNumber) {
    frmProgetti w;
    // A number with no row opens as new, and its save stores under that number without asking for
    // one (no ULT).
    w.carica(QStringLiteral("7777"));
    compila(w);
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_FALSE(runs().contains(QStringLiteral("TRB371.int ULT,")));
    EXPECT_EQ(progetto(7777).first(), QStringLiteral("Nuovo portale clienti"));
}

TEST_F(FrmProgettiTest, Deletion) {
    {
        SCOPED_TRACE("with activities");
        frmProgetti w;
        // 2403 has activities, so deletion is refused with a warning and the row stays.
        w.carica(QStringLiteral("2403"));
        click(w.imgCancella);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                     "Al progetto sono associate una o più attività.\r\n"
                                     "Per effettuare la cancellazione del progetto\r\n"
                                     "è necessario rimuovere tutte le attivita ad esso \r\ncollegate.")});
        EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));
        EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2403"), 1);
    }
    {
        SCOPED_TRACE("answered No");
        boxes.shown.clear();
        // The queued No answers the confirmation question, so nothing is deleted.
        boxes.answers.enqueue(MsgAnswer::No);
        frmProgetti w;
        w.carica(QStringLiteral("2405"));
        click(w.imgCancella);
        ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Confermi cancellazione progetto selezionato?")});
        EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
        EXPECT_EQ(boxes.last().icon, MsgIcon::None);
        EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2405"), 1);
    }
    {
        SCOPED_TRACE("deleted; requests and orders stay");
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes);
        // 2401's activities are removed so that it can be deleted.
        conn().execute(QStringLiteral("DELETE FROM attivita WHERE idProgetto=2401"));
        sim.clearJournal();
        frmProgetti w;
        w.carica(QStringLiteral("2401"));
        click(w.imgCancella);
        EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione progetto selezionato?",
                                              "Cancella il progetto da LUMO80"}));
        EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2401"), 0);
        EXPECT_EQ(rowCount("SELECT * FROM lumoxl WHERE idProgetto=2401"), 1);
        EXPECT_EQ(w.txtDescrizione->text(), QString()); // cleared, still open, number kept
        EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2401"));
        EXPECT_EQ(w.result(), 0);
        // Only the economic summary's reads: the back office is not told.
        EXPECT_EQ(runs(), (QStringList{"TRB371.int CONF,123,", "TRB371.int VALR210,A:24:123:1"}));
    }
    {
        SCOPED_TRACE("a new project");
        boxes.shown.clear();
        frmProgetti w;
        w.carica(QString());
        // A new project has nothing to delete: no question is asked.
        click(w.imgCancella);
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    {
        SCOPED_TRACE("the database fails");
        boxes.shown.clear();
        frmProgetti w;
        w.carica(QStringLiteral("2405"));
        // Renaming attivita makes the count of activities fail with database code 1146. The table
        // is renamed back before the checks, so the second try in the same window deletes.
        conn().execute(QStringLiteral("ALTER TABLE attivita RENAME TO attivita_via"));
        click(w.imgCancella);
        conn().execute(QStringLiteral("ALTER TABLE attivita_via RENAME TO attivita"));
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("1146 - ")))
            << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
        EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2405"), 1);
        // Still usable.
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes);
        click(w.imgCancella);
        EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2405"), 0);
    }
    {
        SCOPED_TRACE("the activities cannot be counted");
        frmProgetti w;
        w.carica(QStringLiteral("2404"));
        ASSERT_EQ(w.lblIdProgetto->text(), QStringLiteral("2404"));
        boxes.shown.clear();
        {
            // Holding attivita makes the count of activities fail as a busy read. The user is
            // told, no question is asked and the row stays.
            TableHeld held(conn(), databaseName(), QStringLiteral("attivita"), 1);
            click(w.imgCancella);
        }
        // Told as a read, never as a save; nothing asked, nothing deleted.
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                     "Impossibile leggere le attività del progetto 2404: il database è "
                                     "occupato da un'altra operazione. Riprovare tra qualche istante.")});
        EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2404"), 1);
    }
}

// Every command shows a failure that is no read (a window that fails, a
// statement stopped by no database error): none ends in the log alone.
TEST_F(FrmProgettiTest, EveryCommandShowsAFailureThatIsNoRead) {
    const QString guasta = QStringLiteral("-1 - finestra guasta");
    const struct {
        const char* nome;
        // Each case fails one way only: a window entry the launcher fails, or a statement that is
        // stopped.
        QString finestra;   // the window entry that fails, or
        QString istruzione; // the statement that is stopped
        std::function<void(frmProgetti&)> comando;
        QString letto;
    } casi[] = {
        {"Cancella",
         {},
         QStringLiteral("SELECT * FROM attivita WHERE IDPROGETTO=2401"),
         [](frmProgetti& w) { click(w.imgCancella); },
         QStringLiteral("-1 - lettura interrotta")},
        {"Conferme", kEntryListaConferme, {}, [](frmProgetti& w) { click(w.imgCercaConferme); }, guasta},
        {"Note", kEntryText, {}, [](frmProgetti& w) { click(w.imgEspandiNoteAttivita); }, guasta},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        frmProgetti w;
        w.carica(QStringLiteral("2401"));
        boxes.shown.clear();
        {
            std::optional<StatementInterrupted> interrotta;
            // The interruption is made only for the case that names a statement, and lasts until
            // the end of this scope.
            if (!c.istruzione.isEmpty())
                interrotta.emplace(conn(), c.istruzione);
            if (!c.finestra.isEmpty())
                launcher.failures.insert(c.finestra, QStringLiteral("finestra guasta"));
            EXPECT_NO_THROW(c.comando(w));
            // The launcher failures are cleared inside the scope, so the next case starts with
            // none.
            launcher.failures.clear();
        }
        // Each command shows exactly one box, with the failure's text under code -1.
        EXPECT_EQ(boxes.texts(), QStringList{c.letto}) << boxes.texts().join('\n').toStdString();
    }
}

} // namespace
