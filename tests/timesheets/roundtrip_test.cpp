// Time-sheet entries shown in their window and saved without a change keep
// their rows, also where a list no longer offers the code stored.
#include "mandatolumoxlfixture.h"
#include "support/keyinput.h"
#include "support/roundtrip.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/frmmandatolumoxl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

class TecnicoRoundTrip : public MandatoLumoXLTest {};

// Request 641 is billed by the withdrawn tariff R; its one intervention is
// PS's, who is no longer active. The request's totals are those of the
// intervention, as a save computes them.
TEST_F(TecnicoRoundTrip, AStoredInterventionSavedWithoutAChangeKeepsItsRows) {
    richiesta(641,
              u"tipoTariffa='R', tecnico='PS', flagSospeso='S', ore=2.75, costoEsterno=10.10, "
              u"costoMateriale=20.20, valoreMateriale=30.30, importoFattura=165.00, importoAlternativo=0, "
              u"causaleChiusura='B1', dataApertura='2024-06-01'"_s);
    exec(u"INSERT INTO mandato_lumoxl (Serie,idLumoXL,progressivo,data,operatore,ore,flagSospeso,"
         u"flagDirittoChiamata,causale,costoInterno,costoEsterno,costoMateriale,valoreMateriale,partenza,"
         u"mezzo,"
         u"kmIniziali,kmFinali,descrizione,note) VALUES ('X',641,1,'2024-06-10','PS',2.75,'S','N',NULL,0,"
         u"10.10,20.20,30.30,'245','Fiat Punto - ZZ000ZZ',1200,1240,'Cablaggio rack','Nota\r\ndue righe')"_s);
    prenota(u"641/1"_s);
    fatturazione(641, u"S"_s);
    const QString richiestaSql = u"SELECT * FROM lumoxl WHERE idLumoXL=641"_s;
    const QString interventoSql = u"SELECT * FROM mandato_lumoxl WHERE idLumoXL=641"_s;
    const auto richiestaPrima = rigaPerColonna(richiestaSql);
    const auto interventoPrima = rigaPerColonna(interventoSql);

    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        w.txtIdLumoXL->clear();
        typeText(w.txtIdLumoXL, u"641"_s);
        leave(w.txtIdLumoXL, w.txtDescrizione);
        // What is stored is shown, also what the lists no longer offer.
        EXPECT_EQ(w.cmbTipoTariffa->currentText(), u"R"_s);
        w.cmbProgressivo->setCurrentIndex(0);
        EXPECT_EQ(w.cmbOperatori->currentText(), u"PS"_s);
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{});
        w.imgEsci->click();
    });
    w.execute();
    EXPECT_EQ(runs().filter(u"MANDATO"_s).size(), 1);
    EXPECT_EQ(colonneCambiate(interventoPrima, rigaPerColonna(interventoSql), {}), QStringList{});
    EXPECT_EQ(colonneCambiate(richiestaPrima, rigaPerColonna(richiestaSql), {}), QStringList{});
}

} // namespace

namespace {

class ConsulenteRoundTrip : public TimesheetsTest {};

// Entries after the last billing date, every column given, and Nulls where
// the columns allow them.
TEST_F(ConsulenteRoundTrip, AStoredEntrySavedWithoutAChangeKeepsItsRow) {
    struct Voce {
        const char* operatore;
        int mandato;
        const char* valori; // after operatore, anno, mandato
    };
    const Voce voci[] = {
        {"NC", 611,
         "'2024-06-10', 2401, 2, NULL, 'F', 2.50, 1.25, 0.75, NULL, 'S', 'S', '245', 'Fiat Doblò - EF789GH', "
         "1200, 1240, 'Analisi dei carichi', 'Nota\\r\\nsu due righe'"},
        {"GD", 612,
         "'2024-06-11', 2401, 2, NULL, 'I', 1.00, 0.00, 0.00, NULL, 'N', 'N', NULL, 'PROPRIO', NULL, NULL, "
         "'Verifica delle giacenze', NULL"},
    };
    setInfo(u"2401/2"_s, true, true, true, true);
    for (const Voce& v : voci) {
        SCOPED_TRACE(v.mandato);
        const QString numero = QString::number(v.mandato);
        exec(u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, "
             u"idLumo03, "
             u"causale, oreContratto, oreExtraContratto, orePerse, durataHL, flagDirittoChiamata, "
             u"flagTrasferta, "
             u"partenza, mezzo, kmIniziali, kmFinali, descrizione, note) VALUES ('%1', 0, %2, %3)"_s.arg(
                 QLatin1String(v.operatore), numero, QString::fromUtf8(v.valori)));
        holdInBackoffice(u"GES"_s, numero.rightJustified(6, u'0'));
        const QString sql = u"SELECT * FROM mandato_attivita WHERE mandato="_s + numero;
        const auto prima = rigaPerColonna(sql);
        frmMandatoAttivita w;
        whenModal([&](QWidget*) {
            w.imgAggiornaMandato->click();
            EXPECT_EQ(boxes.texts(), QStringList{});
            if (w.isVisible())
                w.imgEsci->click();
        });
        w.executeModificaMandatoExt(QLatin1String(v.operatore), numero);
        EXPECT_EQ(runs().filter(u"GES,"_s + numero.rightJustified(6, u'0')).size(), 1);
        // An empty odometer reading is written 0.
        QStringList cambiate = colonneCambiate(prima, rigaPerColonna(sql), {});
        cambiate.removeAll(u"kmIniziali: NULL -> 0.00"_s);
        cambiate.removeAll(u"kmFinali: NULL -> 0.00"_s);
        EXPECT_EQ(cambiate, QStringList{});
        boxes.shown.clear();
    }
}

} // namespace
