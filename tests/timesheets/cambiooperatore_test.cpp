// The operator a time sheet's entry is stored under is part of the key its
// statements use. Another operator chosen over an entry shown leaves it as
// every leave does and forgets it: the number left in the box is a typed one,
// which a command reads first (under the new operator) and stops; the next
// click acts only on what was read. The other operators' entries stay as they
// were in both stores.
#include "common/registrazionisospese.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "lists/combos.h"
#include "lumo03fixture.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/frmmandatolumo03.h"
#include "timesheets/timesheetsupport.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kConferma = u"Confermi cancellazione del Mandato selezionato?"_s;
const GenereRegistrazione kConsulente = GenereRegistrazione::MandatoConsulente;

void scrivi(QLineEdit* box, const QString& testo, QWidget* poi) {
    typeOver(box, testo);
    leave(box, poi);
}

QString domandaLascia(const QString& mandato) {
    return u"Il mandato "_s + mandato +
           u" è nel gestionale ma non nel database.\r\nPer completarlo, digitare "_s + mandato +
           u" in \"N° Mandato\" del \"Rapporto consulente\" e salvare.\r\nLasciare comunque la registrazione "
           u"in sospeso?"_s;
}

} // namespace

class CambioOperatoreTest : public Lumo03Test {
  protected:
    void SetUp() override {
        Lumo03Test::SetUp();
        // The entries of February 2024 change in full.
        setBackoffice(u"dataFatturazione"_s, u"31/12/2023"_s);
        windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
        // The demo's consultant entries, booked in the back office as the
        // database holds them.
        for (const QString& n : {u"101"_s, u"102"_s, u"103"_s}) {
            const QJsonObject record{
                {u"operatore"_s, value(u"SELECT operatore FROM mandato_attivita WHERE mandato="_s + n)},
                {u"descrizione"_s, value(u"SELECT descrizione FROM mandato_attivita WHERE mandato="_s + n)}};
            sim.updateState([&](QJsonObject& s) {
                QJsonObject all = s.value(u"mandatiAttivita"_s).toObject();
                QJsonObject ges = all.value(u"GES"_s).toObject();
                ges.insert(n.rightJustified(6, u'0'), record);
                all.insert(u"GES"_s, ges);
                s.insert(u"mandatiAttivita"_s, all);
            });
        }
    }

    // A consultant's entry in both stores: the database's row, the back office's booking.
    QString consulente(const QString& n) const {
        return value(u"SELECT CONCAT_WS('|', operatore, idProgetto, IFNULL(idAttivita, '-'), oreContratto, "
                     u"descrizione) FROM mandato_attivita WHERE mandato="_s +
                     n) +
               u" # "_s +
               QString::fromUtf8(QJsonDocument(bookedRecord(u"GES"_s, n.rightJustified(6, u'0')))
                                     .toJson(QJsonDocument::Compact));
    }
    // A programmer's entry in both stores.
    QString programmatore(const QString& n) const {
        return value(u"SELECT CONCAT_WS('|', operatore, idLumo03, oreLavorate, descrizione) FROM "
                     u"mandato_lumo03 WHERE mandato="_s +
                     n) +
               u" # "_s + QString::fromUtf8(QJsonDocument(booked(n)).toJson(QJsonDocument::Compact));
    }
    // Every entry of both kinds, in both stores.
    QStringList archivi() const {
        QStringList tutti;
        for (const QString& n : {u"101"_s, u"102"_s, u"103"_s})
            tutti << consulente(n);
        for (const QString& n : {u"2001"_s, u"2002"_s, u"2003"_s, u"2004"_s})
            tutti << programmatore(n);
        return tutti;
    }
    QStringList comandiInviati() const {
        return runs().filter(QRegularExpression(u"TRBKNS\\.int (GES|DEL)|TRBPGM\\.int (ORE|ORED),"_s));
    }

    RecordingLauncher windows;
};

// Each sheet, its operator changed over a stored entry, each command: the
// entry is forgotten at once (the number stays in the box, unread), the click
// reads the number under the new operator and stops, nothing sent and no
// entry changed in either store. The next click acts on what was read: the
// consultant's entry (read by its number, with its own consultant) deleted or
// saved, the database refusing first and the retry finishing it; the
// programmer's entry is read by its number too, under its own programmer.
// The other operators' entries stay as they were in both stores.
TEST_F(CambioOperatoreTest, AnotherOperatorLeavesTheEntryAndACommandReadsTheNumberFirst) {
    struct Caso {
        const char* nome;
        std::function<void()> esegui;
        // The entries the second click may change.
        QStringList toccati;
        std::function<void()> dopo;
    };
    const auto sceltoConsulente = [&](frmMandatoAttivita& w, const QString& letto) {
        EXPECT_EQ(w.txtMandato->text(), letto);
        EXPECT_EQ(numberRead(w.txtMandato), QString());
        EXPECT_EQ(w.txtDescrizione->toPlainText(), QString());
        EXPECT_EQ(w.cmbProgetti->currentIndex(), -1);
        EXPECT_EQ(w.txtIdattivita->text(), QString());
    };
    // The consultant's 101 of GD shown, NC chosen, the command clicked once.
    const auto consulenteCambiato = [&](frmMandatoAttivita& w, CommandImage* comando) {
        scrivi(w.txtMandato, u"101"_s, w.txtDataMandato);
        ASSERT_EQ(w.txtDescrizione->toPlainText(), u"Primo incontro con il magazzino"_s);
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"NC"_s));
        sceltoConsulente(w, u"101"_s);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        const QStringList prima = archivi();
        sim.clearJournal();
        comando->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(comandiInviati().isEmpty()) << runs().join(u"\n"_s).toStdString();
        EXPECT_EQ(archivi(), prima);
        // What was read: GD's entry, with its consultant.
        EXPECT_EQ(w.txtMandato->text(), u"101"_s);
        EXPECT_EQ(numberRead(w.txtMandato), u"101"_s);
        EXPECT_EQ(w.cmbOperatori->currentIndex(), getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Primo incontro con il magazzino"_s);
    };
    // The programmer's 2001 of LB shown, AV chosen, the command clicked once.
    const auto programmatoreCambiato = [&](frmMandatoLumo03& w, CommandImage* comando) {
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        scrivi(w.txtMandato, u"2001"_s, w.txtDataMandato);
        ASSERT_EQ(w.txtDescrizione->toPlainText(), u"Query delle giacenze"_s);
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"AV"_s));
        EXPECT_EQ(w.txtMandato->text(), u"2001"_s);
        EXPECT_EQ(numberRead(w.txtMandato), QString());
        EXPECT_EQ(w.txtDescrizione->toPlainText(), QString());
        EXPECT_EQ(w.txtLumo03->text(), QString());
        const QStringList prima = archivi();
        sim.clearJournal();
        comando->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(comandiInviati().isEmpty()) << runs().join(u"\n"_s).toStdString();
        EXPECT_EQ(archivi(), prima);
        // What was read: LB's entry, with its programmer, as the consultant's
        // sheet reads a number under its own consultant.
        EXPECT_EQ(w.txtMandato->text(), u"2001"_s);
        EXPECT_EQ(numberRead(w.txtMandato), u"2001"_s);
        EXPECT_EQ(w.cmbProgrammatori->currentIndex(), getIndiceOperatore(gProgrammatori, u"LB"_s));
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Query delle giacenze"_s);
        EXPECT_EQ(w.txtLumo03->text(), u"10001"_s);
    };

    const std::vector<Caso> casi = {
        {"Rapporto consulente, Cancella Mandato",
         [&] {
             nelFoglioConsulente([&](frmMandatoAttivita& w) {
                 consulenteCambiato(w, w.imgCancellaMandato);
                 boxes.answers.enqueue(MsgAnswer::Yes);
                 {
                     TableHeld tenuta(conn(), databaseName(), u"mandato_attivita"_s);
                     w.imgCancellaMandato->click();
                 }
                 ASSERT_EQ(boxes.shown.size(), 2) << boxes.texts().join(u" | "_s).toStdString();
                 EXPECT_EQ(boxes.texts().first(), kConferma);
                 EXPECT_TRUE(boxes.texts().last().endsWith(timesheets::kCancellatoNelGestionale));
                 EXPECT_TRUE(bookedRecord(u"GES"_s, u"000101"_s).isEmpty());
                 EXPECT_EQ(value(u"SELECT operatore FROM mandato_attivita WHERE mandato=101"_s), u"GD"_s);
                 boxes.shown.clear();
                 boxes.answers.enqueue(MsgAnswer::Yes);
                 w.imgCancellaMandato->click();
                 EXPECT_EQ(boxes.texts(), QStringList{kConferma});
             });
         },
         {u"101"_s},
         [&] {
             EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=101"_s), 0);
             EXPECT_TRUE(bookedRecord(u"GES"_s, u"000101"_s).isEmpty());
         }},
        {"Rapporto consulente, Aggiorna Mandato",
         [&] {
             nelFoglioConsulente([&](frmMandatoAttivita& w) {
                 consulenteCambiato(w, w.imgAggiornaMandato);
                 w.txtDescrizione->setPlainText(u"Secondo incontro"_s);
                 {
                     RowsHeld tenute(conn(), databaseName(), u"mandato_attivita"_s);
                     w.imgAggiornaMandato->click();
                 }
                 EXPECT_EQ(registrazioniSospese().nome(kConsulente, u"101"_s),
                           u"La modifica del mandato 101"_s);
                 EXPECT_EQ(bookedRecord(u"GES"_s, u"000101"_s).value(u"operatore"_s).toString(), u"GD"_s);
                 EXPECT_EQ(value(u"SELECT descrizione FROM mandato_attivita WHERE mandato=101"_s),
                           u"Primo incontro con il magazzino"_s);
                 boxes.shown.clear();
                 w.imgAggiornaMandato->click();
                 EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
             });
         },
         {u"101"_s},
         [&] {
             EXPECT_TRUE(registrazioniSospese().vuoto());
             EXPECT_EQ(consulente(u"101"_s).section(u" # "_s, 0, 0), u"GD|2401|1|4.00|Secondo incontro"_s);
             const QJsonObject booked = bookedRecord(u"GES"_s, u"000101"_s);
             EXPECT_EQ(booked.value(u"operatore"_s).toString(), u"GD"_s);
             EXPECT_EQ(booked.value(u"descrizione"_s).toString(), u"Secondo incontro"_s);
         }},
        {"Rapporto programmatore, Cancella Mandato",
         [&] {
             nelFoglioProgrammatore(
                 [&](frmMandatoLumo03& w) { programmatoreCambiato(w, w.imgCancellaMandato); });
         },
         {},
         [] {}},
        {"Rapporto programmatore, Aggiorna Mandato",
         [&] {
             nelFoglioProgrammatore(
                 [&](frmMandatoLumo03& w) { programmatoreCambiato(w, w.imgAggiornaMandato); });
         },
         {},
         [] {}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        boxes.shown.clear();
        const QStringList prima = archivi();
        caso.esegui();
        caso.dopo();
        const QStringList dopo = archivi();
        ASSERT_EQ(dopo.size(), prima.size());
        for (int i = 0; i < prima.size(); ++i) {
            const QString numero =
                i < 3 ? QStringList{u"101"_s, u"102"_s, u"103"_s}.at(i) : QString::number(2001 + i - 3);
            if (!caso.toccati.contains(numero)) {
                EXPECT_EQ(dopo.at(i), prima.at(i)) << numero.toStdString();
            }
        }
        // Put back for the next case.
        if (caso.toccati.contains(u"101"_s)) {
            exec(u"DELETE FROM mandato_attivita WHERE mandato=101"_s);
            exec(
                u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, "
                u"causale, "
                u"oreContratto, oreExtraContratto, orePerse, flagDirittoChiamata, flagTrasferta, partenza, "
                u"mezzo, "
                u"kmIniziali, kmFinali, descrizione, note) VALUES ('GD', 0, 101, '2024-02-12', 2401, 1, 'F', "
                u"4.00, 0.00, 0.00, 'N', 'S', 'NORVADELI', 'Lancia Ypsilon - CD456EF', 10250.00, 10296.00, "
                u"'Primo incontro con il magazzino', 'Raccolti i moduli cartacei in uso.')"_s);
            sim.updateState([&](QJsonObject& s) {
                QJsonObject all = s.value(u"mandatiAttivita"_s).toObject();
                QJsonObject ges = all.value(u"GES"_s).toObject();
                ges.insert(u"000101"_s,
                           QJsonObject{{u"operatore"_s, u"GD"_s},
                                       {u"descrizione"_s, u"Primo incontro con il magazzino"_s}});
                all.insert(u"GES"_s, ges);
                s.insert(u"mandatiAttivita"_s, all);
            });
        }
    }
}

// Another consultant chosen over an entry kept as booked in the back office
// alone: asked first; No chooses its consultant again and the entry stays as
// booked; Yes forgets it (it stays kept), and a save reads its number first,
// showing it as booked under its own consultant. Nothing is sent meanwhile.
TEST_F(CambioOperatoreTest, AnotherConsultantOverAKeptEntryAsksFirst) {
    setCounter(u"mandatiNA"_s, 5000860);
    nelFoglioConsulente([&](frmMandatoAttivita& w) {
        w.imgNuovoMandato->click();
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        w.cmbProgetti->setCurrentIndex(getIndiceDaItemData(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        typeText(w.txtOreContratto, u"2"_s);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
        {
            RowsHeld tenute(conn(), databaseName(), u"mandato_attivita"_s);
            w.imgAggiornaMandato->click();
        }
        ASSERT_EQ(registrazioniSospese().chiavi(kConsulente), QStringList{u"5000861"_s})
            << boxes.texts().join(u" | "_s).toStdString();
        ASSERT_EQ(w.txtMandato->text(), u"5000861"_s);
        const QStringList prima = archivi();
        const QJsonObject prenotato = bookedRecord(u"NA"_s, u"000861"_s);
        ASSERT_FALSE(prenotato.isEmpty());
        sim.clearJournal();

        const int gd = getIndiceOperatore(gOperatoriAttivita, u"GD"_s);
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::No);
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"NC"_s));
        EXPECT_EQ(boxes.texts(), QStringList{domandaLascia(u"5000861"_s)});
        EXPECT_EQ(w.cmbOperatori->currentIndex(), gd);
        EXPECT_EQ(numberRead(w.txtMandato), u"5000861"_s);
        EXPECT_EQ(w.txtOreContratto->text(), u"2"_s);

        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"NC"_s));
        EXPECT_EQ(boxes.texts(), QStringList{domandaLascia(u"5000861"_s)});
        EXPECT_EQ(w.txtMandato->text(), u"5000861"_s);
        EXPECT_EQ(numberRead(w.txtMandato), QString());
        EXPECT_EQ(w.txtOreContratto->text(), QString());
        EXPECT_TRUE(registrazioniSospese().contiene(kConsulente, u"5000861"_s));

        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(numberRead(w.txtMandato), u"5000861"_s);
        EXPECT_EQ(w.cmbOperatori->currentIndex(), gd);
        EXPECT_EQ(w.txtOreContratto->text(), u"2"_s);
        EXPECT_TRUE(comandiInviati().isEmpty()) << runs().join(u"\n"_s).toStdString();
        EXPECT_EQ(archivi(), prima);
        EXPECT_EQ(bookedRecord(u"NA"_s, u"000861"_s), prenotato);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=5000861"_s), 0);

        // Saved, as booked under its own consultant.
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5000861"_s});
    });
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', operatore, oreContratto) FROM mandato_attivita WHERE "
                    u"mandato=5000861"_s),
              u"GD|2.00"_s);
    EXPECT_EQ(bookedRecord(u"NA"_s, u"000861"_s).value(u"operatore"_s).toString(), u"GD"_s);
}

// An order its box refuses ("LUMO03 Inesistente") leaves the box unread: each
// command reads it again, is refused again and stops, nothing booked on an
// order that does not exist and no entry changed in either store.
TEST_F(CambioOperatoreTest, AnOrderTheBoxRefusedIsReadAgainByEachCommand) {
    struct Caso {
        const char* nome;
        QString mandato; // "" a new entry
        CommandImage* frmMandatoAttivita::*comando;
    };
    const std::vector<Caso> casi = {
        {"a new entry, Aggiorna Mandato", QString(), &frmMandatoAttivita::imgAggiornaMandato},
        {"101, Aggiorna Mandato", u"101"_s, &frmMandatoAttivita::imgAggiornaMandato},
        {"101, Cancella Mandato", u"101"_s, &frmMandatoAttivita::imgCancellaMandato},
    };
    setCounter(u"mandatiNA"_s, 5000870);
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QStringList prima = archivi();
        const int righe = count(u"SELECT COUNT(*) FROM mandato_attivita"_s);
        nelFoglioConsulente([&](frmMandatoAttivita& w) {
            w.imgNuovoMandato->click();
            w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
            if (caso.mandato.isEmpty()) {
                w.cmbProgetti->setCurrentIndex(getIndiceDaItemData(w.cmbProgetti, 2401));
                w.imgCercaAttivitaProgetto->click();
                typeText(w.txtOreContratto, u"2"_s);
                leave(w.txtOreContratto, w.txtOreExtraContratto);
            } else {
                scrivi(w.txtMandato, caso.mandato, w.txtDataMandato);
            }
            w.txtDescrizione->setPlainText(u"Sull'ordine 99999"_s);
            boxes.shown.clear();
            scrivi(w.txtIdLumo03, u"99999"_s, w.txtDataMandato);
            EXPECT_EQ(boxes.texts(), QStringList{u"LUMO03 Inesistente"_s});
            EXPECT_EQ(numberRead(w.txtIdLumo03), QString());
            sim.clearJournal();
            for (int volta = 1; volta <= 2; ++volta) {
                SCOPED_TRACE(volta);
                boxes.shown.clear();
                (w.*caso.comando)->click();
                EXPECT_EQ(boxes.texts(), QStringList{u"LUMO03 Inesistente"_s});
                EXPECT_EQ(w.txtIdLumo03->text(), u"99999"_s);
                EXPECT_EQ(numberRead(w.txtIdLumo03), QString());
            }
            EXPECT_TRUE(runs().filter(u"TRBKNS.int"_s).isEmpty()) << runs().join(u"\n"_s).toStdString();
        });
        EXPECT_EQ(archivi(), prima);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita"_s), righe);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE idLumo03=99999"_s), 0);
        EXPECT_TRUE(registrazioniSospese().vuoto());
    }
}
