#pragma once

#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/masterlists.h"
#include "forms/commandimage.h"
#include "forms/fieldwidgets.h"
#include "forms/frmcommon.h"
#include "lists/combofill.h"
#include "lists/combos.h"
#include "lists/recordlists.h"
#include "support/demowindowtest.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "support/testdatabase.h"
#include "workorders/lumo03panel.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <ostream>

// A save's status as the tests read it; a status the save never set reads
// "x".
inline QString testoStatus(salvalumo03::StatoElaborazione status) {
    switch (status) {
    case salvalumo03::StatoElaborazione::Completato:
        return QStringLiteral("COMPLETED");
    case salvalumo03::StatoElaborazione::NonCompletato:
        return QStringLiteral("NOT_COMPLETED");
    }
    return QStringLiteral("x");
}
// Neither value: a save must set it.
inline const auto kStatusNonImpostato = static_cast<salvalumo03::StatoElaborazione>(-1);

// The question before an order the back office alone holds is left; a
// change of a stored order is named as the change.
inline QString domandaSospeso(const QString& numero, const QString& nome = {}) {
    return (nome.isEmpty() ? "L'ordine " + numero : nome) +
           " è nel gestionale ma non nel database.\r\nPer completarl" + (nome.isEmpty() ? "o" : "a") +
           ", digitare " + numero +
           " in \"N° Ordine\" degli ordini di lavoro e salvare.\r\nLasciare comunque la registrazione in "
           "sospeso?";
}

inline QString rigaSoloGestionale(const QString& numero) {
    return "L'ordine " + numero +
           " è già stato inviato al gestionale: il database non è stato modificato. Per completarlo, "
           "ripetere il "
           "salvataggio (anche dopo aver lasciato l'ordine: digitare " +
           numero + " in \"N° Ordine\" e salvare).";
}

// The work-order panel alone on a bare frame of a small stand-in workspace
// (the project list and the project id box), on the demo company
// (DemoWindowTest), with recorded windows and mails.
//
// The stand-in workspace does on a project choice what the workspace does:
// no project empties the id and clears and disables the panel; a project
// fills the id and the billing modes of that project, then starts a new order.
class Lumo03PanelTest : public DemoWindowTest {
  protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        registrazioniSospese().svuota();
        sim.updateState([](QJsonObject& s) {
            s.insert("contatori", QJsonObject{{"odl", 10007}});
            s.insert("dataFatturazione", "30/11/2026");
        });

        window.resize(900, 560);
        cmbProgetti = new QComboBox(&window);
        cmbProgetti->setObjectName("cmbProgetti");
        cmbProgetti->setGeometry(0, 0, 850, 22);
        txtIdprogetto = new QLineEdit(&window);
        txtIdprogetto->hide();
        frame = new QFrame(&window);
        frame->setObjectName("picCampi(2)");
        frame->setGeometry(twipsRect(0, 450, 12735, 6840));
        p = new Lumo03Panel(frame, {txtIdprogetto, cmbProgetti});
        realNeighbours = p->neighbours;
        p->neighbours.pubblicaOrdineLavoro = [this](bool nonAprire, const QString& numero,
                                                    const QString& anno, const QString& note,
                                                    const QString& documentazione) {
            published << QStringList{nonAprire ? "nonAprire" : "apri", numero, anno, note, documentazione};
            return publishes;
        };
        p->neighbours.renderOrderIntoFolder = [this] {
            ++renders;
            return rendersRead;
        };

        loadComboOperatori(p->cmbRichiedenteLumo03, gRichiedentiOdl);
        loadComboOperatori(p->cmbProgrammatoreLumo03, gProgrammatori);
        loadComboOperatori(p->cmbTesterLumo03, gOperatoriTest);
        loadComboAvanzamentoLumo03(p->cmbAvanzamentoLumo03, gAvanzamentiLumo03);
        loadComboDocumentazione(p->cmbDocumentazioneLumo03, gTipiDocumentazione);
        loadComboModuli(p->cmbModuloLumo03);
        QObject::connect(cmbProgetti, &QComboBox::currentIndexChanged, [this] { progettoScelto(); });
        loadComboProgetti(cmbProgetti, QString());
        p->clearDisplayLumo03();
        p->disableLumo03();
    }

    void TearDown() override {
        delete p;
        registrazioniSospese().svuota();
        DemoWindowTest::TearDown();
    }

    void progettoScelto() {
        if (cmbProgetti->currentIndex() < 0) {
            txtIdprogetto->clear();
            p->clearDisplayLumo03();
            p->disableLumo03();
            return;
        }
        p->enableLumo03();
        const QString id = QString::number(cmbProgetti->currentData().toLongLong());
        txtIdprogetto->setText(id);
        {
            ComboFill fill(p->cmbDestinazioniLumo03);
            p->cmbDestinazioniLumo03->addItems({"F =Fatturazione", "C =Contratto", "S =Sviluppo",
                                                "G =Garanzia", "I =Investimenti", "P =A Carico Progetto"});
        }
        setControlTag(p->picDestinazioneLumo03, contratti.value(id));
        p->clearDisplayLumo03();
        p->executeNuovoLumo03();
    }

    // Chooses the project in the project list as the user does.
    void scegliProgetto(int id) {
        const int index = cmbProgetti->findData(id);
        ASSERT_GE(index, 0) << id;
        cmbProgetti->setCurrentIndex(index);
    }

    // A new order of project 2401 that passes every check: requester NC
    // (no programmer), programmer LB (company type P), billed ("F", which
    // moves the first state to "2"), no test.
    void nuovoOrdine() {
        scegliProgetto(2401);
        p->executeNuovoLumo03();
        compilaNuovoOrdine();
    }
    // The boxes of that order on a panel already cleared.
    void compilaNuovoOrdine() {
        p->txtDataConsegnaLumo03->setText("311226");
        p->txtClienteRichiedenteLumo03->setText("Dott. O'Neri \\ |");
        p->txtDescrizioneLumo03->setPlainText("  Stampa \"colli\" d'O\\Neri | riga\nseconda ");
        selectByCode(p->cmbDocumentazioneLumo03, "P");
        selectByText(p->cmbTesterLumo03, "NO");
        selectByText(p->cmbRichiedenteLumo03, "Niccolò Conti");
        selectByText(p->cmbProgrammatoreLumo03, "Luca Bianchi");
        selectByCode(p->cmbModuloLumo03, "MG");
        selectByCode(p->cmbDestinazioniLumo03, "F");
        p->txtOreProgrammazionePrevisteLumo03->setText("12");
        p->txtOreDaFatturareLumo03->setText("10");
        p->txtImportoDaFatturareLumo03->setText("400");
    }
    QString salva() {
        salvalumo03::StatoElaborazione status = kStatusNonImpostato;
        p->executeAggiornaLumo03(FunzioneGestionale::Var, status);
        return testoStatus(status);
    }
    // Types the number and leaves the box, as the user finds an order.
    void trova(const QString& numero) {
        p->txtIDManualeLumo03->setText(numero);
        p->executeCercaLumo03();
    }

    static int selectByText(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        EXPECT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        return index;
    }
    // Selects the entry whose text begins with the code and a blank.
    static void selectByCode(QComboBox* combo, const QString& code) {
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i).startsWith(code + QLatin1Char(' '))) {
                combo->setCurrentIndex(i);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << code.toStdString();
    }
    static void selectState(QComboBox* combo, const QString& code) {
        combo->setCurrentIndex(getIndiceAvanzamentoLumo03(gAvanzamentiLumo03, code));
    }
    QString stato() const {
        const int i = p->cmbAvanzamentoLumo03->currentIndex();
        return i < 0 ? QString() : gAvanzamentiLumo03.item(i + 1).codiceDitta;
    }

    // One column of the order's row.
    static QString column(const QString& name, int ordine) {
        return value(QStringLiteral("SELECT %1 FROM lumo03 WHERE idLumo03=%2").arg(name).arg(ordine));
    }

    // The back office's fields of an order it received, by label.
    QString campoRicevuto(const QString& numero, const QString& label) const {
        return sim.state()
            .value("lumo03")
            .toObject()
            .value(numero)
            .toObject()
            .value("campi")
            .toObject()
            .value(label)
            .toString();
    }

    QWidget window;
    QComboBox* cmbProgetti = nullptr;
    QLineEdit* txtIdprogetto = nullptr;
    QFrame* frame = nullptr;
    Lumo03Panel* p = nullptr;
    RecordingLauncher launcher;
    RecordingMail mail;
    QMap<QString, QString> contratti; // project -> contract notice of picDestinazioneLumo03
    QList<QStringList> published;
    bool publishes = true;
    // The renders into the order's folder, and whether they read the order.
    int renders = 0;
    bool rendersRead = true;
    // The procedures the panel starts with, before the stand-ins above.
    Lumo03Panel::Neighbours realNeighbours;
};
