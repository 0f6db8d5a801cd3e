// The consultant time sheet's commands act only on what the sheet has read:
// a number typed over the one shown ("N° Mandato", the order's number) and
// not yet read is read by the command, which stops there; the next click
// acts on what was read, also with the database refusing.
#include "comandiletti.h"
#include "common/registrazionisospese.h"
#include "forms/windowentries.h"
#include "lists/combos.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/timesheetsupport.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

const GenereRegistrazione kMandato = GenereRegistrazione::MandatoConsulente;
const QString kConferma = u"Confermi cancellazione del Mandato selezionato?"_s;

QString domandaLascia(const QString& mandato) {
    return u"Il mandato "_s + mandato +
           u" è nel gestionale ma non nel database.\r\nPer completarlo, digitare "_s + mandato +
           u" in \"N° Mandato\" del \"Rapporto consulente\" e salvare.\r\nLasciare comunque la registrazione "
           u"in sospeso?"_s;
}

} // namespace

class ComandiLettiAttivitaTest : public ComandiLettiTest<frmMandatoAttivita> {
  protected:
    void SetUp() override {
        ComandiLettiTest::SetUp();
        // The entries of February 2024 change in full.
        setBackoffice(u"dataFatturazione"_s, u"31/12/2023"_s);
        windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
    }
    // The stored entries the back office holds too, as the database has them.
    void nelGestionaleComeNelDatabase(const QStringList& numeri) {
        for (const QString& n : numeri) {
            const QString descrizione =
                value(u"SELECT descrizione FROM mandato_attivita WHERE mandato="_s + n);
            const QString ore = value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato="_s + n);
            sim.updateState([&](QJsonObject& s) {
                QJsonObject all = s.value(u"mandatiAttivita"_s).toObject();
                QJsonObject ges = all.value(u"GES"_s).toObject();
                ges.insert(n.rightJustified(6, u'0'),
                           QJsonObject{{u"descrizione"_s, descrizione},
                                       {u"oreContratto"_s,
                                        QString(ore).replace(u'.', u',').rightJustified(5, u'0')}});
                all.insert(u"GES"_s, ges);
                s.insert(u"mandatiAttivita"_s, all);
            });
        }
    }
    QJsonObject nelGestionale(const QString& n) const {
        return bookedRecord(n.size() > 6 ? u"NA"_s : u"GES"_s, n.right(6).rightJustified(6, u'0'));
    }
    void mostra(frmMandatoAttivita& w, const QString& numero) override {
        typeOver(w.txtMandato, numero);
        leave(w.txtMandato, w.txtDataMandato);
    }
    QString archivi(const QString& n) const override {
        return value(u"SELECT CONCAT_WS('|', operatore, data, idProgetto, IFNULL(idAttivita, '-'), "
                     u"IFNULL(idLumo03, '-'), oreContratto, orePerse, descrizione) FROM mandato_attivita "
                     u"WHERE mandato="_s +
                     n) +
               u" # "_s + QString::fromUtf8(QJsonDocument(nelGestionale(n)).toJson(QJsonDocument::Compact));
    }
    int nelDatabase(const QString& n) const {
        return count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + n);
    }
    void concordano(const QString& n) const override {
        SCOPED_TRACE(n.toStdString());
        if (nelDatabase(n) == 0) {
            EXPECT_TRUE(nelGestionale(n).isEmpty());
            return;
        }
        EXPECT_EQ(value(u"SELECT descrizione FROM mandato_attivita WHERE mandato="_s + n),
                  nelGestionale(n).value(u"descrizione"_s).toString());
        EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato="_s + n).toDouble(),
                  nelGestionale(n).value(u"oreContratto"_s).toString().replace(u',', u'.').toDouble());
    }
    // A new entry of Giulia D'Angelo on activity 2401/1 saved while the
    // table's rows are held (the sheet cleared first): kept under the back
    // office's number, which the sheet shows.
    QString tieniNuovo(frmMandatoAttivita& w, const QString& ore) {
        if (registrazioniSospese().contiene(kMandato, w.txtMandato->text()))
            boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgNuovoMandato->click();
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        w.cmbProgetti->setCurrentIndex(getIndiceDaItemData(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        typeText(w.txtOreContratto, ore);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
        salvaTenuto(w);
        return w.txtMandato->text();
    }
    void salvaTenuto(frmMandatoAttivita& w) {
        boxes.shown.clear();
        RowsHeld tenute(conn(), databaseName(), u"mandato_attivita"_s);
        w.imgAggiornaMandato->click();
    }
    void cancellaConTabellaTenuta(frmMandatoAttivita& w) {
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes);
        TableHeld tenuta(conn(), databaseName(), u"mandato_attivita"_s);
        w.imgCancellaMandato->click();
    }
    void nelFoglio(const std::function<void(frmMandatoAttivita&)>& lavoro) override {
        nelFoglioConsulente(lavoro);
    }
    QStringList comandiInviati() const override {
        return runs().filter(QRegularExpression(u"TRBKNS\\.int (GES|DEL)"_s));
    }

    RecordingLauncher windows;
};

// Each command with a number typed over the one shown in each box: the click
// reads it (as leaving the box does: its read, its checks, its question) and
// does nothing else; no entry changes in either store and the sheet shows
// what it read. Clicked again, the command acts on what was read, the
// database refusing its write first: the other entries stay as they were, and
// the retry leaves both stores agreeing. Two entries are kept throughout.
TEST_F(ComandiLettiAttivitaTest, ACommandReadsANumberTypedOverTheOneShownAndStopsThere) {
    setCounter(u"mandatiNA"_s, 5000840);
    nelGestionaleComeNelDatabase({u"101"_s, u"102"_s, u"103"_s});
    nelFoglio([&](frmMandatoAttivita& w) {
        EXPECT_EQ(tieniNuovo(w, u"1"_s), u"5000841"_s);
        EXPECT_EQ(tieniNuovo(w, u"2"_s), u"5000842"_s);
    });
    ASSERT_EQ(registrazioniSospese().chiavi(kMandato), (QStringList{u"5000841"_s, u"5000842"_s}));

    const std::vector<Caso> casi = {
        {"Aggiorna Mandato, un numero sopra un mandato tenuto",
         u"5000842"_s,
         &frmMandatoAttivita::txtMandato,
         u"101"_s,
         &frmMandatoAttivita::imgAggiornaMandato,
         {domandaLascia(u"5000842"_s)},
         [](frmMandatoAttivita& w) {
             // No: the kept entry stays, as booked.
             EXPECT_EQ(w.txtMandato->text(), u"5000842"_s);
             EXPECT_EQ(w.txtOreContratto->text(), u"2"_s);
         },
         [this](frmMandatoAttivita& w) {
             salvaTenuto(w);
             EXPECT_EQ(registrazioniSospese().chiavi(kMandato), (QStringList{u"5000841"_s, u"5000842"_s}));
             boxes.shown.clear();
             w.imgAggiornaMandato->click();
             EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5000842"_s});
         },
         [this] {
             EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=5000842"_s),
                       u"2.00"_s);
         }},
        {"Aggiorna Mandato, N° Mandato",
         u"101"_s,
         &frmMandatoAttivita::txtMandato,
         u"102"_s,
         &frmMandatoAttivita::imgAggiornaMandato,
         {},
         [](frmMandatoAttivita& w) {
             EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Analisi flussi di carico e scarico"_s);
             EXPECT_EQ(w.txtOreContratto->text(), u"03.50"_s);
         },
         [this](frmMandatoAttivita& w) {
             salvaTenuto(w);
             EXPECT_EQ(registrazioniSospese().nome(kMandato, u"102"_s), u"La modifica del mandato 102"_s);
             EXPECT_EQ(nelGestionale(u"102"_s).value(u"descrizione"_s).toString(),
                       u"Analisi flussi di carico e scarico"_s);
             boxes.shown.clear();
             w.imgAggiornaMandato->click();
             EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
         },
         [this] { EXPECT_FALSE(registrazioniSospese().contiene(kMandato, u"102"_s)); }},
        {"Cancella Mandato, N° Mandato",
         u"101"_s,
         &frmMandatoAttivita::txtMandato,
         u"102"_s,
         &frmMandatoAttivita::imgCancellaMandato,
         {},
         [](frmMandatoAttivita& w) {
             EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Analisi flussi di carico e scarico"_s);
         },
         [this](frmMandatoAttivita& w) {
             cancellaConTabellaTenuta(w);
             ASSERT_EQ(boxes.shown.size(), 2) << boxes.texts().join(u" | "_s).toStdString();
             EXPECT_EQ(boxes.texts().first(), kConferma);
             EXPECT_TRUE(boxes.texts().last().endsWith(timesheets::kCancellatoNelGestionale));
             EXPECT_TRUE(nelGestionale(u"102"_s).isEmpty());
             EXPECT_EQ(w.txtMandato->text(), u"102"_s);
             boxes.shown.clear();
             boxes.answers.enqueue(MsgAnswer::Yes);
             w.imgCancellaMandato->click();
             EXPECT_EQ(boxes.texts(), QStringList{kConferma});
         },
         [this] { EXPECT_EQ(nelDatabase(u"102"_s), 0); }},
        {"Aggiorna Mandato, l'ordine di un altro progetto",
         u"101"_s,
         &frmMandatoAttivita::txtIdLumo03,
         u"10003"_s,
         &frmMandatoAttivita::imgAggiornaMandato,
         {},
         [](frmMandatoAttivita& w) {
             // The order's project, the entry on the order with lost hours only.
             EXPECT_EQ(w.cmbProgetti->currentData().toInt(), 2404);
             EXPECT_EQ(w.txtIdattivita->text(), QString());
             EXPECT_FALSE(w.txtOreContratto->isVisibleTo(&w));
         },
         [this](frmMandatoAttivita& w) {
             typeText(w.txtOrePerse, u"1"_s);
             leave(w.txtOrePerse, w.txtDescrizione);
             salvaTenuto(w);
             EXPECT_EQ(registrazioniSospese().nome(kMandato, u"101"_s), u"La modifica del mandato 101"_s);
             EXPECT_EQ(nelGestionale(u"101"_s).value(u"odl"_s).toString().toInt(), 10003);
             EXPECT_EQ(value(u"SELECT idProgetto FROM mandato_attivita WHERE mandato=101"_s), u"2401"_s);
             boxes.shown.clear();
             w.imgAggiornaMandato->click();
             EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
         },
         [this] {
             EXPECT_EQ(value(u"SELECT CONCAT_WS('|', idProgetto, IFNULL(idAttivita, '-'), idLumo03) FROM "
                             u"mandato_attivita WHERE mandato=101"_s),
                       u"2404|-|10003"_s);
         }},
        {"Cancella Mandato, N° Ordine",
         u"103"_s,
         &frmMandatoAttivita::txtIdLumo03,
         u"10001"_s,
         &frmMandatoAttivita::imgCancellaMandato,
         {},
         [](frmMandatoAttivita& w) {
             EXPECT_EQ(w.cmbProgetti->currentData().toInt(), 2401);
             EXPECT_EQ(w.txtIdattivita->text(), QString());
         },
         [this](frmMandatoAttivita& w) {
             cancellaConTabellaTenuta(w);
             ASSERT_EQ(boxes.shown.size(), 2) << boxes.texts().join(u" | "_s).toStdString();
             EXPECT_TRUE(boxes.texts().last().endsWith(timesheets::kCancellatoNelGestionale));
             boxes.shown.clear();
             boxes.answers.enqueue(MsgAnswer::Yes);
             w.imgCancellaMandato->click();
             EXPECT_EQ(boxes.texts(), QStringList{kConferma});
         },
         [this] { EXPECT_EQ(nelDatabase(u"103"_s), 0); }},
    };
    provaCasi(casi, {u"101"_s, u"102"_s, u"103"_s, u"5000841"_s, u"5000842"_s},
              {u"101"_s, u"102"_s, u"103"_s, u"5000842"_s});
    // 5000841 stays kept, as it was booked.
    EXPECT_EQ(registrazioniSospese().chiavi(kMandato), QStringList{u"5000841"_s});
    EXPECT_EQ(nelDatabase(u"5000841"_s), 0);
}

// A number typed over a new number the back office accepted, saved at once:
// the click reads it (the back office holds it, so the sheet takes no entry
// under it) and books nothing, no record of the back office overwritten. The
// number accepted, typed back, is saved under it, the database refusing it
// first; two entries stay kept throughout.
TEST_F(ComandiLettiAttivitaTest, ANumberTypedOverAnAcceptedNewNumberIsReadAndNothingIsBooked) {
    setCounter(u"mandatiNA"_s, 5000850);
    const QJsonObject altrui{{u"descrizione"_s, u"Registrato da un'altra postazione"_s}};
    sim.updateState([&](QJsonObject& s) {
        QJsonObject all = s.value(u"mandatiAttivita"_s).toObject();
        QJsonObject ges = all.value(u"GES"_s).toObject();
        ges.insert(u"002991"_s, altrui);
        all.insert(u"GES"_s, ges);
        s.insert(u"mandatiAttivita"_s, all);
    });
    nelFoglio([&](frmMandatoAttivita& w) {
        EXPECT_EQ(tieniNuovo(w, u"1"_s), u"5000851"_s);
        EXPECT_EQ(tieniNuovo(w, u"2"_s), u"5000852"_s);

        // 2990, free: accepted for a new entry, which is filled in.
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgNuovoMandato->click();
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        mostra(w, u"2990"_s);
        w.cmbProgetti->setCurrentIndex(getIndiceDaItemData(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        typeText(w.txtOreContratto, u"3"_s);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
        ASSERT_TRUE(w.imgAggiornaMandato->isEnabled());

        // 2991 typed over it, saved at once.
        sim.clearJournal();
        boxes.shown.clear();
        typeOver(w.txtMandato, u"2991"_s);
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"ERRORE COBOL CNT NUMERO GIA' UTILIZZATO 002991"_s});
        EXPECT_TRUE(runs().filter(QRegularExpression(u"TRBKNS\\.int GES"_s)).isEmpty())
            << runs().join(u"\n"_s).toStdString();
        EXPECT_EQ(bookedRecord(u"GES"_s, u"002991"_s), altrui);
        EXPECT_TRUE(bookedRecord(u"GES"_s, u"002990"_s).isEmpty());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato IN (2990, 2991)"_s), 0);
        // The sheet shows what it read: no entry it may take under 2991.
        EXPECT_EQ(w.txtMandato->text(), u"2991"_s);
        EXPECT_EQ(w.txtOreContratto->text(), QString());
        EXPECT_FALSE(w.imgAggiornaMandato->isEnabled());
        w.imgAggiornaMandato->click();
        EXPECT_EQ(bookedRecord(u"GES"_s, u"002991"_s), altrui);

        // 2990 typed back: a new entry under it, refused by the database first.
        typeOver(w.txtMandato, u"2990"_s);
        leave(w.txtMandato, w.cmbOperatori);
        w.cmbProgetti->setCurrentIndex(getIndiceDaItemData(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        typeText(w.txtOreContratto, u"3"_s);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
        salvaTenuto(w);
        EXPECT_EQ(registrazioniSospese().chiavi(kMandato),
                  (QStringList{u"5000851"_s, u"5000852"_s, u"2990"_s}))
            << boxes.texts().join(u" | "_s).toStdString();
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2990"_s});
    });
    EXPECT_EQ(bookedRecord(u"GES"_s, u"002991"_s), altrui);
    EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=2990"_s), u"3.00"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=2991"_s), 0);
    EXPECT_EQ(registrazioniSospese().chiavi(kMandato), (QStringList{u"5000851"_s, u"5000852"_s}));
}
