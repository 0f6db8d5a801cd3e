// A change of a stored request that the back office booked and the database
// refused is kept as booked, named as the change: every way of leaving the
// panel asks first, the main window names it at Esci, the request shown again
// shows what was booked (and what the panel does not change as the row holds
// it now), the totals count it as booked, and its next save updates the row,
// both stores agreeing. A request another program moved to another project
// meanwhile is finished by the route its message names.
#include "workspace/workspacetest.h"

#include "common/errorbox.h"
#include "common/registrazionisospese.h"
#include "db/totaliprogetto.h"
#include "support/dbfaults.h"
#include "workspace/lumoxlpanel.h"

namespace {

const QString kLascia = QStringLiteral("\r\nLasciare comunque la registrazione in sospeso?");
// Asked (and answered Yes) at every save of request 501.
const QString kSuContratto = QStringLiteral("Stai creando un LUMOXL a pagamento su un contratto. Continui? ");
const QString kModifica = QStringLiteral("La modifica della richiesta 501");
const QString kDomanda =
    kModifica +
    QStringLiteral(
        " è nel gestionale ma non nel database.\r\nPer completarla, aprire \"Attività\", digitare 501 "
        "in \"N° Richiesta\" della scheda \"Assistenza Tecnica\", premere Invio e salvare.") +
    kLascia;

class ModificheRichiesteTest : public WorkspaceTest {
  protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        semeRichieste();
    }

    // The number typed into the panel's box and the box left, as the user does.
    void digita(const QString& numero) {
        w.txtIdManualeLumoXL->setText(numero);
        w.lumoXL->executeCercaLumoXL();
    }
    // The panel's save while another connection holds the rows of lumoxl.
    QStringList salvaConRigheTenute() {
        RowsHeld tenute(conn(), databaseName(), QStringLiteral("lumoxl"), 1);
        w.lumoXL->imgAggiornaLumoXL->click();
        return takeMessages();
    }
    QString riga(int numero, const QString& colonne) {
        return value(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM lumoxl WHERE idLumoXL=%2")
                         .arg(colonne)
                         .arg(numero));
    }
    // What the back office holds of the request, by the labels of its file.
    QString nelGestionale(int numero, const QStringList& campi) const {
        const QJsonObject r =
            sim.state().value("lumoxl").toObject().value(QString::number(numero)).toObject();
        QStringList valori;
        for (const QString& campo : campi)
            valori << r.value(campo).toString();
        return valori.join(QLatin1Char('|'));
    }
    int registrate() { return runs().filter(QStringLiteral("TRB301.int VAR")).size(); }
    // The main window's Esci, answered No: the records it names.
    QStringList nominatiAllUscita() {
        boxes.answers.enqueue(MsgAnswer::No);
        EXPECT_FALSE(esciConRegistrazioniSospese());
        const QStringList detto = takeMessages();
        if (detto.size() != 1)
            return detto;
        const QStringList r = detto.first().split(QStringLiteral("\r\n"));
        return r.mid(1, r.size() - 3);
    }
    // The rows of the other requests and what the back office holds of them.
    QString altre() {
        const QStringList campi{QStringLiteral("i-progetto"), QStringLiteral("i-id-chiamata"),
                                QStringLiteral("i-stato")};
        return value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', idProgetto, idLumoXL, "
                                    "riferimentoChiamataCliente, tipoTariffa, stato, ore) ORDER BY idLumoXL) "
                                    "FROM lumoxl WHERE idLumoXL<>501")) +
               QLatin1Char('/') + nelGestionale(502, campi) + QLatin1Char('/') + nelGestionale(503, campi);
    }
};

// The demo case: request 501, "Riferimento del Cliente" TK-0412 changed to
// TK-0412-bis while the rows of lumoxl are held. Meanwhile the technicians'
// sheets set its hours and state: shown again, the request shows the change
// as booked and those as stored, and its save writes both.
TEST_F(ModificheRichiesteTest, AChangeOfAStoredRequestIsKeptAskedAboutShownAsBookedAndFinishedAsAnUpdate) {
    const QString colonne = QStringLiteral("idProgetto, riferimentoChiamataCliente, descrizione, stato, "
                                           "IFNULL(ore, '-')");
    const QStringList gestionale{QStringLiteral("i-progetto"), QStringLiteral("i-id-chiamata"),
                                 QStringLiteral("i-stato")};
    const QString altrePrima = altre();
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        LumoXLPanel& p = *w.lumoXL;
        digita(QStringLiteral("501"));
        ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        takeMessages();
        p.txtRifChiamataCliente->setText(QStringLiteral("TK-0412-bis"));
        sim.clearJournal();
        EXPECT_EQ(
            salvaConRigheTenute(),
            (QStringList{kSuContratto,
                         kMessaggioAttesaBlocco +
                             QStringLiteral("\r\nLa richiesta 501 è già stata inviata al gestionale: il "
                                            "database non è stato modificato. Per completarla, ripetere "
                                            "il salvataggio.")}));
        EXPECT_EQ(registrate(), 1);
        EXPECT_EQ(riga(501, colonne),
                  QStringLiteral("2403|TK-0412|Il server non si avvia dopo il blackout|A|1.00"));
        EXPECT_EQ(nelGestionale(501, gestionale), QStringLiteral("2403|TK-0412-bis|A"));
        EXPECT_EQ(registrazioniSospese().nomi(), QStringList{kModifica});
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));

        // Every way of leaving asks; No keeps the panel as it was.
        const std::vector<std::pair<const char*, std::function<void()>>> vie{
            {"another project", [&] { scegliProgetto(2401); }},
            {"Nuova Richiesta", [&] { p.imgNuovoLumoXL->click(); }},
            {"another request", [&] { digita(QStringLiteral("502")); }},
            {"Esci", [&] { w.imgEsci->click(); }},
        };
        for (const auto& [via, lascia] : vie) {
            SCOPED_TRACE(via);
            boxes.answers.enqueue(MsgAnswer::No);
            lascia();
            EXPECT_EQ(takeMessages(), QStringList{kDomanda});
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2403"));
            EXPECT_EQ(p.txtIdManualeLumoXL->text(), QStringLiteral("501"));
            EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
            EXPECT_EQ(p.txtRifChiamataCliente->text(), QStringLiteral("TK-0412-bis"));
        }
        EXPECT_EQ(nominatiAllUscita(), QStringList{kModifica});
        // The totals count it as booked; nothing of it changed a figure.
        EXPECT_EQ(calcolaTotaliLumoXLProgetto(QStringLiteral("2403")).oreExtra,
                  Decimal::parse(QStringLiteral("3.50")).value());

        // Yes: another project, the panel empty.
        boxes.answers.enqueue(MsgAnswer::Yes);
        scegliProgetto(2401);
        EXPECT_EQ(takeMessages(), QStringList{kDomanda});
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2401"));
        EXPECT_TRUE(p.txtIdManualeLumoXL->text().isEmpty());
        EXPECT_TRUE(p.txtRifChiamataCliente->text().isEmpty());

        // The technicians' sheets change what the panel does not.
        exec(QStringLiteral("UPDATE lumoxl SET ore=2.50, stato='L' WHERE idLumoXL=501"));
        // Shown again by its number: in its project, as booked.
        digita(QStringLiteral("501"));
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2403"));
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        EXPECT_EQ(p.txtRifChiamataCliente->text(), QStringLiteral("TK-0412-bis"));
        EXPECT_EQ(p.txtDescrizioneLumoXL->toPlainText(),
                  QStringLiteral("Il server non si avvia dopo il blackout"));
        EXPECT_EQ(p.cmbTipoTariffa->currentText(), QStringLiteral("S =Tariffa standard"));
        EXPECT_EQ(p.cmbStatoLumoXl->currentText(), QStringLiteral("L Lavoro"));
        EXPECT_EQ(p.txtOre->text(), QStringLiteral("2.5"));

        // The save finishes it: one more booking, the row updated.
        sim.clearJournal();
        p.imgAggiornaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{kSuContratto});
        EXPECT_EQ(registrate(), 1);
        EXPECT_TRUE(p.txtIdManualeLumoXL->text().isEmpty());
        EXPECT_TRUE(registrazioniSospese().vuoto());
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(riga(501, colonne),
              QStringLiteral("2403|TK-0412-bis|Il server non si avvia dopo il blackout|L|2.50"));
    EXPECT_EQ(nelGestionale(501, gestionale), QStringLiteral("2403|TK-0412-bis|L"));
    EXPECT_EQ(altre(), altrePrima);
}

// Request 501's billing changed from S (extra hours) to G (borne by the
// project) while the rows are held: until the save finishes it, the
// project's totals count its hour of intervention as booked, in both the
// hours borne and the effective hours, and its database row no more.
TEST_F(ModificheRichiesteTest, TheTotalsCountAKeptChangeOfARequestAsBooked) {
    const auto ore = [](const char* testo) { return Decimal::parse(QString::fromLatin1(testo)).value(); };
    const auto totali = [&](const char* carico, const char* extra, const char* effettive) {
        const TotaliProgetto t = calcolaTotaliLumoXLProgetto(QStringLiteral("2403"));
        EXPECT_EQ(t.oreCarico, ore(carico));
        EXPECT_EQ(t.oreExtra, ore(extra));
        ValoriEOreProgetto v;
        getValoriConfermaProgetto(QStringLiteral("2403"), v);
        EXPECT_EQ(v.oreEffettiveATC, ore(effettive));
    };
    totali("0", "3.50", "0");
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        LumoXLPanel& p = *w.lumoXL;
        digita(QStringLiteral("501"));
        ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        takeMessages();
        ASSERT_GE(selectByText(p.cmbTipoTariffa, QStringLiteral("G =Garanzia")), 0);
        ASSERT_EQ(salvaConRigheTenute().size(), 2);
        ASSERT_EQ(registrazioniSospese().nomi(), QStringList{kModifica});
        EXPECT_EQ(riga(501, QStringLiteral("tipoTariffa")), QStringLiteral("S"));
        {
            SCOPED_TRACE("kept");
            totali("1.00", "2.50", "1.00");
        }
        p.imgAggiornaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{kSuContratto});
        EXPECT_TRUE(registrazioniSospese().vuoto());
    });
    EXPECT_EQ(riga(501, QStringLiteral("tipoTariffa")), QStringLiteral("G"));
    EXPECT_EQ(nelGestionale(501, {QStringLiteral("i-tariffa")}), QStringLiteral("G"));
    SCOPED_TRACE("saved");
    totali("1.00", "2.50", "1.00");
}

// Request 501 shown in project 2403 and changed, its row moved to project
// 2401 by another program: the save books the change, finds no row under
// 2403 and says where the database holds it, with the route that finishes
// it. Repeated from the panel it says the same; the route as written (its
// number typed, Invio, the save) shows the request in its project and saves
// it there, both stores agreeing, nothing kept.
TEST_F(ModificheRichiesteTest, ARequestMovedElsewhereIsFinishedByTheRouteItsMessageNames) {
    const QString detto =
        QString::number(-11) +
        QStringLiteral(" - La richiesta 501 è nel database sotto il progetto 2401.\r\nLa "
                       "richiesta 501 è già stata inviata al gestionale: il database non è "
                       "stato modificato. Per completarla, digitare 501 in \"N° Richiesta\", "
                       "premere Invio e salvare.");
    const QString colonne = QStringLiteral("idProgetto, riferimentoChiamataCliente");
    const QStringList gestionale{QStringLiteral("i-progetto"), QStringLiteral("i-id-chiamata")};
    const QString altrePrima = altre();
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        LumoXLPanel& p = *w.lumoXL;
        digita(QStringLiteral("501"));
        ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        takeMessages();
        p.txtRifChiamataCliente->setText(QStringLiteral("TK-0412-bis"));
        exec(QStringLiteral("UPDATE lumoxl SET idProgetto=2401 WHERE idLumoXL=501"));
        sim.clearJournal();
        for (int volta = 1; volta <= 2; ++volta) {
            SCOPED_TRACE(volta);
            p.imgAggiornaLumoXL->click();
            EXPECT_EQ(takeMessages(), (QStringList{kSuContratto, detto}));
            EXPECT_EQ(registrate(), volta);
            EXPECT_EQ(riga(501, colonne), QStringLiteral("2401|TK-0412"));
            EXPECT_EQ(nelGestionale(501, gestionale), QStringLiteral("2403|TK-0412-bis"));
            EXPECT_EQ(registrazioniSospese().nomi(), QStringList{kModifica});
            EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        }

        // As written: 501 typed in the box, Invio, the save.
        digita(QStringLiteral("501"));
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2401"));
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        // Booked under another project, the change is the stored request's.
        EXPECT_EQ(p.txtRifChiamataCliente->text(), QStringLiteral("TK-0412"));
        p.imgAggiornaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{kSuContratto});
        EXPECT_EQ(registrate(), 3);
        EXPECT_TRUE(p.txtIdManualeLumoXL->text().isEmpty());
        EXPECT_TRUE(registrazioniSospese().vuoto());
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(riga(501, colonne), QStringLiteral("2401|TK-0412"));
    EXPECT_EQ(nelGestionale(501, gestionale), QStringLiteral("2401|TK-0412"));
    EXPECT_EQ(altre(), altrePrima);
}

} // namespace
