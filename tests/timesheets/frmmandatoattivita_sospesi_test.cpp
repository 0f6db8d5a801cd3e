// The consultant time sheet with entries the back office booked and the
// database did not take: several kept at once, the database refusing again,
// and every road that could book one twice, lose it or bring it back.
#include "forms/windowentries.h"
#include "lists/combos.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheetsfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

const GenereRegistrazione kMandato = GenereRegistrazione::MandatoConsulente;

// Types over the whole number box, as a user who selects its text.
void digitaSopra(frmMandatoAttivita& w, const QString& numero) {
    w.txtMandato->selectAll();
    typeText(w.txtMandato, numero);
}

// Types the number and leaves the box: the sheet shows that entry.
void mostra(frmMandatoAttivita& w, const QString& numero) {
    digitaSopra(w, numero);
    leave(w.txtMandato, w.txtDataMandato);
}

bool tenuto(const QString& numero) {
    return registrazioniSospese().contiene(kMandato, numero);
}

} // namespace

class FrmMandatoAttivitaSospesiTest : public TimesheetsTest {
  protected:
    // "Nuovo Mandato" (leaving a kept entry shown, yes), a new entry of Giulia
    // D'Angelo on activity 2401/1 with those contract hours, saved while the
    // table's rows are held: the back office books it under its next number,
    // or under the number typed, which it accepts; the database does not take
    // it. Gives the number the sheet shows.
    QString tieniNuovo(frmMandatoAttivita& w, const QString& ore, const QString& numero = {}) {
        if (tenuto(w.txtMandato->text()))
            boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgNuovoMandato->click();
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        if (!numero.isEmpty())
            mostra(w, numero);
        w.cmbProgetti->setCurrentIndex(getIndiceDaItemData(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        typeText(w.txtOreContratto, ore);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
        salvaTenuto(w);
        return w.txtMandato->text();
    }
    // "Aggiorna Mandato" while the table's rows are held: the database's
    // write waits out the lock after the booking.
    void salvaTenuto(frmMandatoAttivita& w) {
        boxes.shown.clear();
        RowsHeld tenute(conn(), databaseName(), u"mandato_attivita"_s);
        w.imgAggiornaMandato->click();
    }
    int nelDatabase(const QString& numero) {
        return count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + numero);
    }
    int archivioNA() const {
        return int(sim.state().value(u"mandatiAttivita"_s).toObject().value(u"NA"_s).toObject().size());
    }
};

// A number typed over the one shown and saved at once (the command takes no
// focus, so the box's check has not run) that no store holds: never issued,
// past the back office's numbering, or just deleted. The click reads it as
// leaving the box does, and so asks about the kept entry shown: No keeps it,
// and nothing is sent. The two entries kept stay kept and are finished under
// their own numbers afterwards, the database refusing the first retry too.
TEST_F(FrmMandatoAttivitaSospesiTest, ATypedNumberSavedAtOnceIsReadFirstAndNothingIsBooked) {
    setCounter(u"mandatiNA"_s, 5000800);
    exec(
        u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, descrizione) "
        u"VALUES ('GD', 0, 431, '2024-06-10', 2401, 1, 'Da cancellare')"_s);
    holdInBackoffice(u"GES"_s, u"000431"_s);
    const int prenotati = archivioNA();
    RecordingLauncher windows;
    windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
    frmMandatoAttivita w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        // 431 deleted from both stores.
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        mostra(w, u"431"_s);
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgCancellaMandato->click();
        EXPECT_EQ(nelDatabase(u"431"_s), 0);

        EXPECT_EQ(tieniNuovo(w, u"1"_s), u"5000801"_s);
        EXPECT_EQ(tieniNuovo(w, u"2"_s), u"5000802"_s);
        EXPECT_EQ(registrazioniSospese().chiavi(kMandato), (QStringList{u"5000801"_s, u"5000802"_s}));

        for (const char* numero : {"2999", "5000999", "431"}) {
            SCOPED_TRACE(numero);
            const QString n = QString::fromLatin1(numero);
            sim.clearJournal();
            boxes.shown.clear();
            digitaSopra(w, n);
            w.imgAggiornaMandato->click();
            expectMessages(boxes,
                           {u"Il mandato 5000802 è nel gestionale ma non nel database.\r\nPer completarlo, "
                            u"digitare 5000802 in \"N° Mandato\" del \"Rapporto consulente\" e salvare.\r\n"
                            u"Lasciare comunque la registrazione in sospeso?"_s},
                           u"ATTENZIONE"_s, MsgIcon::Question);
            EXPECT_TRUE(runs().isEmpty()) << runs().join(u"\n"_s).toStdString();
            EXPECT_EQ(nelDatabase(n), 0);
            EXPECT_EQ(w.txtMandato->text(), u"5000802"_s);
            EXPECT_EQ(w.txtOreContratto->text(), u"2"_s);
            EXPECT_EQ(registrazioniSospese().chiavi(kMandato), (QStringList{u"5000801"_s, u"5000802"_s}));
        }
        EXPECT_TRUE(bookedRecord(u"GES"_s, u"002999"_s).isEmpty());
        EXPECT_TRUE(bookedRecord(u"GES"_s, u"000431"_s).isEmpty());
        EXPECT_TRUE(bookedRecord(u"NA"_s, u"000999"_s).isEmpty());

        // A kept number typed back over it still books under it: refused by
        // the database once more, then written.
        digitaSopra(w, u"5000802"_s);
        salvaTenuto(w);
        EXPECT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(tenuto(u"5000802"_s));
        EXPECT_EQ(nelDatabase(u"5000802"_s), 0);
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5000802"_s});
        mostra(w, u"5000801"_s);
        EXPECT_EQ(w.txtOreContratto->text(), u"1"_s);
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5000801"_s});
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
    ASSERT_TRUE(ran);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=5000801"_s), u"1.00"_s);
    EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=5000802"_s), u"2.00"_s);
    EXPECT_EQ(archivioNA(), prenotati + 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato IN (2999, 5000999, 431)"_s), 0);
}

// Two kept entries, one under a number typed, each deleted while the
// database refuses: the back office no longer holds it and the database never
// held it, so it is gone: no line of a row left, nothing to repeat, the sheet
// cleared. No question on leaving it, nothing named at the program's exit, its
// number no longer held for a new entry, and its number typed back shows
// nothing kept. A deletion the back office refuses leaves the entry kept.
TEST_F(FrmMandatoAttivitaSospesiTest, AKeptEntryTheBackOfficeDeletedIsForgottenWhateverTheDatabaseDoes) {
    setCounter(u"mandatiNA"_s, 5000810);
    const int prenotati = archivioNA();
    RecordingLauncher windows;
    windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
    frmMandatoAttivita w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        EXPECT_EQ(tieniNuovo(w, u"1"_s), u"5000811"_s);
        EXPECT_EQ(tieniNuovo(w, u"2"_s, u"2998"_s), u"2998"_s);
        EXPECT_EQ(registrazioniSospese().chiavi(kMandato), (QStringList{u"5000811"_s, u"2998"_s}));

        boxes.shown.clear();
        sim.scriptReply(QStringList{u"MANDATO BLOCCATO"_s});
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgCancellaMandato->click();
        EXPECT_EQ(boxes.texts().value(2), u"MANDATO NON CANCELLATO"_s)
            << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(tenuto(u"2998"_s));

        for (const QString& numero : {u"2998"_s, u"5000811"_s}) {
            SCOPED_TRACE(numero.toStdString());
            // Shown without a question: the entry shown before is forgotten.
            if (w.txtMandato->text() != numero) {
                boxes.shown.clear();
                mostra(w, numero);
                EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
                EXPECT_EQ(w.txtMandato->text(), numero);
            }
            boxes.shown.clear();
            boxes.answers.enqueue(MsgAnswer::Yes);
            {
                TableHeld tenuta(conn(), databaseName(), u"mandato_attivita"_s);
                w.imgCancellaMandato->click();
            }
            EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
            EXPECT_FALSE(tenuto(numero));
            EXPECT_EQ(w.txtMandato->text(), QString());
            EXPECT_EQ(w.cmbOperatori->currentIndex(), -1);
            EXPECT_EQ(nelDatabase(numero), 0);
        }
        EXPECT_TRUE(registrazioniSospese().vuoto());
        boxes.shown.clear();
        EXPECT_TRUE(esciConRegistrazioniSospese());
        EXPECT_TRUE(boxes.shown.isEmpty());

        // A new entry without a number: a number of its own.
        sim.clearJournal();
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        w.cmbProgetti->setCurrentIndex(getIndiceDaItemData(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        typeText(w.txtOreContratto, u"1"_s);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5000812"_s});
        EXPECT_TRUE(runs().filter(u"000811"_s).isEmpty()) << runs().join(u"\n"_s).toStdString();

        // Typed back: a number the database lacks, not the entry booked.
        for (const QString& numero : {u"2998"_s, u"5000811"_s}) {
            SCOPED_TRACE(numero.toStdString());
            boxes.shown.clear();
            mostra(w, numero);
            EXPECT_EQ(w.txtOreContratto->text(), QString());
            EXPECT_EQ(w.txtDescrizione->toPlainText(), QString());
            EXPECT_EQ(w.cmbProgetti->currentIndex(), -1);
            EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        }
        w.imgEsci->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
    });
    w.execute(QString(), QString());
    ASSERT_TRUE(ran);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(archivioNA(), prenotati + 1);
    EXPECT_TRUE(bookedRecord(u"GES"_s, u"002998"_s).isEmpty());
    EXPECT_TRUE(bookedRecord(u"NA"_s, u"000811"_s).isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato IN (2998, 5000811)"_s), 0);
    EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=5000812"_s), u"1.00"_s);
}

// A stored entry's change kept beside a new entry kept: the change is named
// as such in the question on leaving it and in the program's exit list; each
// keeps its name when the database refuses it again; both are finished.
TEST_F(FrmMandatoAttivitaSospesiTest, AKeptChangeOfAStoredEntryIsNamedAsTheChange) {
    setCounter(u"mandatiNA"_s, 5000820);
    // 101, of February 2024, changed in full.
    setBackoffice(u"dataFatturazione"_s, u"31/12/2023"_s);
    RecordingLauncher windows;
    windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
    const QString domanda = u"La modifica del mandato 101 è nel gestionale ma non nel database.\r\n"
                            u"Per completarla, digitare 101 in \"N° Mandato\" del \"Rapporto consulente\" e "
                            u"salvare.\r\nLasciare comunque la registrazione in sospeso?"_s;
    const QString descrizione = u"SELECT descrizione FROM mandato_attivita WHERE mandato=101"_s;
    frmMandatoAttivita w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        mostra(w, u"101"_s);
        w.txtDescrizione->setPlainText(u"Inventario del magazzino"_s);
        salvaTenuto(w);
        EXPECT_EQ(
            boxes.texts(),
            QStringList{kMessaggioAttesaBlocco +
                        u"\r\nIl mandato 101 è già stato inviato al gestionale: il database non è stato "
                        u"modificato. Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la "
                        u"finestra: digitare 101 in \"N° Mandato\" e salvare)."_s});
        EXPECT_EQ(registrazioniSospese().nome(kMandato, u"101"_s), u"La modifica del mandato 101"_s);
        salvaTenuto(w);
        EXPECT_EQ(registrazioniSospese().nome(kMandato, u"101"_s), u"La modifica del mandato 101"_s);
        EXPECT_EQ(nelDatabase(u"101"_s), 1);
        EXPECT_EQ(value(descrizione), u"Primo incontro con il magazzino"_s);

        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::No);
        w.imgNuovoMandato->click();
        expectMessages(boxes, {domanda}, u"ATTENZIONE"_s, MsgIcon::Question);
        EXPECT_EQ(w.txtMandato->text(), u"101"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Inventario del magazzino"_s);

        EXPECT_EQ(tieniNuovo(w, u"1"_s), u"5000821"_s);
        salvaTenuto(w);
        EXPECT_EQ(registrazioniSospese().nome(kMandato, u"5000821"_s), u"Il mandato 5000821"_s);

        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::No);
        EXPECT_FALSE(esciConRegistrazioniSospese());
        EXPECT_EQ(boxes.texts(),
                  QStringList{u"Sono nel gestionale ma non nel database:\r\nLa modifica del mandato 101\r\n"
                              u"Il mandato 5000821\r\nChiudendo il programma non potranno più essere "
                              u"completati da qui.\r\nUscire comunque?"_s});

        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5000821"_s});
        mostra(w, u"101"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Inventario del magazzino"_s);
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        w.imgEsci->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
    });
    w.execute(QString(), QString());
    ASSERT_TRUE(ran);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(nelDatabase(u"101"_s), 1);
    EXPECT_EQ(value(descrizione), u"Inventario del magazzino"_s);
    EXPECT_EQ(bookedRecord(u"GES"_s, u"000101"_s).value(u"descrizione"_s).toString(),
              u"Inventario del magazzino"_s);
    EXPECT_EQ(nelDatabase(u"5000821"_s), 1);
}

// Entries kept in a sheet that was then left, typed back into the sheet
// opened again: each is held under its number. Leaving asks (No keeps the
// sheet as it is; yes leaves it, logged); a save with the number box emptied
// books under the kept number, the database refusing it once more, and the
// back office is never asked for another.
TEST_F(FrmMandatoAttivitaSospesiTest, AKeptEntryTypedBackIntoASheetOpenedAgainIsHeldUnderItsNumber) {
    setCounter(u"mandatiNA"_s, 5000830);
    // 102, of February 2024, changed in full.
    setBackoffice(u"dataFatturazione"_s, u"31/12/2023"_s);
    const int prenotati = archivioNA();
    RecordingLauncher windows;
    windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
    // The route agrees with the name ("La modifica ...": "Per completarla").
    const auto domanda = [](const QString& nome, const QString& numero) {
        return nome + u" è nel gestionale ma non nel database.\r\nPer completarl"_s +
               (nome.startsWith(u"La "_s) ? u"a"_s : u"o"_s) + u", digitare "_s + numero +
               u" in \"N° Mandato\" del \"Rapporto consulente\" e salvare.\r\n"
               u"Lasciare comunque la registrazione in sospeso?"_s;
    };
    const auto svuotaNumero = [](frmMandatoAttivita& w) {
        w.txtMandato->selectAll();
        pressKey(w.txtMandato, Qt::Key_Backspace);
        leave(w.txtMandato, w.txtDataMandato);
    };
    {
        frmMandatoAttivita w;
        whenModal([&](QWidget*) {
            EXPECT_EQ(tieniNuovo(w, u"1.5"_s), u"5000831"_s);
            boxes.answers.enqueue(MsgAnswer::Yes);
            mostra(w, u"102"_s);
            w.txtDescrizione->setPlainText(u"Verifica delle giacenze"_s);
            salvaTenuto(w);
            boxes.answers.enqueue(MsgAnswer::Yes);
            w.imgEsci->click();
        });
        w.execute(QString(), QString());
    }
    ASSERT_EQ(registrazioniSospese().chiavi(kMandato), (QStringList{u"5000831"_s, u"102"_s}));
    sim.clearJournal();

    frmMandatoAttivita again;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        mostra(again, u"5000831"_s);
        EXPECT_EQ(again.cmbOperatori->currentText(), u"Giulia D'Angelo"_s);
        EXPECT_EQ(again.txtOreContratto->text(), u"1.5"_s);
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::No);
        again.imgEsci->click();
        expectMessages(boxes, {domanda(u"Il mandato 5000831"_s, u"5000831"_s)}, u"ATTENZIONE"_s,
                       MsgIcon::Question);
        EXPECT_TRUE(again.isVisible());
        EXPECT_EQ(again.txtMandato->text(), u"5000831"_s);
        EXPECT_EQ(again.txtOreContratto->text(), u"1.5"_s);

        svuotaNumero(again);
        salvaTenuto(again);
        EXPECT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.texts().value(0).endsWith(u"digitare 5000831 in \"N° Mandato\" e salvare)."_s))
            << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(again.txtMandato->text(), u"5000831"_s);
        EXPECT_TRUE(tenuto(u"5000831"_s));
        EXPECT_EQ(nelDatabase(u"5000831"_s), 0);
        svuotaNumero(again);
        boxes.shown.clear();
        again.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5000831"_s});

        mostra(again, u"102"_s);
        EXPECT_EQ(again.txtDescrizione->toPlainText(), u"Verifica delle giacenze"_s);
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes);
        again.imgEsci->click();
        expectMessages(boxes, {domanda(u"La modifica del mandato 102"_s, u"102"_s)}, u"ATTENZIONE"_s,
                       MsgIcon::Question);
    });
    again.execute(QString(), QString());
    ASSERT_TRUE(ran);
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(logLines().contains(
        u"PC07 - Lasciato in sospeso, nel gestionale e non nel database: La modifica del mandato 102"_s))
        << logLines().join(u"\n"_s).toStdString();
    EXPECT_EQ(registrazioniSospese().chiavi(kMandato), QStringList{u"102"_s});

    // The change finished from a third sheet, its number box emptied too.
    frmMandatoAttivita third;
    whenModal([&](QWidget*) {
        mostra(third, u"102"_s);
        svuotaNumero(third);
        boxes.shown.clear();
        third.imgAggiornaMandato->click();
        third.imgEsci->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
    });
    third.execute(QString(), QString());
    EXPECT_FALSE(third.isVisible());
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(value(u"SELECT descrizione FROM mandato_attivita WHERE mandato=102"_s),
              u"Verifica delle giacenze"_s);
    EXPECT_EQ(nelDatabase(u"102"_s), 1);
    EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=5000831"_s), u"1.50"_s);
    // Never numbered again: one entry more in the back office, booked under
    // its own number each time.
    EXPECT_TRUE(runs().filter(u"TRBKNS.int ULT"_s).isEmpty()) << runs().join(u"\n"_s).toStdString();
    EXPECT_EQ(runs().filter(u"TRBKNS.int GESNA,000831,"_s).size(), 2);
    EXPECT_EQ(runs().filter(u"TRBKNS.int GES,000102,"_s).size(), 1);
    EXPECT_EQ(archivioNA(), prenotati + 1);
}

// The activity's totals count each kept entry once, with the hours it was
// booked with: new ones the database lacks, and a stored one's change whose
// older hours the database still holds. The entry shown counts by its boxes.
TEST_F(FrmMandatoAttivitaSospesiTest, TheTotalsCountEachKeptEntryOnceWithItsBookedHours) {
    setCounter(u"mandatiNA"_s, 5000840);
    // 102, of February 2024, changed in full.
    setBackoffice(u"dataFatturazione"_s, u"31/12/2023"_s);
    const QString attivita = u" FROM mandato_attivita WHERE idProgetto=2401 AND idAttivita=1"_s;
    // What is stored on 2401/1 but entry 102 (3.5 contract hours).
    ASSERT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=102"_s), u"3.50"_s);
    const double altri = value(u"SELECT SUM(oreContratto)"_s + attivita).toDouble() - 3.5;
    const auto totale = [&](double ore) { return QString::number(altri + ore).replace(u'.', u','); };
    RecordingLauncher windows;
    windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
    frmMandatoAttivita w;
    bool ran = false;
    const auto nuovo = [&] {
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgNuovoMandato->click();
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        w.cmbProgetti->setCurrentIndex(getIndiceDaItemData(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        typeText(w.txtOreContratto, u"0.5"_s);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
    };
    whenModal([&](QWidget*) {
        ran = true;
        EXPECT_EQ(tieniNuovo(w, u"1"_s), u"5000841"_s);
        EXPECT_EQ(tieniNuovo(w, u"2"_s), u"5000842"_s);
        boxes.answers.enqueue(MsgAnswer::Yes);
        mostra(w, u"102"_s);
        w.txtOreContratto->selectAll();
        typeText(w.txtOreContratto, u"1.5"_s);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
        salvaTenuto(w);
        EXPECT_EQ(registrazioniSospese().chiavi(kMandato),
                  (QStringList{u"5000841"_s, u"5000842"_s, u"102"_s}));

        // 102's 1.5 booked, the two new ones, and the 0.5 typed.
        nuovo();
        EXPECT_EQ(w.txtTotaleOreSuContratto->text(), totale(1.5 + 1 + 2 + 0.5));
        // A kept entry shown counts by its boxes alone.
        mostra(w, u"5000841"_s);
        EXPECT_EQ(w.txtTotaleOreSuContratto->text(), totale(1.5 + 2 + 1));
        boxes.answers.enqueue(MsgAnswer::Yes);
        mostra(w, u"102"_s);
        EXPECT_EQ(w.txtOreContratto->text(), u"1.5"_s);
        EXPECT_EQ(w.txtTotaleOreSuContratto->text(), totale(1 + 2 + 1.5));

        // Written: the same totals from the database alone.
        for (const QString& numero : {u"102"_s, u"5000841"_s, u"5000842"_s}) {
            if (w.txtMandato->text() != numero)
                mostra(w, numero);
            w.imgAggiornaMandato->click();
        }
        EXPECT_TRUE(registrazioniSospese().vuoto());
        nuovo();
        EXPECT_EQ(w.txtTotaleOreSuContratto->text(), totale(1.5 + 1 + 2 + 0.5));
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
    ASSERT_TRUE(ran);
    EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=102"_s), u"1.50"_s);
    EXPECT_EQ(value(u"SELECT SUM(oreContratto)"_s + attivita).toDouble(), altri + 1.5 + 1 + 2);
    exec(u"UPDATE mandato_attivita SET oreContratto=3.5 WHERE mandato=102"_s);
}
