#pragma once

#include "db/modointervento.h"
#include "db/odbcconnection.h"

#include <QString>

// Builders of the UPDATE and DELETE statements of the work records and time
// sheets. Field values come as the texts the windows hold: an exactly empty
// text writes Null (or the fixed value each column has for it), numbers may
// carry a decimal comma, dates are dd/mm/yyyy. Texts are escaped inside their
// quotes; every value written bare must be wholly a number and every date a
// real date, otherwise the builder throws VelmaroError(kErrTypeMismatch)
// naming the column. The window executes the text it gets.
//
// The field structs list the values in the order the windows pass them;
// designated initialisers keep the calls readable.

struct ProgettoFields {
    QString idProgetto{}, TipologiaProgetto{}, gestore{}, commerciale{}, ditta{}, referente{},
        dataRichiesta{}, dataConsegna{}, dataAccettazione{}, stato{}, dataStato{}, priorita{}, budget{},
        confermaSerie{}, confermaAnno{}, confermaNumero{}, confermaDettaglio{}, confermaRiga{};
};
QString sqlUpdateProgetto(const ProgettoFields& f);

struct AttivitaFields {
    QString idProgetto{}, idAttivita{}, operatore{}, responsabile{}, tipoAttivita{}, dataConsegna{}, stato{},
        dataStato{}, extraFatturazione{}, dataAssegnata{}, fasciaAssegnata{}, orePreviste{},
        forfaitPrevisto{};
};
QString sqlUpdateAttivita(const AttivitaFields& f);

struct LumoXLFields {
    QString idProgetto{}, idLumoXL{}, dataApertura{}, dataAssegnata{}, dataChiusura{}, richiedente{},
        tecnico{}, clienteRichiedente{}, riferimentoChiamataCliente{}, causale{}, causaleChiusura{},
        tipoTariffa{}, importoFattura{}, fasciaAssegnata{}, stato{}, costoEsterno{}, costoInterno{},
        costoMateriale{}, valoreMateriale{}, flagSospeso{}, ore{}, ConfermaSerie{}, ConfermaAnno{},
        ConfermaNumero{}, ConfermaDettaglio{}, ConfermaRiga{}, importoAlternativo{}, orePreviste{},
        forfaitPrevisto{}, descrizioneSezioneContratto{}, flagContratto{};
};
QString sqlUpdateLumoXL(const LumoXLFields& f);

// The two pseudo-testers of a work order: a test with no particular tester,
// and no test.
inline const QString kFakeTesterSi = QStringLiteral("FAKE_SI");
inline const QString kFakeTesterNo = QStringLiteral("FAKE_NO");

struct Lumo03Fields {
    QString idProgetto{}, idLumo03{}, dataApertura{}, richiedente{}, clienteRichiedente{}, destinazione{},
        priorita{}, oreProgrammazionePreviste{}, oreDaFatturare{}, importo{}, reparto{}, documentazione{},
        modulo{}, programmatore{}, dataAssegnata{}, fasciaAssegnata{}, stato{}, dataStato{},
        dataAccettazione{}, dataOfferta{}, dataConsegna{}, ConfermaSerie{}, ConfermaAnno{}, ConfermaNumero{},
        ConfermaDettaglio{}, ConfermaRiga{}, dataFineProgrammazione{}, test{};
    qint16 prioritaOperatore = 0; // written only when above 0
    QString Prerequisiti{}, ProgrammiInteressati{}, TipoSpedizione{}, DataSpedizione{}, DataConcordata{},
        ChiAvvisaIlCliente{}, operatoreTest{};
};
QString sqlUpdateLumo03(const Lumo03Fields& f);

// Deletions.
QString sqlDeleteProgetto(const QString& idProgetto);
QString sqlDeleteAttivita(const QString& idProgetto, const QString& idAttivita);
QString sqlDeleteLumoXL(const QString& idProgetto, const QString& idLumoXL);
QString sqlDeleteMandatoLumoXL(const QString& idLumoXL, const QString& progressivo);
QString sqlDeleteMandatoAttivita(const QString& operatore, const QString& anno, const QString& mandato);
QString sqlDeleteMandatoLumo03(const QString& operatore, const QString& anno, const QString& mandato);

// Runs "SELECT * FROM mandato_attivita WHERE MANDATO=<mandato>" on the
// connection and returns the result set; the operator and the year do not
// enter the statement. Failures reach the caller.
RecordSet selectMandatoAttivita(const QString& operatore, const QString& anno, const QString& mandato);

struct MandatoLumoXLFields {
    QString idLumoXL{}, progressivo{}, data{}, operatore{}, ore{}, flagSospeso{}, flagDirittoChiamata{},
        costoEsterno{}, costoMateriale{}, valoreMateriale{}, partenza{}, mezzo{}, kmIniziali{}, kmFinali{};
};
QString sqlUpdateMandatoLumoXL(const MandatoLumoXLFields& f);

struct MandatoAttivitaFields {
    QString mandato{}, anno{}, operatore{}, data{}, idProgetto{}, idAttivita{}, causale{}, oreContratto{},
        oreExtraContratto{}, orePerse{}, durataHL{}, flagTrasferta{}, flagDirittoChiamata{}, partenza{},
        mezzo{}, kmIniziali{}, kmFinali{}, idLumo03{};
};
QString sqlUpdateMandatoAttivita(const MandatoAttivitaFields& f);

struct MandatoLumo03Fields {
    QString mandato{}, anno{}, operatore{}, data{}, idLumo03{}, oreLavorate{}, partenza{}, mezzo{},
        kmIniziali{}, kmFinali{};
};
QString sqlUpdateMandatoLumo03(const MandatoLumo03Fields& f);

struct ChiusuraLumoXLFields {
    QString idProgetto{}, idLumoXL{}, causaleChiusura{}, tipoTariffa{}, importoFattura{},
        importoAlternativo{}, dataChiusura{}, stato{}, costoEsterno{}, costoMateriale{}, valoreMateriale{},
        ore{};
    ModoIntervento modo = ModoIntervento::Normale;
};
QString sqlChiusuraLumoXL(const ChiusuraLumoXLFields& f);

QString sqlRiaperturaLumoXL(const QString& idProgetto, const QString& idLumoXL, const QString& costoEsterno,
                            const QString& costoMateriale, const QString& valoreMateriale,
                            const QString& ore);
QString sqlUpdateImportoFatturaLumoXL(const QString& idProgetto, const QString& idLumoXL,
                                      const QString& importoFattura);

// The technician time sheet's two fixed database sequences on LumoConn, each
// statement run right after it is built, all in one transaction (joined to the
// caller's, when one is open). The back office comes first and the key row
// of a new intervention is inserted by the window.
//
// Saving an intervention: its UPDATE, the request's closing data, then its
// note and description through their named commands (empty text: Null). Its
// row gone throws kErroreRigaAssente (db/rigaattesa.h).
void salvaInterventoLumoXL(const MandatoLumoXLFields& intervento, const ChiusuraLumoXLFields& chiusura,
                           const QString& note, const QString& descrizione);
// Deleting an intervention: its DELETE, the request reopened with the totals
// of the remaining interventions, then the request's amount to invoice Null.
// Nowhere in the database, it is deleted already; still there under another
// series, it throws kErroreRigaAssente.
void cancellaInterventoLumoXL(const QString& idProgetto, const QString& idLumoXL, const QString& progressivo,
                              const QString& costoEsterno, const QString& costoMateriale,
                              const QString& valoreMateriale, const QString& ore);
