#include "db/sqlbuilders.h"

#include "db/sqlpieces.h"
#include "db/sqlquote.h"

using namespace Qt::Literals::StringLiterals;
using sqlpieces::date;
using sqlpieces::number;
using sqlpieces::text;

QString sqlUpdateProgetto(const ProgettoFields& f) {
    QString s = u"UPDATE progetti SET "_s;
    s += date(u"dataRichiesta"_s, f.dataRichiesta, u","_s, u"dataRichiesta=Null,"_s);
    s += date(u"dataConsegna"_s, f.dataConsegna, u","_s, u"dataConsegna=Null,"_s);
    s += date(u"dataAccettazione"_s, f.dataAccettazione, u","_s, u"dataAccettazione=Null,"_s);
    s += date(u"dataStato"_s, f.dataStato, u","_s, u"dataStato=Null,"_s);
    s += number(u"budget"_s, f.budget, u","_s, u"budget=Null, "_s);
    s += text(u"priorita"_s, f.priorita, u","_s, u"priorita=Null,"_s);
    s += text(u"referente"_s, f.referente, u","_s, u"referente=Null,"_s);
    s += text(u"gestore"_s, f.gestore, u","_s, u"gestore=Null,"_s);
    s += text(u"commerciale"_s, f.commerciale, u","_s, u"commerciale=Null,"_s);
    s += text(u"ditta"_s, f.ditta, u","_s, u"ditta=null,"_s);
    s += text(u"TipologiaProgetto"_s, f.TipologiaProgetto, u","_s, u"TipologiaProgetto=null,"_s);
    s += text(u"stato"_s, f.stato, u", "_s, u"stato=Null, "_s);
    // A project opened now takes its opening date from the state date.
    if (f.stato == u"A"_s)
        s += date(u"dataApertura"_s, f.dataStato, u","_s, u"dataApertura=Null,"_s);
    s += text(u"confermaSerie"_s, f.confermaSerie, u","_s, u"confermaSerie=null,"_s);
    s += text(u"confermaAnno"_s, f.confermaAnno, u","_s, u"confermaAnno=null,"_s);
    s += number(u"confermaNumero"_s, f.confermaNumero, u","_s, u"confermaNumero=null,"_s);
    s += number(u"confermaDettaglio"_s, f.confermaDettaglio, u","_s, u"confermaDettaglio=null,"_s);
    s += number(u"confermaRiga"_s, f.confermaRiga, u" "_s, u"confermaRiga=null "_s);
    s += u"WHERE idProgetto="_s + requireSqlInteger(f.idProgetto, u"idProgetto"_s);
    return s;
}

QString sqlUpdateAttivita(const AttivitaFields& f) {
    QString s = u"UPDATE attivita SET "_s;
    s += text(u"operatore"_s, f.operatore, u","_s, u"operatore=Null,"_s);
    s += text(u"responsabile"_s, f.responsabile, u","_s, u"responsabile=Null,"_s);
    s += text(u"tipoAttivita"_s, f.tipoAttivita, u","_s, u"tipoAttivita=Null,"_s);
    s += date(u"dataConsegna"_s, f.dataConsegna, u","_s, u"dataConsegna=Null,"_s);
    s += text(u"stato"_s, f.stato, u","_s, u"stato=Null,"_s);
    s += date(u"dataStato"_s, f.dataStato, u","_s, u"dataStato=Null,"_s);
    if (f.stato == u"A"_s)
        s += date(u"dataApertura"_s, f.dataStato, u","_s, u"dataApertura=Null,"_s);
    s += date(u"dataAssegnata"_s, f.dataAssegnata, u","_s, u"dataAssegnata=Null,"_s);
    s += text(u"fasciaAssegnata"_s, f.fasciaAssegnata, u","_s, u"fasciaAssegnata=Null,"_s);
    s += number(u"orePreviste"_s, f.orePreviste, u","_s, u"orePreviste=Null,"_s);
    s += number(u"forfaitPrevisto"_s, f.forfaitPrevisto, u","_s, u"forfaitPrevisto=Null,"_s);
    s += text(u"extraFatturazione"_s, f.extraFatturazione, u" "_s, u"extraFatturazione=Null "_s);
    s += u"WHERE idProgetto="_s + requireSqlInteger(f.idProgetto, u"idProgetto"_s) + u" AND "_s +
         u"idAttivita="_s + requireSqlInteger(f.idAttivita, u"idAttivita"_s);
    return s;
}

QString sqlUpdateLumoXL(const LumoXLFields& f) {
    QString s = u"UPDATE lumoxl SET "_s;
    s += date(u"dataApertura"_s, f.dataApertura, u","_s, u"dataApertura=Null,"_s);
    s += date(u"dataAssegnata"_s, f.dataAssegnata, u","_s, u"dataAssegnata=Null,"_s);
    s += date(u"dataChiusura"_s, f.dataChiusura, u","_s, u"dataChiusura=Null,"_s);
    s += text(u"richiedente"_s, f.richiedente, u","_s, u"richiedente=Null,"_s);
    s += text(u"tecnico"_s, f.tecnico, u","_s, u"tecnico=Null,"_s);
    s += text(u"clienteRichiedente"_s, f.clienteRichiedente, u","_s, u"clienteRichiedente=Null,"_s);
    s += text(u"riferimentoChiamataCliente"_s, f.riferimentoChiamataCliente, u","_s,
              u"riferimentoChiamataCliente=Null,"_s);
    s += text(u"causale"_s, f.causale, u","_s, u"causale=Null,"_s);
    s += text(u"causaleChiusura"_s, f.causaleChiusura, u","_s, u"causaleChiusura=Null,"_s);
    s += text(u"tipoTariffa"_s, f.tipoTariffa, u","_s, u"tipoTariffa=Null,"_s);
    s += number(u"importoFattura"_s, f.importoFattura, u","_s, u"importoFattura=Null,"_s);
    s += number(u"importoAlternativo"_s, f.importoAlternativo, u","_s, u"importoAlternativo=Null,"_s);
    s += number(u"forfaitPrevisto"_s, f.forfaitPrevisto, u","_s, u"forfaitPrevisto=Null,"_s);
    s += number(u"orePreviste"_s, f.orePreviste, u","_s, u"orePreviste=Null,"_s);
    s += text(u"fasciaAssegnata"_s, f.fasciaAssegnata, u","_s, u"fasciaAssegnata=Null,"_s);
    s += text(u"stato"_s, f.stato, u","_s, u"stato=Null,"_s);
    s += number(u"costoEsterno"_s, f.costoEsterno, u","_s, u"costoEsterno=Null,"_s);
    s += number(u"costoInterno"_s, f.costoInterno, u","_s, u"costoInterno=Null,"_s);
    s += number(u"costoMateriale"_s, f.costoMateriale, u","_s, u"costoMateriale=Null,"_s);
    s += number(u"valoreMateriale"_s, f.valoreMateriale, u","_s, u"valoreMateriale=Null,"_s);
    s += text(u"descrizioneSezioneContratto"_s, f.descrizioneSezioneContratto, u","_s,
              u"descrizioneSezioneContratto=Null,"_s);
    s += text(u"flagContratto"_s, f.flagContratto, u","_s, u"flagContratto=Null,"_s);
    // Invoicing is the back office's business: a saved request is never marked invoiced.
    s += u"flagFatturato=Null,"_s;
    s += text(u"flagSospeso"_s, f.flagSospeso, u","_s, u"flagSospeso=Null,"_s);
    s += number(u"ore"_s, f.ore, u","_s, u"ore=Null,"_s);
    s += text(u"ConfermaSerie"_s, f.ConfermaSerie, u","_s, u"ConfermaSerie=Null,"_s);
    s += text(u"ConfermaAnno"_s, f.ConfermaAnno, u","_s, u"ConfermaAnno=Null,"_s);
    s += number(u"ConfermaNumero"_s, f.ConfermaNumero, u","_s, u"ConfermaNumero=Null,"_s);
    s += number(u"ConfermaDettaglio"_s, f.ConfermaDettaglio, u","_s, u"ConfermaDettaglio=Null,"_s);
    s += number(u"ConfermaRiga"_s, f.ConfermaRiga, u" "_s, u"ConfermaRiga=Null "_s);
    s += u"WHERE idProgetto="_s + requireSqlInteger(f.idProgetto, u"idProgetto"_s) + u" AND "_s +
         u"idLumoXL="_s + requireSqlInteger(f.idLumoXL, u"idLumoXL"_s);
    return s;
}

QString sqlUpdateLumo03(const Lumo03Fields& f) {
    // A work order can move to another project, so the project is written too.
    QString s =
        u"UPDATE lumo03 SET idProgetto="_s + requireSqlInteger(f.idProgetto, u"idProgetto"_s) + u", "_s;
    s += date(u"dataApertura"_s, f.dataApertura, u","_s, u"dataApertura=Null,"_s);
    s += date(u"dataAssegnata"_s, f.dataAssegnata, u","_s, u"dataAssegnata=Null,"_s);
    s += date(u"dataStato"_s, f.dataStato, u","_s, u"dataStato=Null,"_s);
    s += date(u"dataAccettazione"_s, f.dataAccettazione, u","_s, u"dataAccettazione=Null,"_s);
    s += date(u"dataOfferta"_s, f.dataOfferta, u","_s, u"dataOfferta=Null,"_s);
    s += date(u"dataConsegna"_s, f.dataConsegna, u","_s, u"dataConsegna=Null,"_s);
    s += text(u"richiedente"_s, f.richiedente, u","_s, u"richiedente=Null,"_s);
    s += text(u"clienteRichiedente"_s, f.clienteRichiedente, u","_s, u"clienteRichiedente=Null,"_s);
    s += text(u"destinazione"_s, f.destinazione, u","_s, u"destinazione=Null,"_s);
    s += text(u"priorita"_s, f.priorita, u","_s, u"priorita=Null,"_s);
    s += number(u"oreProgrammazionePreviste"_s, f.oreProgrammazionePreviste, u","_s,
                u"oreProgrammazionePreviste=Null,"_s);
    s += number(u"oreDaFatturare"_s, f.oreDaFatturare, u","_s, u"oreDaFatturare=Null,"_s);
    s += number(u"importo"_s, f.importo, u","_s, u"importo=Null,"_s);
    s += text(u"reparto"_s, f.reparto, u","_s, u"reparto=Null,"_s);
    s += text(u"documentazione"_s, f.documentazione, u","_s, u"documentazione=Null,"_s);
    s += text(u"modulo"_s, f.modulo, u","_s, u"modulo=Null,"_s);
    s += text(u"programmatore"_s, f.programmatore, u","_s, u"programmatore=Null,"_s);
    s += text(u"fasciaAssegnata"_s, f.fasciaAssegnata, u","_s, u"fasciaAssegnata=Null,"_s);
    s += text(u"stato"_s, f.stato, u","_s, u"stato=Null,"_s);
    s += text(u"ConfermaSerie"_s, f.ConfermaSerie, u","_s, u"ConfermaSerie=Null,"_s);
    s += text(u"ConfermaAnno"_s, f.ConfermaAnno, u","_s, u"ConfermaAnno=Null,"_s);
    s += number(u"ConfermaNumero"_s, f.ConfermaNumero, u","_s, u"ConfermaNumero=Null,"_s);
    s += number(u"ConfermaDettaglio"_s, f.ConfermaDettaglio, u","_s, u"ConfermaDettaglio=Null,"_s);
    s += number(u"ConfermaRiga"_s, f.ConfermaRiga, u", "_s, u"ConfermaRiga=Null, "_s);
    s += date(u"dataFineProgrammazione"_s, f.dataFineProgrammazione, u", "_s,
              u"dataFineProgrammazione=Null, "_s);
    // The queue position is only written once the order is in a queue.
    if (f.prioritaOperatore > 0)
        s += u"prioritaOperatore="_s + QString::number(f.prioritaOperatore) + u", "_s;
    s += text(u"test"_s, f.test, u", "_s, u"test='', "_s);
    s += text(u"Prerequisiti"_s, f.Prerequisiti, u", "_s, u"Prerequisiti='', "_s);
    s += text(u"ProgrammiInteressati"_s, f.ProgrammiInteressati, u", "_s, u"ProgrammiInteressati='', "_s);
    s += text(u"TipoSpedizione"_s, f.TipoSpedizione, u", "_s, u"TipoSpedizione='LIBERA', "_s);
    s += date(u"DataSpedizione"_s, f.DataSpedizione, u", "_s, u"DataSpedizione=Null, "_s);
    s += date(u"DataConcordata"_s, f.DataConcordata, u", "_s, u"DataConcordata=Null, "_s);
    // The pseudo-testers are no user: they only decide the test flag.
    const bool fakeTester = f.operatoreTest == kFakeTesterSi || f.operatoreTest == kFakeTesterNo;
    s += fakeTester ? u"operatoreTest=Null, "_s
                    : text(u"operatoreTest"_s, f.operatoreTest, u", "_s, u"operatoreTest='', "_s);
    s += f.operatoreTest == kFakeTesterNo ? u"flagTest=' ', "_s : u"flagTest='X', "_s;
    s += text(u"ChiAvvisaIlCliente"_s, f.ChiAvvisaIlCliente, u" "_s, u"ChiAvvisaIlCliente='' "_s);
    s += u"WHERE idLumo03="_s + requireSqlInteger(f.idLumo03, u"idLumo03"_s);
    return s;
}
