// The statement texts of the builders, piece by piece.
#include "common/error.h"
#include "db/sqlbuilders.h"
#include "db/sqlquote.h"
#include "support/builderfields.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Dates arrive as dd/MM/yyyy and leave as quoted ISO dates, and numbers are bare. The comparison
// is exact, so the space before dataApertura and the mixed Null/null spellings must stay as the
// builder writes them.
TEST(SqlUpdateProgetto, EveryFieldGiven) {
    EXPECT_EQ(sqlUpdateProgetto(progettoPieno()),
              "UPDATE progetti SET "
              "dataRichiesta='2024-01-02',dataConsegna='2024-02-03',dataAccettazione='2024-03-04',"
              "dataStato='2024-01-31',budget=1500.50,priorita='1',referente='Mario Rossi',gestore='GES',"
              "commerciale='COM',ditta='001',TipologiaProgetto='T',stato='A', dataApertura='2024-01-31',"
              "confermaSerie='A',confermaAnno='09',confermaNumero=123,confermaDettaglio=1,confermaRiga=2 "
              "WHERE idProgetto=5");
}

TEST(SqlUpdateProgetto, EveryFieldEmpty) {
    // With every field empty, each column is Null. dataApertura is absent because an empty state
    // is not 'A'.
    EXPECT_EQ(sqlUpdateProgetto({.idProgetto = "5"}),
              "UPDATE progetti SET dataRichiesta=Null,dataConsegna=Null,dataAccettazione=Null,dataStato=Null,"
              "budget=Null, priorita=Null,referente=Null,gestore=Null,commerciale=Null,ditta=null,"
              "TipologiaProgetto=null,stato=Null, confermaSerie=null,confermaAnno=null,confermaNumero=null,"
              "confermaDettaglio=null,confermaRiga=null WHERE idProgetto=5");
}

TEST(SqlUpdateProgetto, OpeningDateOnlyForStateA) {
    const struct {
        const char* stato;
        const char* dataStato;
        const char* expected; // the text between "stato=..." and "confermaSerie"
    } cases[] = {
        {"A", "31/01/2024", "dataStato='2024-01-31',"},
        {"A", "", "dataStato=Null,"},
        {"a", "31/01/2024", "dataStato='2024-01-31',"},
        {"C", "31/01/2024", "dataStato='2024-01-31',"},
    };
    // Only a state of exactly 'A' adds dataApertura. Its value follows dataStato, so an empty
    // dataStato writes dataApertura=Null. Lowercase 'a' and 'C' omit the column but still write
    // dataStato.
    for (const auto& c : cases) {
        ProgettoFields f = progettoPieno();
        f.stato = c.stato;
        f.dataStato = c.dataStato;
        const QString sql = sqlUpdateProgetto(f);
        EXPECT_TRUE(sql.contains(QString::fromLatin1(c.expected))) << sql.toStdString();
        // The check is case-sensitive, matching the builder: only uppercase 'A' counts as opened.
        const bool opened = QString::fromLatin1(c.stato) == "A";
        EXPECT_EQ(sql.contains("dataApertura"), opened) << c.stato;
        if (opened) {
            EXPECT_TRUE(sql.contains(QString::fromLatin1(c.dataStato).isEmpty()
                                         ? "stato='A', dataApertura=Null,confermaSerie"
                                         : "stato='A', dataApertura='2024-01-31',confermaSerie"))
                << sql.toStdString();
        }
    }
}

TEST(SqlUpdateAttivita, GivenAndEmpty) {
    // forfaitPrevisto keeps its zero padding in the text. The database test shows it stored as
    // 1200.00.
    EXPECT_EQ(
        sqlUpdateAttivita(attivitaPiena()),
        "UPDATE attivita SET operatore='OP1',responsabile='RES',tipoAttivita='C',dataConsegna='2024-05-06',"
        "stato='A',dataStato='2024-01-31',dataApertura='2024-01-31',dataAssegnata='2024-02-01',"
        "fasciaAssegnata='M',orePreviste=8.50,forfaitPrevisto=000001200.00,extraFatturazione='F' "
        "WHERE idProgetto=5 AND idAttivita=7");
    // With only the keys, dataApertura is absent because the empty state is not 'A'.
    EXPECT_EQ(
        sqlUpdateAttivita({.idProgetto = "5", .idAttivita = "7"}),
        "UPDATE attivita SET operatore=Null,responsabile=Null,tipoAttivita=Null,dataConsegna=Null,stato=Null,"
        "dataStato=Null,dataAssegnata=Null,fasciaAssegnata=Null,orePreviste=Null,forfaitPrevisto=Null,"
        "extraFatturazione=Null WHERE idProgetto=5 AND idAttivita=7");
    // State 'A' with an empty dataStato gives dataApertura=Null, placed right after dataStato.
    AttivitaFields f = attivitaPiena();
    f.dataStato.clear();
    EXPECT_TRUE(sqlUpdateAttivita(f).contains("stato='A',dataStato=Null,dataApertura=Null,dataAssegnata="));
    // Any other state drops the dataApertura column.
    f.stato = "C";
    EXPECT_FALSE(sqlUpdateAttivita(f).contains("dataApertura"));
}

TEST(SqlUpdateLumoXL, GivenAndEmpty) {
    const LumoXLFields f = lumoXLPieno();
    // flagFatturato is Null even though every other field has a value.
    EXPECT_EQ(
        sqlUpdateLumoXL(f),
        "UPDATE lumoxl SET dataApertura='2024-03-01',dataAssegnata='2024-03-02',dataChiusura='2024-03-03',"
        "richiedente='RIC',tecnico='TEC',clienteRichiedente='Sig. "
        "Bianchi',riferimentoChiamataCliente='REF-1',"
        "causale='A1',causaleChiusura='B2',tipoTariffa='N',importoFattura=100.00,importoAlternativo=50.00,"
        "forfaitPrevisto=300.00,orePreviste=4.00,fasciaAssegnata='P',stato='C',costoEsterno=10.00,"
        "costoInterno=11.00,costoMateriale=20.00,valoreMateriale=30.00,descrizioneSezioneContratto='Server',"
        "flagContratto='S',flagFatturato=Null,flagSospeso='N',ore=2.50,ConfermaSerie='A',ConfermaAnno='09',"
        "ConfermaNumero=123,ConfermaDettaglio=1,ConfermaRiga=2 WHERE idProgetto=5 AND idLumoXL=9");
    EXPECT_EQ(sqlUpdateLumoXL({.idProgetto = "5", .idLumoXL = "9"}),
              "UPDATE lumoxl SET dataApertura=Null,dataAssegnata=Null,dataChiusura=Null,richiedente=Null,"
              "tecnico=Null,clienteRichiedente=Null,riferimentoChiamataCliente=Null,causale=Null,"
              "causaleChiusura=Null,tipoTariffa=Null,importoFattura=Null,importoAlternativo=Null,"
              "forfaitPrevisto=Null,orePreviste=Null,fasciaAssegnata=Null,stato=Null,costoEsterno=Null,"
              "costoInterno=Null,costoMateriale=Null,valoreMateriale=Null,descrizioneSezioneContratto=Null,"
              "flagContratto=Null,flagFatturato=Null,flagSospeso=Null,ore=Null,ConfermaSerie=Null,"
              "ConfermaAnno=Null,ConfermaNumero=Null,ConfermaDettaglio=Null,ConfermaRiga=Null "
              "WHERE idProgetto=5 AND idLumoXL=9");
}

TEST(SqlUpdateLumo03, GivenAndEmpty) {
    // idProgetto is written bare as the first assignment, so the update can move an order to
    // another project. Priority 3 appears, and the real tester TST comes with flagTest 'X'.
    EXPECT_EQ(
        sqlUpdateLumo03(lumo03Pieno()),
        "UPDATE lumo03 SET idProgetto=5, dataApertura='2024-03-01',dataAssegnata='2024-03-02',"
        "dataStato='2024-03-03',dataAccettazione='2024-03-04',dataOfferta='2024-03-05',"
        "dataConsegna='2024-03-06',richiedente='RIC',clienteRichiedente='Cliente',destinazione='C',"
        "priorita='2',oreProgrammazionePreviste=10.00,oreDaFatturare=8.00,importo=400.00,reparto='P',"
        "documentazione='D',modulo='MOD1',programmatore='PRG',fasciaAssegnata='M',stato='10',"
        "ConfermaSerie='A',ConfermaAnno='09',ConfermaNumero=123,ConfermaDettaglio=1,ConfermaRiga=2, "
        "dataFineProgrammazione='2024-03-07', prioritaOperatore=3, test='SI Tester', Prerequisiti='pre', "
        "ProgrammiInteressati='PGM1', TipoSpedizione='CONCORDATA', DataSpedizione='2024-03-15', "
        "DataConcordata='2024-03-16', operatoreTest='TST', flagTest='X', ChiAvvisaIlCliente='noi' "
        "WHERE idLumo03=11");
    // With only the keys, the trailing text columns become '' rather than Null, TipoSpedizione
    // becomes 'LIBERA', flagTest is 'X', and no prioritaOperatore piece appears.
    EXPECT_EQ(
        sqlUpdateLumo03({.idProgetto = "5", .idLumo03 = "11"}),
        "UPDATE lumo03 SET idProgetto=5, dataApertura=Null,dataAssegnata=Null,dataStato=Null,"
        "dataAccettazione=Null,dataOfferta=Null,dataConsegna=Null,richiedente=Null,clienteRichiedente=Null,"
        "destinazione=Null,priorita=Null,oreProgrammazionePreviste=Null,oreDaFatturare=Null,importo=Null,"
        "reparto=Null,documentazione=Null,modulo=Null,programmatore=Null,fasciaAssegnata=Null,stato=Null,"
        "ConfermaSerie=Null,ConfermaAnno=Null,ConfermaNumero=Null,ConfermaDettaglio=Null,ConfermaRiga=Null, "
        "dataFineProgrammazione=Null, test='', Prerequisiti='', ProgrammiInteressati='', "
        "TipoSpedizione='LIBERA', DataSpedizione=Null, DataConcordata=Null, operatoreTest='', flagTest='X', "
        "ChiAvvisaIlCliente='' WHERE idLumo03=11");
}

TEST(SqlUpdateLumo03, QueuePositionAndTesters) {
    // For zero and a negative priority the prioritaOperatore piece is left out, so test follows
    // dataFineProgrammazione directly.
    for (const qint16 p : {qint16(0), qint16(-2)}) {
        Lumo03Fields f = lumo03Pieno();
        f.prioritaOperatore = p;
        EXPECT_TRUE(sqlUpdateLumo03(f).contains("dataFineProgrammazione='2024-03-07', test='SI Tester', "))
            << p;
    }
    // Only the exact names FAKE_NO and FAKE_SI become a Null operatoreTest, and only FAKE_NO gives
    // flagTest ' '. Any other name, lowercase or empty included, is written as given with flagTest
    // 'X'.
    const struct {
        const char* tester;
        const char* pieces;
    } cases[] = {
        {"FAKE_NO", "operatoreTest=Null, flagTest=' ', "},
        {"FAKE_SI", "operatoreTest=Null, flagTest='X', "},
        {"TST", "operatoreTest='TST', flagTest='X', "},
        {"fake_no", "operatoreTest='fake_no', flagTest='X', "},
        {"", "operatoreTest='', flagTest='X', "},
    };
    for (const auto& c : cases) {
        Lumo03Fields f = lumo03Pieno();
        f.operatoreTest = c.tester;
        EXPECT_TRUE(sqlUpdateLumo03(f).contains(QString::fromLatin1(c.pieces))) << c.tester;
    }
}

TEST(SqlDeletes, Texts) {
    EXPECT_EQ(sqlDeleteProgetto("5"), "DELETE FROM progetti WHERE idProgetto=5");
    EXPECT_EQ(sqlDeleteAttivita("5", "7"), "DELETE FROM attivita WHERE idProgetto=5 AND idAttivita=7");
    EXPECT_EQ(sqlDeleteLumoXL("5", "9"), "DELETE FROM lumoxl WHERE idProgetto=5 AND idLumoXL=9");
    // The series 'X' is fixed in the intervention delete, and the caller supplies only request and
    // progressivo.
    EXPECT_EQ(sqlDeleteMandatoLumoXL("9", "2"),
              "DELETE FROM mandato_lumoxl WHERE Serie='X' AND idLumoXL=9 AND progressivo=2");
    EXPECT_EQ(sqlDeleteMandatoAttivita("CON", "0", "1000001"),
              "DELETE FROM mandato_attivita WHERE Operatore='CON' AND Anno=0 AND mandato=1000001");
    EXPECT_EQ(sqlDeleteMandatoLumo03("PRG", "0", "300"),
              "DELETE FROM mandato_lumo03 WHERE Operatore='PRG' AND Anno=0 AND mandato=300");
}

TEST(SqlUpdateMandatoLumoXL, GivenAndEmpty) {
    // The series is always 'X', causale always Null and costoInterno always 0. Hours and costs
    // switch the decimal comma to a point.
    EXPECT_EQ(
        sqlUpdateMandatoLumoXL({.idLumoXL = "9",
                                .progressivo = "2",
                                .data = "15/03/2024",
                                .operatore = "TEC",
                                .ore = "2,50",
                                .flagSospeso = "N",
                                .flagDirittoChiamata = "S",
                                .costoEsterno = "10,00",
                                .costoMateriale = "20,00",
                                .valoreMateriale = "30,00",
                                .partenza = "Sede",
                                .mezzo = "Auto",
                                .kmIniziali = "100",
                                .kmFinali = "150"}),
        "UPDATE mandato_lumoxl SET serie='X',data='2024-03-15',causale=Null,operatore='TEC',ore=2.50,"
        "flagSospeso='N',flagDirittoChiamata='S',costoInterno=0,costoEsterno=10.00,costoMateriale=20.00,"
        "valoreMateriale=30.00,partenza='Sede',mezzo='Auto',kmIniziali=100,kmFinali=150 "
        "WHERE idLumoXL=9 AND progressivo=2");
    // Even with only the keys, serie='X' and costoInterno=0 are still written.
    EXPECT_EQ(
        sqlUpdateMandatoLumoXL({.idLumoXL = "9", .progressivo = "2"}),
        "UPDATE mandato_lumoxl SET serie='X',data=Null,causale=Null,operatore=Null,ore=Null,flagSospeso=Null,"
        "flagDirittoChiamata=Null,costoInterno=0,costoEsterno=Null,costoMateriale=Null,valoreMateriale=Null,"
        "partenza=Null,mezzo=Null,kmIniziali=Null,kmFinali=Null WHERE idLumoXL=9 AND progressivo=2");
}

TEST(SqlUpdateMandatoAttivita, GivenAndEmpty) {
    // The WHERE clause uses mandato alone. Operator and date are assigned in SET, and anno appears
    // nowhere in the text.
    EXPECT_EQ(
        sqlUpdateMandatoAttivita({.mandato = "1000001",
                                  .anno = "0",
                                  .operatore = "CON",
                                  .data = "15/03/2024",
                                  .idProgetto = "5",
                                  .idAttivita = "7",
                                  .causale = "F",
                                  .oreContratto = "1,50",
                                  .oreExtraContratto = "0,25",
                                  .orePerse = "0,00",
                                  .durataHL = "00:15",
                                  .flagTrasferta = "N",
                                  .flagDirittoChiamata = "S",
                                  .partenza = "Sede",
                                  .mezzo = "Auto",
                                  .kmIniziali = "10",
                                  .kmFinali = "20",
                                  .idLumo03 = "11"}),
        "UPDATE mandato_attivita SET Operatore='CON',data='2024-03-15',idProgetto=5,idAttivita=7,causale='F',"
        "oreContratto=1.50,oreExtraContratto=0.25,orePerse=0.00,durataHL='00:15:00',flagDirittoChiamata='S',"
        "flagTrasferta='N',idLumo03=11,partenza='Sede',mezzo='Auto',kmIniziali=10,kmFinali=20 "
        "WHERE mandato=1000001");
    // An empty operator is written as '' rather than Null, unlike every other empty field.
    EXPECT_EQ(
        sqlUpdateMandatoAttivita({.mandato = "1000001", .anno = "0"}),
        "UPDATE mandato_attivita SET Operatore='',data=Null,idProgetto=Null,idAttivita=Null,causale=Null,"
        "oreContratto=Null,oreExtraContratto=Null,orePerse=Null,durataHL=Null,flagDirittoChiamata=Null,"
        "flagTrasferta=Null,idLumo03=Null,partenza=Null,mezzo=Null,kmIniziali=Null,kmFinali=Null "
        "WHERE mandato=1000001");
}

TEST(SqlUpdateMandatoAttivita, Durations) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"00:15", "'00:15:00'"}, {"1:05", "'01:05:00'"}, {"02:30:10", "'02:30:10'"}};
    // H:mm and HH:mm are padded to HH:mm:ss, so 1:05 becomes 01:05:00, and given seconds are kept.
    for (const auto& c : cases)
        EXPECT_TRUE(sqlUpdateMandatoAttivita({.mandato = "1", .durataHL = c.in})
                        .contains(QStringLiteral("durataHL=") + QString::fromLatin1(c.out) + ","))
            << c.in;
    // A bare number, minutes above 59, letters or trailing text are refused with VelmaroError
    // before any statement exists.
    for (const char* bad : {"15", "00:75", "ab:cd", "00:15' OR '1'='1"})
        EXPECT_THROW(sqlUpdateMandatoAttivita({.mandato = "1", .durataHL = bad}), VelmaroError) << bad;
}

TEST(SqlUpdateMandatoLumo03, YearCondition) {
    const MandatoLumo03Fields given{.mandato = "300",
                                    .anno = "0",
                                    .operatore = "PRG",
                                    .data = "15/03/2024",
                                    .idLumo03 = "11",
                                    .oreLavorate = "3,75",
                                    .partenza = "Sede",
                                    .mezzo = "Auto",
                                    .kmIniziali = "10",
                                    .kmFinali = "20"};
    // idLumo03 is quoted here, unlike other keys, and a space follows its comma.
    EXPECT_EQ(sqlUpdateMandatoLumo03(given),
              "UPDATE mandato_lumo03 SET data='2024-03-15',idLumo03='11', oreLavorate=3.75,partenza='Sede',"
              "mezzo='Auto',kmIniziali=10,kmFinali=20 WHERE operatore='PRG' AND anno=0 AND mandato=300");
    // An empty year becomes "anno is NULL" in the WHERE clause instead of being refused.
    EXPECT_EQ(sqlUpdateMandatoLumo03({.mandato = "300", .operatore = "PRG"}),
              "UPDATE mandato_lumo03 SET data=Null,idLumo03=Null,oreLavorate=Null,partenza=Null,mezzo=Null,"
              "kmIniziali=Null,kmFinali=Null WHERE operatore='PRG' AND anno is NULL AND mandato=300");
}

// Full closing fields in normal mode, from modoIntervento(""), for the exact-text comparison and
// as a base for the SILENT variant.
ChiusuraLumoXLFields chiusuraPiena() {
    return {.idProgetto = "5",
            .idLumoXL = "9",
            .causaleChiusura = "A1",
            .tipoTariffa = "N",
            .importoFattura = "100,00",
            .importoAlternativo = "50,00",
            .dataChiusura = "15/03/2024",
            .stato = "C",
            .costoEsterno = "10,00",
            .costoMateriale = "20,00",
            .valoreMateriale = "30,00",
            .ore = "2,50",
            .modo = modoIntervento("")};
}

TEST(SqlChiusuraLumoXL, ClosingDateAndStateAndSilentMode) {
    EXPECT_EQ(
        sqlChiusuraLumoXL(chiusuraPiena()),
        "UPDATE lumoxl SET causaleChiusura='A1',tipoTariffa='N',importoFattura=100.00,costoEsterno=10.00, "
        "costoMateriale=20.00,valoreMateriale=30.00,ore=2.50,dataChiusura='2024-03-15',stato='C',"
        "importoAlternativo=50.00 WHERE idProgetto=5 AND idLumoXL=9");
    // With empty fields the statement has no dataChiusura or stato piece at all, so the stored
    // values stay. Only uppercase SILENT inserts stato='A' before importoAlternativo.
    const QString emptyHead = "UPDATE lumoxl SET causaleChiusura=Null,tipoTariffa=Null,importoFattura=Null,"
                              "costoEsterno=Null,costoMateriale=Null,valoreMateriale=Null,ore=Null,";
    const QString tail = "importoAlternativo=Null WHERE idProgetto=5 AND idLumoXL=9";
    const struct {
        const char* modo;
        const char* middle;
    } cases[] = {{"", ""}, {"SILENT", "stato='A',"}, {"silent", ""}, {"NORMAL", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(sqlChiusuraLumoXL({.idProgetto = "5", .idLumoXL = "9", .modo = modoIntervento(c.modo)}),
                  emptyHead + QString::fromLatin1(c.middle) + tail)
            << c.modo;
    // In SILENT mode a given state is written as given instead of 'A'.
    ChiusuraLumoXLFields silentWithState = chiusuraPiena();
    silentWithState.modo = modoIntervento("SILENT");
    EXPECT_TRUE(sqlChiusuraLumoXL(silentWithState).contains("dataChiusura='2024-03-15',stato='C',importo"));
}

TEST(SqlRiaperturaLumoXL, AlwaysReopens) {
    // Reopening always writes dataChiusura NULL and stato 'A'. Empty costs and hours become Null.
    EXPECT_EQ(sqlRiaperturaLumoXL("5", "9", "10,00", "", "", "2,50"),
              "UPDATE lumoxl SET dataChiusura=NULL,stato='A',costoEsterno=10.00,costoMateriale=Null,"
              "valoreMateriale=Null,ore=2.50 WHERE idProgetto=5 AND idLumoXL=9");
    EXPECT_EQ(sqlRiaperturaLumoXL("5", "9", "", "", "", ""),
              "UPDATE lumoxl SET dataChiusura=NULL,stato='A',costoEsterno=Null,costoMateriale=Null,"
              "valoreMateriale=Null,ore=Null WHERE idProgetto=5 AND idLumoXL=9");
    // An empty invoice amount becomes Null, and "1,5" becomes 1.5 without padding to two decimals.
    EXPECT_EQ(sqlUpdateImportoFatturaLumoXL("5", "9", ""),
              "UPDATE lumoxl SET importoFattura=Null WHERE idProgetto=5 AND idLumoXL=9");
    EXPECT_EQ(sqlUpdateImportoFatturaLumoXL("5", "9", "1,5"),
              "UPDATE lumoxl SET importoFattura=1.5 WHERE idProgetto=5 AND idLumoXL=9");
}

// Texts are escaped inside their quotes; bare values and dates that are not
// what they claim to be are refused before any statement exists.
TEST(SqlBuildersSafety, QuotesEscapedAndBareValuesChecked) {
    ProgettoFields f = progettoPieno();
    f.referente = "D'Angelo \\ x";
    // The quote gets a backslash and the backslash is doubled, inside single quotes.
    EXPECT_TRUE(sqlUpdateProgetto(f).contains("referente='D\\'Angelo \\\\ x',"))
        << sqlUpdateProgetto(f).toStdString();

    // Each call must throw VelmaroError with kErrTypeMismatch: keys that are not numbers, an empty
    // key, and an empty year in a delete (unlike the update, where an empty year becomes IS NULL).
    // So must a number with commas, a date with trailing text, and the impossible date 31/02.
    const std::function<void()> refused[] = {
        [] { sqlDeleteProgetto("1 OR 1=1"); },
        [] { sqlDeleteProgetto(""); },
        [] { sqlDeleteAttivita("5", "7;DROP TABLE attivita"); },
        [] { sqlDeleteMandatoAttivita("CON", "", "1"); },
        [] { sqlDeleteMandatoLumo03("PRG", "0", "1 OR 1=1"); },
        [] { sqlDeleteMandatoLumoXL("9", "2 OR 1=1"); },
        [] { sqlUpdateAttivita({.idProgetto = "5", .idAttivita = "7 OR 1=1"}); },
        [] {
            ProgettoFields p = progettoPieno();
            p.budget = "1 OR 1=1";
            sqlUpdateProgetto(p);
        },
        [] {
            ProgettoFields p = progettoPieno();
            p.confermaNumero = "1,2,3";
            sqlUpdateProgetto(p);
        },
        [] {
            ProgettoFields p = progettoPieno();
            p.dataRichiesta = "01/01/2024' OR '1'='1";
            sqlUpdateProgetto(p);
        },
        [] {
            ProgettoFields p = progettoPieno();
            p.dataRichiesta = "31/02/2024";
            sqlUpdateProgetto(p);
        },
        [] { sqlUpdateMandatoAttivita({.mandato = "1", .idProgetto = "5 OR 1=1"}); },
        [] { sqlUpdateMandatoLumo03({.mandato = "1", .anno = "0 OR 1=1", .operatore = "PRG"}); },
        [] { sqlUpdateLumo03({.idProgetto = "5, stato='Z'", .idLumo03 = "11"}); },
        [] { sqlChiusuraLumoXL({.idProgetto = "5", .idLumoXL = "9", .ore = "2 OR 1=1"}); },
        [] { sqlRiaperturaLumoXL("5", "9 OR 1=1", "", "", "", ""); },
    };
    // The index names the failing case in the messages.
    int i = 0;
    for (const auto& call : refused) {
        try {
            call();
            // Reached only when the call built a statement instead of throwing.
            ADD_FAILURE() << "case " << i << " built a statement";
        } catch (const VelmaroError& e) {
            // A VelmaroError with another number also fails. Any other exception type escapes the
            // loop and fails the test.
            EXPECT_EQ(e.number(), kErrTypeMismatch) << "case " << i;
        }
        ++i;
    }
    // A quote in the operator of a delete is escaped in the same way.
    EXPECT_EQ(sqlDeleteMandatoAttivita("D'Angelo", "0", "1"),
              "DELETE FROM mandato_attivita WHERE Operatore='D\\'Angelo' AND Anno=0 AND mandato=1");
}

} // namespace
