// The hours per operator of an activity and of a work order with entries
// the back office booked and the database did not take: each counts once,
// with the hours it was booked with, in place of its stored row.
#include "common/registrazionisospese.h"
#include "lists/hours.h"
#include "lists/listview.h"
#include "lumo03fixture.h"
#include "support/dbfaults.h"
#include "timesheets/salvamandato.h"
#include "timesheets/salvamandatolumo03.h"

#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// "key|name|hours" per row.
QStringList righe(const QTreeWidget& lista) {
    QStringList out;
    for (QTreeWidgetItem* row : listRows(&lista))
        out << listRowKey(row) + u"|"_s + row->text(0) + u"|"_s + row->text(1);
    return out;
}

// An entry saved twice with the database refusing its write each time: its
// number, kept.
struct Salvataggio {
    const char* operatore;
    const char* mandato; // "" for a new entry
    const char* ordineOAttivita;
    const char* ore;
};

} // namespace

class OreOperatoriOrdineTest : public Lumo03Test {
  protected:
    QStringList ore(const char* ordine) {
        loadLVOreOperatoriLumo03(&lista, nullptr, QString::fromLatin1(ordine));
        return righe(lista);
    }
    static EsitoSalvataggio salva(const mandatolumo03::CampiMandatoLumo03& c) {
        NumeroRecord numero;
        return mandatolumo03::executeAggiornaMandato(c, numero, pubblicaComeLaFinestra);
    }
    static std::optional<mandatolumo03::CampiMandatoLumo03> sospeso(const QString& chiave) {
        return registrazioniSospese().valori<mandatolumo03::CampiMandatoLumo03>(
            GenereRegistrazione::MandatoProgrammatore, chiave);
    }

    QTreeWidget lista;
};

// A new entry, a change of a stored one and an entry moved from another
// order, each refused twice by the database: the order's list counts each
// once with its booked hours, an operator with kept hours only included, and
// the order the moved entry left lists its operator with the hours left. Once written,
// the lists read the same from the database alone.
TEST_F(OreOperatoriOrdineTest, KeptEntriesCountOnceWithTheirBookedHours) {
    // Anna Verdi's entry without hours keeps her on 10005 once 2003 leaves it.
    exec(u"INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03) VALUES ('AV', 0, 2060, 10005)"_s);
    ASSERT_EQ(ore("10001"), QStringList{u"LB|Luca Bianchi|9,75"_s});
    ASSERT_EQ(ore("10005"), QStringList{u"AV|Anna Verdi|7,75"_s});

    const Salvataggio casi[] = {
        {"LB", "", "10001", "7.5"},     // new: 7.50 more
        {"LB", "2001", "10001", "2"},   // 6.50 stored, 2 booked
        {"AV", "2003", "10001", "1.25"} // 7.75 on 10005, 1.25 booked on 10001
    };
    QStringList chiavi;
    for (const Salvataggio& s : casi) {
        SCOPED_TRACE(s.mandato);
        mandatolumo03::CampiMandatoLumo03 c;
        c.operatore = QString::fromLatin1(s.operatore);
        c.mandato = QString::fromLatin1(s.mandato);
        c.dataMandato = u"140624"_s;
        c.idLumo03 = QString::fromLatin1(s.ordineOAttivita);
        c.oreLavorate = QString::fromLatin1(s.ore);
        c.descrizione = u"Sviluppo"_s;
        WriteRefusal rifiuto(conn(), u"mandato_lumo03"_s, u"UPDATE"_s);
        const EsitoSalvataggio prima = salva(c);
        ASSERT_EQ(int(prima.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        const QString chiave = c.operatore + u"/"_s + prima.numero;
        ASSERT_TRUE(sospeso(chiave));
        // Saved again, refused again: still one record, no second number.
        const EsitoSalvataggio seconda = salva(*sospeso(chiave));
        ASSERT_EQ(int(seconda.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        EXPECT_EQ(seconda.numero, prima.numero);
        chiavi << chiave;
    }
    ASSERT_EQ(chiavi, (QStringList{u"LB/2005"_s, u"LB/2001"_s, u"AV/2003"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumo03 WHERE mandato=2005"_s), 0);

    const QStringList dopo{u"AV|Anna Verdi|1,25"_s, u"LB|Luca Bianchi|12,75"_s};
    EXPECT_EQ(ore("10001"), dopo);
    EXPECT_EQ(ore("10005"), QStringList{u"AV|Anna Verdi|0"_s});
    EXPECT_EQ(ore("10002"), QStringList{u"LB|Luca Bianchi|4"_s});

    for (const QString& chiave : chiavi)
        EXPECT_TRUE(salva(*sospeso(chiave)).salvato()) << chiave.toStdString();
    ASSERT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(ore("10001"), dopo);
    EXPECT_EQ(ore("10005"), QStringList{u"AV|Anna Verdi|0"_s});
}

class OreOperatoriAttivitaTest : public TimesheetsTest {
  protected:
    QStringList ore(const char* attivita, bool oreMinuti = false) {
        loadLVOreOperatoriAttivita(&lista, nullptr, u"2401"_s, QString::fromLatin1(attivita), oreMinuti);
        return righe(lista);
    }
    static EsitoSalvataggio salva(const mandatoattivita::CampiMandato& c) {
        NumeroRecord numero;
        return mandatoattivita::executeAggiornaMandato(c, numero);
    }

    QTreeWidget lista;
};

// The same for a consultant's entries on activities of project 2401.
TEST_F(OreOperatoriAttivitaTest, KeptEntriesCountOnceWithTheirBookedHours) {
    ASSERT_EQ(ore("1"), QStringList{u"GD|Giulia D'Angelo|08.00"_s});
    ASSERT_EQ(ore("2"), QStringList{u"NC|Niccolò Conti|04.25"_s});
    setCounter(u"mandatiNA"_s, 5000010);

    const Salvataggio casi[] = {
        {"GD", "", "1", "2.5"},    // new: 2.50 more
        {"GD", "101", "1", "1"},   // 4.00 stored, 1 booked
        {"NC", "103", "1", "0.5"}, // 4.25 on activity 2, 0.50 booked on 1
    };
    QStringList numeri;
    for (const Salvataggio& s : casi) {
        SCOPED_TRACE(s.mandato);
        mandatoattivita::CampiMandato c;
        c.operatore = QString::fromLatin1(s.operatore);
        c.mandato = QString::fromLatin1(s.mandato);
        c.dataMandato = u"140624"_s;
        c.idProgetto = 2401;
        c.idAttivita = QString::fromLatin1(s.ordineOAttivita);
        c.causale = u"F Formazione"_s;
        c.oreContratto = QString::fromLatin1(s.ore);
        c.flagTrasferta = u"N"_s;
        c.flagDirittoChiamata = u"N"_s;
        c.descrizione = u"Analisi"_s;
        c.statoAttivita = u"A Aperto"_s;
        c.dataFatturazione = u"31/05/2024"_s;
        WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"UPDATE"_s);
        const EsitoSalvataggio prima = salva(c);
        ASSERT_EQ(int(prima.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        const std::optional<mandatoattivita::CampiMandato> tenuto =
            mandatoattivita::mandatoSospeso(prima.numero.toLongLong());
        ASSERT_TRUE(tenuto);
        const EsitoSalvataggio seconda = salva(*tenuto);
        ASSERT_EQ(int(seconda.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        EXPECT_EQ(seconda.numero, prima.numero);
        numeri << prima.numero;
    }
    ASSERT_EQ(numeri, (QStringList{u"5000011"_s, u"101"_s, u"103"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=5000011"_s), 0);

    const QStringList dopo{u"GD|Giulia D'Angelo|07.50"_s, u"NC|Niccolò Conti|00.50"_s};
    EXPECT_EQ(ore("1"), dopo);
    EXPECT_EQ(ore("1", true), (QStringList{u"GD|Giulia D'Angelo|07:30"_s, u"NC|Niccolò Conti|00:30"_s}));
    EXPECT_TRUE(ore("2").isEmpty());
    EXPECT_EQ(ore("3"), QStringList{u"GD|Giulia D'Angelo|00.25"_s});

    for (const QString& n : numeri)
        EXPECT_TRUE(salva(*mandatoattivita::mandatoSospeso(n.toLongLong())).salvato()) << n.toStdString();
    ASSERT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(ore("1"), dopo);
    EXPECT_TRUE(ore("2").isEmpty());
}

class OreOperatoriChiamataTest : public OreOperatoriAttivitaTest {};

// A hot-line call's entry booked from the workspace and kept, then saved
// again and refused again: the call's list counts it once, in hours and
// minutes, with the duration booked.
TEST_F(OreOperatoriChiamataTest, AKeptCallEntryCountsOnceWithItsDuration) {
    ASSERT_EQ(ore("3", true), QStringList{u"GD|Giulia D'Angelo|00:15"_s});
    mandatoattivita::CampiMandato c;
    c.modo = mandatoattivita::kModoExt;
    c.operatore = u"GD"_s;
    c.dataMandato = u"140624"_s;
    c.idProgetto = 2401;
    c.idAttivita = u"3"_s;
    c.causale = u"F Formazione"_s;
    c.oreContratto = u"00:30"_s;
    c.descrizione = u"La bolla di consegna esce senza logo."_s;
    c.statoAttivita = u"A Aperto"_s;
    c.dataFatturazione = u"31/05/2024"_s;
    {
        WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"UPDATE"_s);
        const mandatoattivita::EsitoMandato esito = mandatoattivita::executeAggiornaMandatoHL(c);
        ASSERT_EQ(int(esito.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        ASSERT_EQ(esito.numero, u"1000003"_s);
        EXPECT_EQ(ore("3", true), QStringList{u"GD|Giulia D'Angelo|00:45"_s});
        EXPECT_EQ(int(salva(*mandatoattivita::mandatoSospeso(1000003)).stato),
                  int(EsitoSalvataggio::Stato::SoloGestionale));
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=1000003"_s), 0);
    EXPECT_EQ(ore("3", true), QStringList{u"GD|Giulia D'Angelo|00:45"_s});
    EXPECT_TRUE(salva(*mandatoattivita::mandatoSospeso(1000003)).salvato());
    ASSERT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(ore("3", true), QStringList{u"GD|Giulia D'Angelo|00:45"_s});
}
