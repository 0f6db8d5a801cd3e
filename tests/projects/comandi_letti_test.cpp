// The project editor's commands act only on the project the window read: a
// number typed in "N° Korven" and not yet read (the box not left) is read
// first, as leaving the box would read it, and the command stops there.
#include "common/registrazionisospese.h"
#include "projects/frmprogetti.h"
#include "projectsfixture.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <functional>

namespace {

class ComandiLettiProgettiTest : public ProjectsTest {
  protected:
    void SetUp() override {
        ProjectsTest::SetUp();
        sim.updateState([](QJsonObject& s) {
            s.insert("progettiKorven",
                     QJsonObject{{"2500", QJsonArray{"KORVEN", "2500", "GD", "MR", "123", " Dott. Neri ",
                                                     "010326", "300926", "1", " Magazzino su cloud ", "C",
                                                     "050326", "", "", "", "", "", "1500", ""}}});
        });
        // The proposal's one activity, brought over with it.
        sim.addHandler("TRB372.int", "KORVEN", [](bosim::RunContext&) {
            return QStringList{
                QStringLiteral("@ATTIVITA|2500|1|GD|MR|A|15/03/2026|Analisi|A|01/03/2026|S|C|")};
        });
    }

    // A new project the back office took while the database held its rows,
    // left kept (Esci answered Yes).
    void tieniNuovoProgetto(const QString& descrizione) {
        frmProgetti w;
        w.carica(QString());
        w.show();
        w.cmbTipologiaProgetto->setCurrentIndex(1);
        w.txtDescrizione->setText(descrizione);
        w.cmbGestori->setCurrentIndex(1);
        w.cmbCommerciali->setCurrentIndex(0);
        w.cmbDitta->setCurrentIndex(1);
        w.txtReferente->setText(QStringLiteral("Ing. Bruno Sala"));
        w.txtDataConsegna->setText(QStringLiteral("300626"));
        w.txtPriorita->setText(QStringLiteral("2"));
        w.txtBudget->setText(QStringLiteral("12000"));
        {
            RowsHeld held(conn(), databaseName(), QStringLiteral("progetti"));
            click(w.imgConferma);
        }
        boxes.answers.enqueue(MsgAnswer::Yes);
        click(w.imgEsci);
        ASSERT_FALSE(w.isVisible());
        boxes.shown.clear();
    }
    // The number typed in "N° Korven" and the box left.
    void importa(frmProgetti& w, const QString& numero) {
        w.txtIdManualeProgetto->selectAll();
        typeText(w.txtIdManualeProgetto, numero);
        moveFocus(w.txtIdManualeProgetto, w.txtDescrizione);
    }
    static QString domanda(const QString& n) {
        return QStringLiteral("Il progetto ") + n +
               QStringLiteral(" è nel gestionale ma non nel database.\r\nPer completarlo, digitare ") + n +
               QStringLiteral(" in \"N° Korven\" di un nuovo progetto e salvare.\r\nLasciare comunque la "
                              "registrazione in sospeso?");
    }
    int righe(const QString& numeri) {
        return count(QStringLiteral("SELECT COUNT(*) FROM progetti WHERE idProgetto IN (") + numeri +
                     QStringLiteral(")"));
    }
    bool nelGestionale(const char* n) const {
        return sim.state().value("progetti").toObject().contains(QString::fromLatin1(n));
    }
};

// Project 2406 shown (kept, as is 2407), 2500 typed over its number in "N°
// Korven" and a command clicked at once, the project rows held: the command
// reads 2500 as leaving the box would (asking first about 2406) and does
// nothing else. No keeps 2406 shown; Yes shows the back office's proposal
// 2500, which the same command clicked again then saves.
TEST_F(ComandiLettiProgettiTest, ACommandReadsTheNumberTypedInNKorvenAndStops) {
    tieniNuovoProgetto(QStringLiteral("Primo portale"));
    tieniNuovoProgetto(QStringLiteral("Secondo portale"));
    const QStringList tenuti{QStringLiteral("2406"), QStringLiteral("2407")};
    ASSERT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Progetto), tenuti);
    const int progetti = count(QStringLiteral("SELECT COUNT(*) FROM progetti"));

    frmProgetti w;
    w.carica(QString());
    w.show();
    const struct {
        const char* nome;
        std::function<void()> comando;
    } comandi[] = {
        {"Conferma", [&] { click(w.imgConferma); }},
        {"Elimina", [&] { click(w.imgCancella); }},
    };
    for (const auto& c : comandi) {
        for (const MsgAnswer risposta : {MsgAnswer::No, MsgAnswer::Yes}) {
            SCOPED_TRACE(std::string(c.nome) + (risposta == MsgAnswer::Yes ? ", Sì" : ", No"));
            if (w.lblIdProgetto->text() != QLatin1String("2406")) {
                importa(w, QStringLiteral("2406"));
                ASSERT_EQ(w.lblIdProgetto->text(), QStringLiteral("2406"));
            }
            boxes.shown.clear();
            sim.clearJournal();
            w.txtIdManualeProgetto->selectAll();
            typeText(w.txtIdManualeProgetto, QStringLiteral("2500"));
            ASSERT_EQ(w.txtIdManualeProgetto->text(), QStringLiteral("2500"));
            boxes.answers.enqueue(risposta);
            {
                RowsHeld held(conn(), databaseName(), QStringLiteral("progetti"));
                c.comando();
            }
            QStringList detti{domanda(QStringLiteral("2406"))};
            if (risposta == MsgAnswer::Yes)
                detti << QStringLiteral("Dati proposti da KORVEN.");
            EXPECT_EQ(boxes.texts(), detti);
            // Nothing booked, stored or deleted.
            EXPECT_TRUE(
                runs().filter(QRegularExpression(QStringLiteral("^TRB371\\.int (VAR|ULT),"))).isEmpty())
                << runs().join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM progetti")), progetti);
            EXPECT_EQ(righe(QStringLiteral("2406, 2407, 2500")), 0);
            EXPECT_FALSE(nelGestionale("2500"));
            EXPECT_TRUE(nelGestionale("2406"));
            EXPECT_TRUE(nelGestionale("2407"));
            EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Progetto), tenuti);
            EXPECT_TRUE(w.isVisible());
            // What the window read.
            if (risposta == MsgAnswer::No) {
                EXPECT_EQ(w.txtIdManualeProgetto->text(), QStringLiteral("2406"));
                EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2406"));
                EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Primo portale"));
            } else {
                EXPECT_EQ(w.txtIdManualeProgetto->text(), QStringLiteral("2500"));
                EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2500"));
                EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Magazzino su cloud"));
            }
        }
    }

    // The proposal read: saved by the next click.
    boxes.shown.clear();
    sim.clearJournal();
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_TRUE(runs().contains(QStringLiteral("TRB371.int VAR,/usr/tmp/progetto2500.txt")));
    EXPECT_EQ(righe(QStringLiteral("2500")), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Progetto), tenuti);
}

// A number the back office does not know is not taken as read: each click
// reads it again, and nothing is saved. A box emptied and left holds no
// number to read: the command acts on what the window shows.
TEST_F(ComandiLettiProgettiTest, ANumberNotFoundIsReadAgainAndAnEmptiedBoxLetsTheCommandAct) {
    frmProgetti w;
    w.carica(QString());
    w.show();
    typeText(w.txtIdManualeProgetto, QStringLiteral("2999"));
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        sim.clearJournal();
        boxes.shown.clear();
        click(w.imgConferma);
        EXPECT_EQ(runs(), QStringList{QStringLiteral("TRB371.int KORVEN,2999")});
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ERRORE COBOL PROGETTO 2999 INESISTENTE")});
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_EQ(righe(QStringLiteral("2999")), 0);

    importa(w, QStringLiteral("2500"));
    ASSERT_EQ(w.lblIdProgetto->text(), QStringLiteral("2500"));
    w.txtIdManualeProgetto->clear();
    moveFocus(w.txtIdManualeProgetto, w.txtDescrizione);
    sim.clearJournal();
    boxes.shown.clear();
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_TRUE(runs().contains(QStringLiteral("TRB371.int VAR,/usr/tmp/progetto2500.txt")));
    EXPECT_EQ(righe(QStringLiteral("2500")), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

} // namespace
