// The programmer time sheet's commands act only on what the sheet has read:
// a number typed over the one shown ("Archivio Mandato", "N° Ordine") and not
// yet read is read by the command, which stops there; the next click acts on
// what was read, also with the database refusing.
#include "comandiletti.h"
#include "common/registrazionisospese.h"
#include "forms/windowentries.h"
#include "lists/combos.h"
#include "lumo03fixture.h"
#include "orders/documentiordine.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "timesheets/frmmandatolumo03.h"
#include "timesheets/timesheetsupport.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kConferma = u"Confermi cancellazione del Mandato selezionato?"_s;

} // namespace

// Fixture for the programmer sheet on top of the shared case runner: the overrides say how a
// number is shown, how the sheet is opened, how both stores are dumped and compared, and which
// runs count as bookings sent.
class ComandiLetti03Test : public ComandiLettiTest<frmMandatoLumo03, Lumo03Test> {
  protected:
    // Leaving the box is what makes the sheet read the text; typeOver alone leaves it typed but
    // unread.
    static void scrivi(QLineEdit* box, const QString& testo, QWidget* poi) {
        typeOver(box, testo);
        leave(box, poi);
    }
    void mostra(frmMandatoLumo03& w, const QString& numero) override {
        scrivi(w.txtMandato, numero, w.txtDataMandato);
    }
    // LB's sheet.
    void nelFoglio(const std::function<void(frmMandatoLumo03&)>& lavoro) override {
        // Every case works as LB, chosen before the work runs, so entries read there are LB's.
        nelFoglioProgrammatore([&](frmMandatoLumo03& w) {
            w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
            lavoro(w);
        });
    }
    // The rows stay held for the whole click, so the save's database write is refused while the
    // back office books it; the tests then expect the entry among the kept registrations.
    static void salvaConRigheTenute(frmMandatoLumo03& w) {
        RowsHeld bloccata(conn(), databaseName(), u"mandato_lumo03"_s);
        w.imgAggiornaMandato->click();
    }
    // Yes answers the delete confirmation; with the whole table held, the back office drops the
    // booking but the database row stays, and the message joins the wait notice with
    // kCancellatoNelGestionale.
    void cancellaConTabellaTenuta(frmMandatoLumo03& w) {
        boxes.answers.enqueue(MsgAnswer::Yes);
        TableHeld tenuta(conn(), databaseName(), u"mandato_lumo03"_s);
        w.imgCancellaMandato->click();
    }
    // Only rows of year 0 are read; the row and the compact booking JSON are joined with " # ", so
    // a change in either store changes the string.
    QString archivi(const QString& mandato) const override {
        return value(u"SELECT CONCAT_WS('|', operatore, data, idLumo03, oreLavorate, descrizione) "
                     u"FROM mandato_lumo03 WHERE anno=0 AND mandato="_s +
                     mandato) +
               u" # "_s + QString::fromUtf8(QJsonDocument(booked(mandato)).toJson(QJsonDocument::Compact));
    }
    // With no database row the booking must be empty too; otherwise description, order (odl) and
    // hours must match, hours compared as numbers, e.g. booked "02,00" becomes 2.00 against
    // "2.00".
    void concordano(const QString& mandato) const override {
        SCOPED_TRACE(mandato.toStdString());
        if (rows(mandato) == 0) {
            EXPECT_TRUE(booked(mandato).isEmpty());
            return;
        }
        EXPECT_EQ(column(u"descrizione"_s, mandato), booked(mandato).value(u"descrizione"_s).toString());
        EXPECT_EQ(column(u"idLumo03"_s, mandato), booked(mandato).value(u"odl"_s).toString());
        EXPECT_EQ(column(u"oreLavorate"_s, mandato).toDouble(),
                  booked(mandato).value(u"ore"_s).toString().replace(u',', u'.').toDouble());
    }
    // Only ORE and ORED runs of TRBPGM.int count as commands sent; other runs are ignored.
    QStringList comandiInviati() const override {
        return runs().filter(QRegularExpression(u"TRBPGM\\.int (ORE|ORED),"_s));
    }
};

// Each command with a number typed over the one shown in each box: the click
// reads it (as leaving the box does: its read, its checks, its question) and
// does nothing else; neither entry changes in either store and the sheet
// shows what it read. Clicked again, the command acts on what was read, the
// database refusing its write first: the other entry stays as it was, and
// the retry leaves both stores agreeing. Two entries are kept throughout.
TEST_F(ComandiLetti03Test, ACommandReadsANumberTypedOverTheOneShownAndStopsThere) {
    // Two new entries kept, 2005 and 2006.
    {
        // Setup: two new entries on order 10001 saved with rows held, so each is booked but not
        // written and stays kept.
        frmMandatoLumo03 w;
        bool ran = false;
        whenModal([&](QWidget*) {
            w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
            // The hours go in order: 2 for the first entry (2005) and 1 for the second (2006), as
            // later checks expect.
            for (const char* ore : {"2", "1"}) {
                // A new entry asks a question only once the sheet already shows a number, so Yes
                // is queued from the second round on.
                if (!w.txtMandato->text().isEmpty())
                    boxes.answers.enqueue(MsgAnswer::Yes);
                w.imgNuovoMandato->click();
                scrivi(w.txtLumo03, u"10001"_s, w.txtOreLavorate);
                scrivi(w.txtOreLavorate, QString::fromLatin1(ore), w.txtDescrizione);
                salvaConRigheTenute(w);
            }
            // Leaving with kept entries asks a question; Yes lets the sheet close and the modal
            // return.
            boxes.answers.enqueue(MsgAnswer::Yes);
            w.imgEsci->click();
            ran = true;
        });
        w.execute();
        // Fails if the modal callback never ran, which would leave every check above unchecked.
        ASSERT_TRUE(ran);
    }
    ASSERT_EQ(registrazioniSospese().nomi(), (QStringList{u"Il mandato 2005"_s, u"Il mandato 2006"_s}));

    // The question a read raises when 2006, kept and not in the database, is shown and another
    // number is typed over it.
    const QString daCompletare2006 =
        u"Il mandato 2006 è nel gestionale ma non nel database.\r\nPer completarlo, digitare 2006 in "
        u"\"Archivio Mandato\" del \"Rapporto programmatore\" e salvare.\r\nLasciare comunque la "
        u"registrazione in sospeso?"_s;
    // Each case gives its name, the entry shown, the box and the number typed over it, the command
    // clicked, the questions the read must raise, the sheet after the read, the next click and the
    // final check.
    const std::vector<Caso> casi = {
        {"Aggiorna Mandato, un numero sopra un mandato tenuto",
         u"2006"_s,
         &frmMandatoLumo03::txtMandato,
         u"2001"_s,
         &frmMandatoLumo03::imgAggiornaMandato,
         {daCompletare2006},
         [](frmMandatoLumo03& w) {
             // No: the kept entry stays, as booked.
             EXPECT_EQ(w.txtMandato->text(), u"2006"_s);
             // The kept entry's 1 hour is still shown, so the read did not replace it with 2001.
             EXPECT_EQ(w.txtOreLavorate->text(), u"1"_s);
         },
         [this](frmMandatoLumo03& w) {
             salvaConRigheTenute(w);
             EXPECT_EQ(registrazioniSospese().nomi(),
                       (QStringList{u"Il mandato 2005"_s, u"Il mandato 2006"_s}));
             boxes.shown.clear();
             w.imgAggiornaMandato->click();
             EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2006"_s});
         },
         [this] { EXPECT_EQ(column(u"oreLavorate"_s, u"2006"_s), u"1.00"_s); }},
        {"Aggiorna Mandato, Archivio Mandato",
         u"2001"_s,
         &frmMandatoLumo03::txtMandato,
         u"2002"_s,
         &frmMandatoLumo03::imgAggiornaMandato,
         {},
         [](frmMandatoLumo03& w) {
             EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Layout della stampa"_s);
             EXPECT_EQ(w.txtOreLavorate->text(), u"03.25"_s);
         },
         [this](frmMandatoLumo03& w) {
             salvaConRigheTenute(w);
             EXPECT_TRUE(registrazioniSospese().nomi().contains(u"La modifica del mandato 2002"_s));
             EXPECT_EQ(booked(u"2002"_s).value(u"descrizione"_s).toString(), u"Layout della stampa"_s);
             boxes.shown.clear();
             w.imgAggiornaMandato->click();
             EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
         },
         [this] { EXPECT_EQ(column(u"descrizione"_s, u"2002"_s), u"Layout della stampa"_s); }},
        {"Cancella Mandato, Archivio Mandato",
         u"2001"_s,
         &frmMandatoLumo03::txtMandato,
         u"2002"_s,
         &frmMandatoLumo03::imgCancellaMandato,
         {},
         [](frmMandatoLumo03& w) { EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Layout della stampa"_s); },
         [this](frmMandatoLumo03& w) {
             cancellaConTabellaTenuta(w);
             // The confirmation comes first, then one message joining the lock wait text and the
             // back-office deletion notice.
             EXPECT_EQ(boxes.texts(), (QStringList{kConferma, kMessaggioAttesaBlocco + u"\r\n"_s +
                                                                  timesheets::kCancellatoNelGestionale}));
             EXPECT_TRUE(booked(u"2002"_s).isEmpty());
             // The sheet keeps showing 2002, so the next click deletes the same entry and asks
             // only for confirmation.
             EXPECT_EQ(w.txtMandato->text(), u"2002"_s);
             boxes.shown.clear();
             boxes.answers.enqueue(MsgAnswer::Yes);
             w.imgCancellaMandato->click();
             EXPECT_EQ(boxes.texts(), QStringList{kConferma});
         },
         [this] { EXPECT_EQ(rows(u"2002"_s), 0); }},
        {"Aggiorna Mandato, N° Ordine che il campo rifiuta",
         u"2001"_s,
         &frmMandatoLumo03::txtLumo03,
         u"10002"_s,
         &frmMandatoLumo03::imgAggiornaMandato,
         {u"L'ordine selezionato non risulta Dematerializato.\r\nOccorre confermare l'ordine dalla maschera "
          u"\r\nAttivita/Ordine di lavoro."_s},
         [](frmMandatoLumo03& w) { EXPECT_FALSE(w.isVisible()); },
         {},
         [this] { EXPECT_EQ(column(u"idLumo03"_s, u"2001"_s), u"10001"_s); }},
        {"Aggiorna Mandato, N° Ordine",
         u"2001"_s,
         &frmMandatoLumo03::txtLumo03,
         u"10002"_s,
         &frmMandatoLumo03::imgAggiornaMandato,
         {},
         [](frmMandatoLumo03& w) {
             EXPECT_EQ(w.txtDescrizioneOrdine->toPlainText(),
                       u"Import degli articoli dal vecchio archivio"_s);
         },
         [this](frmMandatoLumo03& w) {
             salvaConRigheTenute(w);
             // The back office already holds the new order while the database row still has 10001.
             EXPECT_EQ(booked(u"2001"_s).value(u"odl"_s).toString(), u"10002"_s);
             EXPECT_EQ(column(u"idLumo03"_s, u"2001"_s), u"10001"_s);
             boxes.shown.clear();
             w.imgAggiornaMandato->click();
             EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
         },
         [this] { EXPECT_EQ(column(u"idLumo03"_s, u"2001"_s), u"10002"_s); }},
        {"Cancella Mandato, N° Ordine",
         u"2001"_s,
         &frmMandatoLumo03::txtLumo03,
         u"10001"_s,
         &frmMandatoLumo03::imgCancellaMandato,
         {},
         [](frmMandatoLumo03& w) {
             EXPECT_EQ(w.txtDescrizioneOrdine->toPlainText(), u"Stampa delle giacenze per ubicazione"_s);
         },
         [this](frmMandatoLumo03& w) {
             cancellaConTabellaTenuta(w);
             EXPECT_EQ(boxes.texts(), (QStringList{kConferma, kMessaggioAttesaBlocco + u"\r\n"_s +
                                                                  timesheets::kCancellatoNelGestionale}));
             boxes.shown.clear();
             boxes.answers.enqueue(MsgAnswer::Yes);
             w.imgCancellaMandato->click();
             EXPECT_EQ(boxes.texts(), QStringList{kConferma});
         },
         [this] { EXPECT_EQ(rows(u"2001"_s), 0); }},
    };
    // Every entry is compared before and after; 2005 is left out of the list that must agree,
    // since it stays booked with no database row.
    provaCasi(casi, {u"2001"_s, u"2002"_s, u"2005"_s, u"2006"_s}, {u"2001"_s, u"2002"_s, u"2006"_s},
              [this](const Caso& caso) {
                  // The order typed after the refusal has its document folder.
                  if (caso.box == &frmMandatoLumo03::txtLumo03 &&
                      caso.comando == &frmMandatoLumo03::imgAggiornaMandato && caso.agisci) {
                      // The folder is made only before the N° Ordine update case that has a next
                      // click, so the refusing case, with no next click, runs while it is still
                      // missing.
                      ASSERT_TRUE(QDir().mkpath(docPath(u"doc/2024/10002"_s)));
                  }
              });
    // 2005 stays kept, as it was booked.
    EXPECT_EQ(registrazioniSospese().nomi(), QStringList{u"Il mandato 2005"_s});
    EXPECT_EQ(rows(u"2005"_s), 0);
    // The 2 hours typed for 2005 as the back office books them.
    EXPECT_EQ(booked(u"2005"_s).value(u"ore"_s).toString(), u"02,00"_s);
}

// The order's shared annotations are written for the order the sheet
// accepted: an order typed over it is read by the command, which opens
// nothing; the next click opens the annotations of the order read.
TEST_F(ComandiLetti03Test, TheAnnotationsOpenForTheOrderReadNotForOneTyped) {
    // The annotations file lies in the order's document folder, which must exist before the
    // annotations can be opened.
    ASSERT_TRUE(QDir().mkpath(docPath(u"doc/2024/10002"_s)));
    RecordingLauncher windows;
    frmMandatoLumo03 w;
    bool ran = false;
    whenModal([&](QWidget*) {
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        mostra(w, u"2001"_s);
        ASSERT_EQ(w.txtLumo03->text(), u"10001"_s);
        boxes.shown.clear();
        // Typed but not left: the order box still holds an unread number when the command is
        // clicked.
        typeOver(w.txtLumo03, u"10002"_s);
        // This first click only reads 10002: no window opens, no message is shown, and the order's
        // description is loaded.
        w.imgEspandiNotaMandato->click();
        EXPECT_TRUE(windows.opened.isEmpty());
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(w.txtDescrizioneOrdine->toPlainText(), u"Import degli articoli dal vecchio archivio"_s);
        // Now 10002 is the order read, so its annotations open with their path built from its
        // folder and number.
        w.imgEspandiNotaMandato->click();
        ASSERT_EQ(windows.entries(), QStringList{kEntryAnnotazioneCondivisa});
        EXPECT_EQ(windows.opened.first().arguments,
                  QVariantList{fileAnnotazioni(docPath(u"doc/2024/10002"_s), u"10002"_s)});
        // Nothing is kept, so closing asks nothing and needs no queued answer.
        w.imgEsci->click();
        ran = true;
    });
    w.execute();
    ASSERT_TRUE(ran);
    // Reading an order and opening its annotations writes nothing: entry 2001 is still on 10001.
    EXPECT_EQ(column(u"idLumo03"_s, u"2001"_s), u"10001"_s);
}
