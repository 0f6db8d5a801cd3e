// A time sheet's deletion acts on the entry as it was read, never on what its
// boxes were given since: the consultant's entry reopens its own activity,
// only when that is not open, and the programmer's publishes its own order's
// page. An entry another program moved to another operator is shown again
// under that one, and every remedy its message names ends with both stores
// agreeing. Both stores are read before and after; no other record changes.
#include "forms/esitocancellazione.h"
#include "forms/windowentries.h"
#include "lists/combos.h"
#include "lumo03fixture.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "timesheets/salvamandato.h"
#include "timesheets/timesheetsupport.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;
namespace ma = mandatoattivita;

namespace {

const QString kDomanda = u"Confermi cancellazione del Mandato selezionato?"_s;

QString json(const QJsonObject& o) {
    return o.isEmpty() ? u"-"_s : QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

class ComeLettoTest : public Lumo03Test {
  protected:
    // Consultant entry m of the operator dated d (yyyy-mm-dd), on activity
    // 2401/a or, with a empty, on order 10001; in both stores.
    void consulente(const QString& m, const QString& operatore, const QString& a, const QString& d) {
        exec(u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, "
             u"idLumo03, causale, oreContratto, oreExtraContratto, orePerse, flagDirittoChiamata, "
             u"flagTrasferta, partenza, mezzo, kmIniziali, kmFinali, descrizione, note) VALUES ('"_s +
             operatore + u"', 0, "_s + m + u", '"_s + d + u"', 2401, "_s + (a.isEmpty() ? u"NULL"_s : a) +
             u", "_s + (a.isEmpty() ? u"10001"_s : u"NULL"_s) +
             u", 'F', 2, 0, 0, 'N', 'N', 'CASA', 'PROPRIO', 0, 0, 'Da cancellare', 'Nota')"_s);
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(u"mandatiAttivita"_s).toObject();
            QJsonObject ges = all.value(u"GES"_s).toObject();
            ges.insert(m.rightJustified(6, u'0'), QJsonObject{{u"operatore"_s, operatore}});
            all.insert(u"GES"_s, ges);
            s.insert(u"mandatiAttivita"_s, all);
        });
    }
    // Programmer entry m of LB on order 10001, 2 hours; in both stores.
    void programmatore(const QString& m) {
        exec(u"INSERT INTO mandato_lumo03 (operatore, anno, mandato, data, idLumo03, oreLavorate, mezzo, "
             u"descrizione) VALUES ('LB', 0, "_s +
             m + u", '2024-06-10', 10001, 2, 'PROPRIO', 'Da cancellare')"_s);
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(u"mandatiLumo03"_s).toObject();
            all.insert(m, QJsonObject{{u"programmatore"_s, u"LB"_s}, {u"ore"_s, u"02,00"_s}});
            s.insert(u"mandatiLumo03"_s, all);
        });
    }
    // Activity 2401/a's state, state date and operator in both stores.
    void statoAttivita(const QString& a, const QString& stato, const QString& data,
                       const QString& operatore) {
        exec(u"UPDATE attivita SET stato='"_s + stato + u"', dataStato='"_s + data + u"', operatore='"_s +
             operatore + u"' WHERE idProgetto=2401 AND idAttivita="_s + a);
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(u"attivita"_s).toObject();
            all.insert(u"2401/"_s + a,
                       QJsonObject{
                           {u"progetto"_s, u"2401"_s},
                           {u"attivita"_s, a},
                           {u"operatore"_s, operatore},
                           {u"stato"_s, stato},
                           {u"datastato"_s, QDate::fromString(data, Qt::ISODate).toString(u"dd/MM/yyyy"_s)}});
            s.insert(u"attivita"_s, all);
        });
    }
    // The activity in both stores: state, state date, opening date, operator.
    QString attivita(const QString& a) const {
        const QJsonObject g = sim.state().value(u"attivita"_s).toObject().value(u"2401/"_s + a).toObject();
        return value(u"SELECT CONCAT_WS('|', stato, dataStato, dataApertura, operatore) FROM attivita "
                     u"WHERE idProgetto=2401 AND idAttivita="_s +
                     a) +
               u" # "_s +
               QStringList{g.value(u"stato"_s).toString(), g.value(u"datastato"_s).toString(),
                           g.value(u"operatore"_s).toString()}
                   .join(u'|');
    }
    // A consultant's entry in both stores: its rows (every operator), its booking.
    QString mandatoConsulente(const QString& m) const {
        return value(u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', operatore, data, idAttivita, "
                     u"descrizione)), '-') FROM mandato_attivita WHERE mandato="_s +
                     m) +
               u" # "_s + json(bookedRecord(u"GES"_s, m.rightJustified(6, u'0')));
    }
    QString mandatoProgrammatore(const QString& m) const {
        return value(u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', operatore, idLumo03, oreLavorate, "
                     u"descrizione)), '-') FROM mandato_lumo03 WHERE mandato="_s +
                     m) +
               u" # "_s + json(booked(m));
    }
    // Every other record, in both stores.
    QStringList altri() const {
        return {mandatoConsulente(u"101"_s),     mandatoConsulente(u"102"_s),
                mandatoConsulente(u"103"_s),     mandatoConsulente(u"104"_s),
                mandatoProgrammatore(u"2001"_s), mandatoProgrammatore(u"2002"_s),
                mandatoProgrammatore(u"2003"_s), attivita(u"3"_s)};
    }
    // The shown entry read in the consultant's sheet from the menu.
    static void leggiConsulente(frmMandatoAttivita& w, const QString& operatore, const QString& m) {
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, operatore));
        typeText(w.txtMandato, m);
        leave(w.txtMandato, w.txtDataMandato);
    }
    static void leggiProgrammatore(frmMandatoLumo03& w, const QString& operatore, const QString& m) {
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, operatore));
        typeText(w.txtMandato, m);
        leave(w.txtMandato, w.txtDataMandato);
    }
    // The code of the operator a sheet's combo shows chosen.
    static QString operatoreScelto(const QComboBox* combo) {
        const KeyedList<COperatore>& lista =
            combo->objectName() == u"cmbProgrammatori"_s ? gProgrammatori : gOperatoriAttivita;
        return combo->currentIndex() < 0 ? QString() : lista.item(combo->currentData().toInt()).Codice;
    }
};

// The consultant's entry deleted after another activity was chosen in the
// sheet (and, once, another date typed): the entry's own activity is
// reopened with the entry's date and operator when it was closed, kept as it
// is when open; an entry on a work order changes no activity. The activity
// chosen in the sheet is never touched.
TEST_F(ComeLettoTest, AConsultantEntrysDeletionReopensItsOwnActivityOnlyWhenNotOpen) {
    struct Caso {
        const char* nome;
        QString mandato;
        QString attivita;       // the entry's activity; "" on order 10001
        QStringList statoPrima; // the entry's activity: state, date, operator
        QString data;           // typed in the sheet after the read; "" none
        QString dopo;           // activity 2401/1 in both stores afterwards
    };
    const std::vector<Caso> casi = {
        {"activity open", u"711"_s, u"1"_s, QStringList{u"A"_s, u"2024-02-05"_s, u"MR"_s}, QString(),
         u"A|2024-02-05|2024-02-05|MR # A|05/02/2024|MR"_s},
        {"activity closed, another date typed", u"712"_s, u"1"_s,
         QStringList{u"C"_s, u"2024-03-20"_s, u"MR"_s}, u"150624"_s,
         u"A|2024-02-12|2024-02-05|GD # A|12/02/2024|GD"_s},
        {"entry on a work order", u"713"_s, QString(), QStringList{u"C"_s, u"2024-03-20"_s, u"MR"_s},
         QString(), u"C|2024-03-20|2024-02-05|MR # C|20/03/2024|MR"_s},
    };
    RecordingLauncher windows;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        consulente(caso.mandato, u"GD"_s, caso.attivita, u"2024-02-12"_s);
        statoAttivita(u"1"_s, caso.statoPrima.at(0), caso.statoPrima.at(1), caso.statoPrima.at(2));
        statoAttivita(u"2"_s, u"C"_s, u"2024-04-26"_s, u"NC"_s);
        const QString scelta = attivita(u"2"_s);
        const QStringList prima = altri();
        ASSERT_NE(mandatoConsulente(caso.mandato).section(u" # "_s, 1), u"-"_s);
        boxes.shown.clear();
        sim.clearJournal();
        nelFoglioConsulente([&](frmMandatoAttivita& w) {
            leggiConsulente(w, u"GD"_s, caso.mandato);
            // The search beside the activity number chooses activity 2.
            windows.results[kEntrySelezionaAttivita] = {true, u"2"_s};
            w.imgCercaAttivitaProgetto->click();
            ASSERT_EQ(w.txtIdattivita->text(), u"2"_s);
            if (!caso.data.isEmpty())
                w.txtDataMandato->setText(caso.data);
            boxes.answers.enqueue(MsgAnswer::Yes);
            w.imgCancellaMandato->click();
        });
        EXPECT_EQ(boxes.texts(), QStringList{kDomanda});
        EXPECT_EQ(mandatoConsulente(caso.mandato), u"- # -"_s);
        EXPECT_EQ(attivita(u"1"_s), caso.dopo);
        EXPECT_EQ(attivita(u"2"_s), scelta);
        EXPECT_EQ(altri(), prima);
        // A state sent only to the activity reopened.
        EXPECT_EQ(runs().filter(u"VARS"_s).size(), caso.dopo.startsWith(u"A|2024-02-12"_s) ? 1 : 0)
            << runs().join(u"\n"_s).toStdString();
    }
}

// The programmer's entry deleted after another order was read in the sheet:
// the page published again is its own order's; the other order's is not.
TEST_F(ComeLettoTest, AProgrammerEntrysDeletionPublishesItsOwnOrdersPage) {
    ASSERT_TRUE(QDir().mkpath(docPath(u"doc/2024/10002"_s)));
    programmatore(u"2301"_s);
    const QStringList prima = altri();
    boxes.shown.clear();
    nelFoglioProgrammatore([&](frmMandatoLumo03& w) {
        leggiProgrammatore(w, u"LB"_s, u"2301"_s);
        ASSERT_EQ(w.txtLumo03->text(), u"10001"_s);
        typeOver(w.txtLumo03, u"10002"_s);
        leave(w.txtLumo03, w.txtOreLavorate);
        ASSERT_EQ(w.txtLumo03->text(), u"10002"_s);
        const qsizetype chieste = pagesAsked().size();
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgCancellaMandato->click();
        EXPECT_EQ(pagesAsked().mid(chieste), QStringList{u"10001"_s});
    });
    EXPECT_EQ(boxes.texts(), QStringList{kDomanda});
    EXPECT_EQ(mandatoProgrammatore(u"2301"_s), u"- # -"_s);
    EXPECT_EQ(altri(), prima);
}

// An entry another program moved to another operator after the sheet read
// it: the deletion is told with where the database holds it, the sheet shows
// it there, and the deletion repeated as the message says ends with the entry
// in neither store.
TEST_F(ComeLettoTest, AnEntryMovedToAnotherOperatorIsDeletedByRepeatingTheDeletion) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString sposta;
        std::function<void(const std::function<void(QWidget*, QComboBox*, CommandImage*)>&)> nelFoglio;
        QString errore;
        QString altro;
        std::function<QString()> archivio;
    };
    const std::vector<Caso> casi = {
        {"consultant", [&] { consulente(u"721"_s, u"NC"_s, u"1"_s, u"2024-06-10"_s); },
         u"UPDATE mandato_attivita SET operatore='GD' WHERE mandato=721"_s,
         [&](const auto& lavoro) {
             nelFoglioConsulente([&](frmMandatoAttivita& w) {
                 leggiConsulente(w, u"NC"_s, u"721"_s);
                 lavoro(&w, w.cmbOperatori, w.imgCancellaMandato);
             });
         },
         u"-11 - Il mandato 721 è nel database sotto l'operatore GD."_s, u"GD"_s,
         [&] { return mandatoConsulente(u"721"_s); }},
        {"programmer", [&] { programmatore(u"2311"_s); },
         u"UPDATE mandato_lumo03 SET operatore='AV' WHERE mandato=2311"_s,
         [&](const auto& lavoro) {
             nelFoglioProgrammatore([&](frmMandatoLumo03& w) {
                 leggiProgrammatore(w, u"LB"_s, u"2311"_s);
                 lavoro(&w, w.cmbProgrammatori, w.imgCancellaMandato);
             });
         },
         u"-11 - Il mandato 2311 è nel database sotto l'operatore AV."_s, u"AV"_s,
         [&] { return mandatoProgrammatore(u"2311"_s); }},
    };
    statoAttivita(u"1"_s, u"A"_s, u"2024-02-05"_s, u"GD"_s);
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        caso.prepara();
        const QStringList prima = altri() << attivita(u"1"_s);
        caso.nelFoglio([&](QWidget*, QComboBox* operatori, CommandImage* cancella) {
            exec(caso.sposta);
            boxes.shown.clear();
            boxes.answers.enqueue(MsgAnswer::Yes);
            cancella->click();
            EXPECT_EQ(boxes.texts(), (QStringList{kDomanda, caso.errore + u"\r\n"_s +
                                                                timesheets::kCancellatoNelGestionale}));
            EXPECT_EQ(caso.archivio().section(u" # "_s, 1), u"-"_s);
            EXPECT_TRUE(caso.archivio().startsWith(caso.altro + u"|"_s)) << caso.archivio().toStdString();
            // Shown again where the database holds it.
            EXPECT_EQ(operatoreScelto(operatori), caso.altro);
            boxes.shown.clear();
            boxes.answers.enqueue(MsgAnswer::Yes);
            cancella->click();
            EXPECT_EQ(boxes.texts(), QStringList{kDomanda});
        });
        EXPECT_EQ(caso.archivio(), u"- # -"_s);
        EXPECT_EQ(altri() << attivita(u"1"_s), prima);
    }
}

// A save of an entry another program moved to another operator while it was
// booked: told with where the database holds it; nothing is kept, the sheet
// shows the entry there, and the save repeated as the message says books it
// once more and writes it, both stores agreeing.
TEST_F(ComeLettoTest, AnEntryMovedToAnotherOperatorWhileBookedIsFinishedByRepeatingTheSave) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString pezzo;
        QString sposta;
        std::function<void(const std::function<void(QComboBox*, CommandImage*)>&)> nelFoglio;
        QString errore;
        std::function<QString()> archivio;
        QString finito;                        // its database rows once finished
        QString programma;                     // its bookings' runs
        std::function<QString()> prenotatoPer; // the operator of its booking
    };
    const std::vector<Caso> casi = {
        // Dated before the billing date: its texts alone are written.
        {"consultant, texts alone", [&] { consulente(u"731"_s, u"NC"_s, u"1"_s, u"2024-05-10"_s); },
         u"UPDATE mandato_attivita SET note"_s,
         u"UPDATE mandato_attivita SET operatore='GD' WHERE mandato=731"_s,
         [&](const auto& lavoro) {
             nelFoglioConsulente([&](frmMandatoAttivita& w) {
                 leggiConsulente(w, u"NC"_s, u"731"_s);
                 w.txtDescrizione->setPlainText(u"Riscritto"_s);
                 lavoro(w.cmbOperatori, w.imgAggiornaMandato);
             });
         },
         u"-11 - Il mandato 731 è nel database sotto l'operatore GD."_s,
         [&] { return mandatoConsulente(u"731"_s); }, u"GD|2024-05-10|1|Da cancellare"_s,
         u"TRBKNS.int GES,"_s,
         [&] { return bookedRecord(u"GES"_s, u"000731"_s).value(u"operatore"_s).toString(); }},
        {"programmer", [&] { programmatore(u"2321"_s); }, u"UPDATE mandato_lumo03 SET"_s,
         u"UPDATE mandato_lumo03 SET operatore='AV' WHERE mandato=2321"_s,
         [&](const auto& lavoro) {
             nelFoglioProgrammatore([&](frmMandatoLumo03& w) {
                 leggiProgrammatore(w, u"LB"_s, u"2321"_s);
                 w.txtOreLavorate->setText(u"3"_s);
                 lavoro(w.cmbProgrammatori, w.imgAggiornaMandato);
             });
         },
         u"-11 - Il mandato 2321 è nel database sotto l'operatore AV."_s,
         [&] { return mandatoProgrammatore(u"2321"_s); }, u"AV|10001|2.00|Da cancellare"_s,
         u"TRBPGM.int ORE,"_s, [&] { return booked(u"2321"_s).value(u"programmatore"_s).toString(); }},
    };
    statoAttivita(u"1"_s, u"A"_s, u"2024-02-05"_s, u"GD"_s);
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        caso.prepara();
        const QStringList prima = altri() << attivita(u"1"_s);
        const QString altro = caso.errore.section(u"operatore "_s, 1).left(2);
        caso.nelFoglio([&](QComboBox* operatori, CommandImage* salva) {
            boxes.shown.clear();
            sim.clearJournal();
            {
                CambioDaAltri altrove(databaseName(), caso.pezzo, caso.sposta);
                salva->click();
                EXPECT_TRUE(altrove.fatto());
            }
            const QStringList detti =
                boxes.texts().filter(QRegularExpression(u"^(?!Data del mandato precedente)"_s));
            ASSERT_EQ(detti.size(), 1) << boxes.texts().join(u" | "_s).toStdString();
            EXPECT_TRUE(detti.first().startsWith(caso.errore + u"\r\n"_s)) << detti.first().toStdString();
            EXPECT_TRUE(detti.first().contains(u"Per completarlo, ripetere il salvataggio"_s));
            EXPECT_TRUE(registrazioniSospese().vuoto())
                << registrazioniSospese().nomi().join(u", "_s).toStdString();
            EXPECT_EQ(operatoreScelto(operatori), altro);
            // The save repeated: booked once more, as the database holds it.
            boxes.shown.clear();
            salva->click();
            EXPECT_TRUE(
                boxes.texts().filter(QRegularExpression(u"^(?!Data del mandato precedente)"_s)).isEmpty())
                << boxes.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(runs().filter(caso.programma).size(), 2) << runs().join(u"\n"_s).toStdString();
            // A change left kept would be asked about on leaving.
            if (!registrazioniSospese().vuoto())
                boxes.answers.enqueue(MsgAnswer::Yes);
        });
        EXPECT_TRUE(registrazioniSospese().vuoto());
        EXPECT_EQ(caso.archivio().section(u" # "_s, 0, 0), caso.finito);
        EXPECT_EQ(caso.prenotatoPer(), altro);
        EXPECT_EQ(altri() << attivita(u"1"_s), prima);
    }
}

// A number another programmer's entry holds, typed in the programmer's
// sheet: shown under that programmer, never said not to exist; its save
// writes it there.
TEST_F(ComeLettoTest, TheProgrammersSheetReadsAnEntryUnderItsOwnProgrammer) {
    ASSERT_TRUE(QDir().mkpath(docPath(u"doc/2024/10005"_s)));
    QStringList prima = altri();
    prima.removeAt(6);
    boxes.shown.clear();
    nelFoglioProgrammatore([&](frmMandatoLumo03& w) {
        leggiProgrammatore(w, u"LB"_s, u"2003"_s);
        EXPECT_EQ(operatoreScelto(w.cmbProgrammatori), u"AV"_s);
        EXPECT_EQ(w.txtMandato->text(), u"2003"_s);
        EXPECT_EQ(w.txtLumo03->text(), u"10005"_s);
        EXPECT_EQ(w.txtOreLavorate->text(), u"07.75"_s);
        w.imgAggiornaMandato->click();
    });
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(mandatoProgrammatore(u"2003"_s).section(u" # "_s, 0, 0),
              u"AV|10005|7.75|Etichette: sviluppo e prova"_s);
    EXPECT_EQ(booked(u"2003"_s).value(u"programmatore"_s).toString(), u"AV"_s);
    QStringList dopo = altri();
    dopo.removeAt(6);
    EXPECT_EQ(dopo, prima);

    // Under an operator the programmers' list does not hold: told where it
    // is, and the sheet holds no entry of that number to save or delete.
    exec(u"INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03, oreLavorate) VALUES ('GD', 0, "
         u"2331, "
         u"10001, 1)"_s);
    boxes.shown.clear();
    nelFoglioProgrammatore([&](frmMandatoLumo03& w) {
        leggiProgrammatore(w, u"LB"_s, u"2331"_s);
        EXPECT_EQ(boxes.texts(), QStringList{u"Il mandato 2331 è nel database sotto l'operatore GD."_s});
        EXPECT_EQ(operatoreScelto(w.cmbProgrammatori), u"LB"_s);
        EXPECT_EQ(w.txtMandato->text(), QString());
        boxes.shown.clear();
        w.imgCancellaMandato->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
    });
    EXPECT_EQ(mandatoProgrammatore(u"2331"_s), u"GD|10001|1.00 # -"_s);
}

// An entry kept as booked in the back office alone is deleted as it was
// booked: its deletion, handed another activity and date (as boxes changed
// since would give), reopens the activity the entry was booked on, with the
// entry's date and consultant.
TEST_F(ComeLettoTest, AKeptEntrysDeletionReopensTheActivityItWasBookedOn) {
    statoAttivita(u"1"_s, u"C"_s, u"2024-03-20"_s, u"MR"_s);
    statoAttivita(u"2"_s, u"C"_s, u"2024-04-26"_s, u"NC"_s);
    const QString scelta = attivita(u"2"_s);
    const QStringList prima = altri();
    ma::CampiMandato c;
    c.operatore = u"GD"_s;
    c.dataMandato = u"100624"_s;
    c.idProgetto = 2401;
    c.idAttivita = u"1"_s;
    c.causale = u"F Formazione"_s;
    c.oreContratto = u"3"_s;
    c.flagTrasferta = u"N"_s;
    c.flagDirittoChiamata = u"N"_s;
    c.mezzo = u"PROPRIO"_s;
    c.descrizione = u"Tenuto"_s;
    c.statoAttivita = u"A Aperto"_s;
    c.dataFatturazione = u"31/05/2024"_s;
    NumeroRecord numero;
    ma::EsitoMandato salvato;
    {
        WriteRefusal rifiuto(DtVelmaroEnv::instance().LumoConn, u"mandato_attivita"_s, u"INSERT"_s);
        salvato = ma::executeAggiornaMandato(c, numero);
    }
    ASSERT_EQ(salvato.stato, EsitoSalvataggio::Stato::SoloGestionale);
    ASSERT_TRUE(ma::mandatoSospeso(salvato.numero.toLongLong()));
    // Numbered in the second special range: the back office files it without its first digit.
    const QString prenotato = salvato.numero.mid(1);
    ASSERT_FALSE(bookedRecord(u"NA"_s, prenotato).isEmpty());
    boxes.shown.clear();
    const EsitoCancellazione esito = ma::cancellaMandato({.operatore = u"GD"_s,
                                                          .mandato = salvato.numero,
                                                          .idProgetto = u"2401"_s,
                                                          .idAttivita = u"2"_s,
                                                          .data = u"15/06/2024"_s});
    mostraCancellazione(esito);
    EXPECT_TRUE(esito.cancellato);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(mandatoConsulente(salvato.numero).section(u" # "_s, 0, 0), u"-"_s);
    EXPECT_TRUE(bookedRecord(u"NA"_s, prenotato).isEmpty());
    EXPECT_EQ(attivita(u"1"_s), u"A|2024-06-10|2024-02-05|GD # A|10/06/2024|GD"_s);
    EXPECT_EQ(attivita(u"2"_s), scelta);
    EXPECT_EQ(altri(), prima);
}
