/*
 * Builds the UPDATE texts for progetti, attivita, lumoxl and lumo03 from the texts the windows
 * hold. Each statement is assembled from setList runs, whose entries give the column kind, its
 * name, its value, the text that follows a written value and the text written instead for an empty
 * one. Conditional columns are spliced between runs. The WHERE clause comes last, its keys checked
 * by requireSqlInteger, which gives them no Null fallback. Each run but the last ends its entries
 * in a comma, and the last entry of the last run ends in a space, so WHERE follows directly.
 */
#include "db/sqlbuilders.h"

#include "db/sqlpieces.h"
#include "db/sqlquote.h"

using namespace Qt::Literals::StringLiterals;
using sqlpieces::Col;
using sqlpieces::setList;

QString sqlUpdateProgetto(const ProgettoFields& f) {
    QString s = u"UPDATE progetti SET "_s;
    // The stato entry is followed by a comma and a space, so the optional dataApertura entry, or
    // the conferma run, starts after a space. For stato "C" no dataApertura is written. For "A" it
    // copies dataStato, and an empty dataStato writes Null there too.
    s += setList({
        {Col::Date, u"dataRichiesta"_s, f.dataRichiesta, u","_s, u"Null,"_s},
        {Col::Date, u"dataConsegna"_s, f.dataConsegna, u","_s, u"Null,"_s},
        {Col::Date, u"dataAccettazione"_s, f.dataAccettazione, u","_s, u"Null,"_s},
        {Col::Date, u"dataStato"_s, f.dataStato, u","_s, u"Null,"_s},
        {Col::Number, u"budget"_s, f.budget, u","_s, u"Null, "_s},
        {Col::Text, u"priorita"_s, f.priorita, u","_s, u"Null,"_s},
        {Col::Text, u"referente"_s, f.referente, u","_s, u"Null,"_s},
        {Col::Text, u"gestore"_s, f.gestore, u","_s, u"Null,"_s},
        {Col::Text, u"commerciale"_s, f.commerciale, u","_s, u"Null,"_s},
        {Col::Text, u"ditta"_s, f.ditta, u","_s, u"null,"_s},
        {Col::Text, u"TipologiaProgetto"_s, f.TipologiaProgetto, u","_s, u"null,"_s},
        {Col::Text, u"stato"_s, f.stato, u", "_s, u"Null, "_s},
    });
    // A project opened now takes its opening date from the state date.
    if (f.stato == u"A"_s)
        s += setList({
            {Col::Date, u"dataApertura"_s, f.dataStato, u","_s, u"Null,"_s},
        });
    // confermaRiga is the statement's last SET entry, so both its separator and its Null text end
    // in a space rather than a comma.
    s += setList({
        {Col::Text, u"confermaSerie"_s, f.confermaSerie, u","_s, u"null,"_s},
        {Col::Text, u"confermaAnno"_s, f.confermaAnno, u","_s, u"null,"_s},
        {Col::Number, u"confermaNumero"_s, f.confermaNumero, u","_s, u"null,"_s},
        {Col::Number, u"confermaDettaglio"_s, f.confermaDettaglio, u","_s, u"null,"_s},
        {Col::Number, u"confermaRiga"_s, f.confermaRiga, u" "_s, u"null "_s},
    });
    // The key must be wholly an integer, else kErrTypeMismatch naming idProgetto is thrown.
    s += u"WHERE idProgetto="_s + requireSqlInteger(f.idProgetto, u"idProgetto"_s);
    return s;
}

// Same shape as the project update: dataApertura is written only for stato "A", copied from
// dataStato, and the row is keyed by project and activity together.
QString sqlUpdateAttivita(const AttivitaFields& f) {
    QString s = u"UPDATE attivita SET "_s;
    s += setList({
        {Col::Text, u"operatore"_s, f.operatore, u","_s, u"Null,"_s},
        {Col::Text, u"responsabile"_s, f.responsabile, u","_s, u"Null,"_s},
        {Col::Text, u"tipoAttivita"_s, f.tipoAttivita, u","_s, u"Null,"_s},
        {Col::Date, u"dataConsegna"_s, f.dataConsegna, u","_s, u"Null,"_s},
        {Col::Text, u"stato"_s, f.stato, u","_s, u"Null,"_s},
        {Col::Date, u"dataStato"_s, f.dataStato, u","_s, u"Null,"_s},
    });
    // The comparison is exact, so "a" or " A" leaves the opening date untouched.
    if (f.stato == u"A"_s)
        s += setList({
            {Col::Date, u"dataApertura"_s, f.dataStato, u","_s, u"Null,"_s},
        });
    s += setList({
        {Col::Date, u"dataAssegnata"_s, f.dataAssegnata, u","_s, u"Null,"_s},
        {Col::Text, u"fasciaAssegnata"_s, f.fasciaAssegnata, u","_s, u"Null,"_s},
        {Col::Number, u"orePreviste"_s, f.orePreviste, u","_s, u"Null,"_s},
        {Col::Number, u"forfaitPrevisto"_s, f.forfaitPrevisto, u","_s, u"Null,"_s},
        {Col::Text, u"extraFatturazione"_s, f.extraFatturazione, u" "_s, u"Null "_s},
    });
    s += u"WHERE idProgetto="_s + requireSqlInteger(f.idProgetto, u"idProgetto"_s) + u" AND "_s +
         u"idAttivita="_s + requireSqlInteger(f.idAttivita, u"idAttivita"_s);
    return s;
}

// Writes every lumoxl column the window passes, in two runs with the fixed flagFatturato text
// between them; this builder has no conditional columns.
QString sqlUpdateLumoXL(const LumoXLFields& f) {
    QString s = u"UPDATE lumoxl SET "_s;
    s += setList({
        {Col::Date, u"dataApertura"_s, f.dataApertura, u","_s, u"Null,"_s},
        {Col::Date, u"dataAssegnata"_s, f.dataAssegnata, u","_s, u"Null,"_s},
        {Col::Date, u"dataChiusura"_s, f.dataChiusura, u","_s, u"Null,"_s},
        {Col::Text, u"richiedente"_s, f.richiedente, u","_s, u"Null,"_s},
        {Col::Text, u"tecnico"_s, f.tecnico, u","_s, u"Null,"_s},
        {Col::Text, u"clienteRichiedente"_s, f.clienteRichiedente, u","_s, u"Null,"_s},
        {Col::Text, u"riferimentoChiamataCliente"_s, f.riferimentoChiamataCliente, u","_s, u"Null,"_s},
        {Col::Text, u"causale"_s, f.causale, u","_s, u"Null,"_s},
        {Col::Text, u"causaleChiusura"_s, f.causaleChiusura, u","_s, u"Null,"_s},
        {Col::Text, u"tipoTariffa"_s, f.tipoTariffa, u","_s, u"Null,"_s},
        {Col::Number, u"importoFattura"_s, f.importoFattura, u","_s, u"Null,"_s},
        {Col::Number, u"importoAlternativo"_s, f.importoAlternativo, u","_s, u"Null,"_s},
        {Col::Number, u"forfaitPrevisto"_s, f.forfaitPrevisto, u","_s, u"Null,"_s},
        {Col::Number, u"orePreviste"_s, f.orePreviste, u","_s, u"Null,"_s},
        {Col::Text, u"fasciaAssegnata"_s, f.fasciaAssegnata, u","_s, u"Null,"_s},
        {Col::Text, u"stato"_s, f.stato, u","_s, u"Null,"_s},
        {Col::Number, u"costoEsterno"_s, f.costoEsterno, u","_s, u"Null,"_s},
        {Col::Number, u"costoInterno"_s, f.costoInterno, u","_s, u"Null,"_s},
        {Col::Number, u"costoMateriale"_s, f.costoMateriale, u","_s, u"Null,"_s},
        {Col::Number, u"valoreMateriale"_s, f.valoreMateriale, u","_s, u"Null,"_s},
        {Col::Text, u"descrizioneSezioneContratto"_s, f.descrizioneSezioneContratto, u","_s, u"Null,"_s},
        {Col::Text, u"flagContratto"_s, f.flagContratto, u","_s, u"Null,"_s},
    });
    // Invoicing is the back office's business: a saved request is never marked invoiced.
    s += u"flagFatturato=Null,"_s;
    // The run resumes after the fixed flagFatturato text, which already ends in a comma;
    // ConfermaRiga's trailing space leads into WHERE.
    s += setList({
        {Col::Text, u"flagSospeso"_s, f.flagSospeso, u","_s, u"Null,"_s},
        {Col::Number, u"ore"_s, f.ore, u","_s, u"Null,"_s},
        {Col::Text, u"ConfermaSerie"_s, f.ConfermaSerie, u","_s, u"Null,"_s},
        {Col::Text, u"ConfermaAnno"_s, f.ConfermaAnno, u","_s, u"Null,"_s},
        {Col::Number, u"ConfermaNumero"_s, f.ConfermaNumero, u","_s, u"Null,"_s},
        {Col::Number, u"ConfermaDettaglio"_s, f.ConfermaDettaglio, u","_s, u"Null,"_s},
        {Col::Number, u"ConfermaRiga"_s, f.ConfermaRiga, u" "_s, u"Null "_s},
    });
    s += u"WHERE idProgetto="_s + requireSqlInteger(f.idProgetto, u"idProgetto"_s) + u" AND "_s +
         u"idLumoXL="_s + requireSqlInteger(f.idLumoXL, u"idLumoXL"_s);
    return s;
}

// The key is idLumo03 alone. idProgetto sits in the SET list as a bare integer, checked like a
// key, so a changed project moves the order.
QString sqlUpdateLumo03(const Lumo03Fields& f) {
    // A work order can move to another project, so the project is written too.
    QString s =
        u"UPDATE lumo03 SET idProgetto="_s + requireSqlInteger(f.idProgetto, u"idProgetto"_s) + u", "_s;
    // From ConfermaRiga on, separators carry a space after the comma, so the optional
    // prioritaOperatore text that follows matches them.
    s += setList({
        {Col::Date, u"dataApertura"_s, f.dataApertura, u","_s, u"Null,"_s},
        {Col::Date, u"dataAssegnata"_s, f.dataAssegnata, u","_s, u"Null,"_s},
        {Col::Date, u"dataStato"_s, f.dataStato, u","_s, u"Null,"_s},
        {Col::Date, u"dataAccettazione"_s, f.dataAccettazione, u","_s, u"Null,"_s},
        {Col::Date, u"dataOfferta"_s, f.dataOfferta, u","_s, u"Null,"_s},
        {Col::Date, u"dataConsegna"_s, f.dataConsegna, u","_s, u"Null,"_s},
        {Col::Text, u"richiedente"_s, f.richiedente, u","_s, u"Null,"_s},
        {Col::Text, u"clienteRichiedente"_s, f.clienteRichiedente, u","_s, u"Null,"_s},
        {Col::Text, u"destinazione"_s, f.destinazione, u","_s, u"Null,"_s},
        {Col::Text, u"priorita"_s, f.priorita, u","_s, u"Null,"_s},
        {Col::Number, u"oreProgrammazionePreviste"_s, f.oreProgrammazionePreviste, u","_s, u"Null,"_s},
        {Col::Number, u"oreDaFatturare"_s, f.oreDaFatturare, u","_s, u"Null,"_s},
        {Col::Number, u"importo"_s, f.importo, u","_s, u"Null,"_s},
        {Col::Text, u"reparto"_s, f.reparto, u","_s, u"Null,"_s},
        {Col::Text, u"documentazione"_s, f.documentazione, u","_s, u"Null,"_s},
        {Col::Text, u"modulo"_s, f.modulo, u","_s, u"Null,"_s},
        {Col::Text, u"programmatore"_s, f.programmatore, u","_s, u"Null,"_s},
        {Col::Text, u"fasciaAssegnata"_s, f.fasciaAssegnata, u","_s, u"Null,"_s},
        {Col::Text, u"stato"_s, f.stato, u","_s, u"Null,"_s},
        {Col::Text, u"ConfermaSerie"_s, f.ConfermaSerie, u","_s, u"Null,"_s},
        {Col::Text, u"ConfermaAnno"_s, f.ConfermaAnno, u","_s, u"Null,"_s},
        {Col::Number, u"ConfermaNumero"_s, f.ConfermaNumero, u","_s, u"Null,"_s},
        {Col::Number, u"ConfermaDettaglio"_s, f.ConfermaDettaglio, u","_s, u"Null,"_s},
        {Col::Number, u"ConfermaRiga"_s, f.ConfermaRiga, u", "_s, u"Null, "_s},
        {Col::Date, u"dataFineProgrammazione"_s, f.dataFineProgrammazione, u", "_s, u"Null, "_s},
    });
    // The queue position is only written once the order is in a queue.
    if (f.prioritaOperatore > 0)
        s += u"prioritaOperatore="_s + QString::number(f.prioritaOperatore) + u", "_s;
    // In this run an empty text writes '' instead of Null, and an empty TipoSpedizione writes
    // 'LIBERA'; only the two dates still write Null.
    s += setList({
        {Col::Text, u"test"_s, f.test, u", "_s, u"'', "_s},
        {Col::Text, u"Prerequisiti"_s, f.Prerequisiti, u", "_s, u"'', "_s},
        {Col::Text, u"ProgrammiInteressati"_s, f.ProgrammiInteressati, u", "_s, u"'', "_s},
        {Col::Text, u"TipoSpedizione"_s, f.TipoSpedizione, u", "_s, u"'LIBERA', "_s},
        {Col::Date, u"DataSpedizione"_s, f.DataSpedizione, u", "_s, u"Null, "_s},
        {Col::Date, u"DataConcordata"_s, f.DataConcordata, u", "_s, u"Null, "_s},
    });
    // The pseudo-testers are no user: they only decide the test flag.
    const bool fakeTester = f.operatoreTest == kFakeTesterSi || f.operatoreTest == kFakeTesterNo;
    // FAKE_SI or FAKE_NO clears operatoreTest. Any other text, empty included, goes through
    // setList, where an empty one writes ''.
    s += fakeTester ? u"operatoreTest=Null, "_s
                    : setList({{Col::Text, u"operatoreTest"_s, f.operatoreTest, u", "_s, u"'', "_s}});
    // flagTest is 'X' for every operatoreTest except FAKE_NO, an empty one included. FAKE_SI gives
    // operatoreTest=Null, flagTest='X'; an operator code gives that code quoted and flagTest='X'.
    s += f.operatoreTest == kFakeTesterNo ? u"flagTest=' ', "_s : u"flagTest='X', "_s;
    // ChiAvvisaIlCliente closes the SET list with a trailing space, so the WHERE text is appended
    // without one of its own.
    s += setList({
        {Col::Text, u"ChiAvvisaIlCliente"_s, f.ChiAvvisaIlCliente, u" "_s, u"'' "_s},
    });
    s += u"WHERE idLumo03="_s + requireSqlInteger(f.idLumo03, u"idLumo03"_s);
    return s;
}
