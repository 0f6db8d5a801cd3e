-- Statement texts as the program builds them, with sample values filled in, run in this order on
-- a fresh schema. Every statement must succeed without errors or warnings in strict mode.
--
-- Format: one statement per line (a trailing ";" is part of the text as built).
--   "-- expect: <column>=<text>"  in the next statement's first row, <column> read as text is
--                                 <text> ("\n" stands for a line feed; "<null>" for Null; the
--                                 text may be put in double quotes to keep blanks)
--   "-- rows: <n>"                the next statement returns <n> rows
-- Other lines starting with "--" are comments. The SEED block is ours, not program text.

-- SEED ---------------------------------------------------------------------------------------------
INSERT INTO nomiutenti (codice_utente, utente, SOCIETA, IDPC, operatoreTest, cmbprogrammatori, APERTURAPROGETTI, UTENTIREPORTBRIO, NOMEREPORT, macchinaModello, macchinaTarga, IndirizzoEmail) VALUES ('AB', 'Anna Bruni', 'C', 'PC07', 'X', 'X', 'X', 'X', '  rpt01  ', 'Panda', 'AB123CD', 'anna@example.com')
INSERT INTO nomiutenti (codice_utente, utente, SOCIETA, IDPC, richiedenteOdl, IndirizzoEmail) VALUES ('RS', 'Rita Sala', 'P', 'PC01', 'X', 'rita@example.com')
INSERT INTO nomiutenti (codice_utente, utente, SOCIETA, IDPC, cmbprogrammatori) VALUES ('LBIANCHI', 'Luca Bianchi', 'P', 'PC01', 'X')
INSERT INTO nomiutenti (codice_utente, utente, SOCIETA, IDPC, APERTURAPROGETTI) VALUES ('HL', 'Hot Line', 'C', 'PC02', 'X')
INSERT INTO nomiditte (codice_ditta, ditta) VALUES ('123', 'ALFA SRL'), ('600', 'Ditta Seicento')
INSERT INTO tipologiaprogetto (tipologiaProgetto, descrizioneTipologiaProgetto) VALUES ('T', 'Tecnici'), ('P', 'Commerciali'), ('S', 'Sviluppo'), ('D', 'Attività Varie')
INSERT INTO avanzamentolumo03 (avanzamentoLumo03, descrizioneAvanzamentoLumo03, sequenza) VALUES ('1', 'Richiesto', 1), ('B', 'Da offrire', 2), ('3', 'Offerto', 3), ('6', 'In coda', 4), ('A', 'In programmazione', 5), ('C', 'Chiuso', 6), ('X', 'Annullato', 7)
INSERT INTO tipodocumentazione (codice, descrizione, sequenza, nonAttivo) VALUES ('P', 'Manuale', 1, NULL), ('T', 'Tecnica', 2, NULL), ('Z', 'Vecchia', 3, 'X')
INSERT INTO contratto (idContratto, nrContratto, dataContratto, dataArchiviazione, sezioneC1) VALUES (1, '123/ATC/2024', '2024-01-01', NULL, 1)
INSERT INTO sezionicontratto (idContratto, sezione, marca, tipo, tipoContratto, importoContratto, ImportoPeriodoSuccessivo) VALUES (1, 'A1', 'HP', 'ML350', 'D', 1200, NULL)
INSERT INTO tipitariffa (codice, descrizione, costo, tipologia, ordine) VALUES ('S', 'Standard', 50, 'TPSD', 1), ('H', 'Orario', 60, 'PD', 2)
INSERT INTO titoliattivita (TITOLO, HOTLINE) VALUES ('Supporto telefonico', 'X'), ('Analisi', NULL)
INSERT INTO tipoattivita (tipoAttivita, descrizioneAttivita) VALUES ('C', 'Commerciale')
INSERT INTO progetti (idProgetto, ditta, TipologiaProgetto) VALUES (7, '600', 'D')
INSERT INTO progetti (idProgetto, descrizione, ditta, TipologiaProgetto, stato, dataApertura, gestore, commerciale, budget) VALUES (10, 'Progetto prova', '123', 'P', 'A', '2024-01-15', 'AB', 'RS', 1500.75)
INSERT INTO attivita (idProgetto, idAttivita, descrizione, note, operatore, responsabile, tipoAttivita, stato) VALUES (10, 2, 'Installazione', 'Nota attivita', 'AB', 'RS', 'C', 'A')
INSERT INTO lumoxl (idProgetto, idLumoXL, dataApertura, descrizione, tecnico, causale, stato) VALUES (10, 88, '2024-04-01', 'Stampante guasta', 'AB', 'A1', 'A')
INSERT INTO lumo03 (idProgetto, idLumo03, dataApertura, descrizione, stato, programmatore, richiedente, destinazione, modulo) VALUES (10, 4722, '2024-01-15', 'Nuova stampa\nseconda riga', 'C', 'AB', 'RS', 'P', 'CO')
INSERT INTO moduli (idProgetto, modulo, descrizione) VALUES (10, 'CO', 'Contabilita')

-- Master-list loaders and user lookups --------------------------------------------------------------
-- rows: 1
SELECT * from nomiutenti WHERE utenteNonAttivo is null AND operatoreTest='X' ORDER BY UTENTE
-- rows: 1
SELECT * from nomiutenti WHERE utenteNonAttivo is null AND SOCIETA='P' AND cmbprogrammatori='X' ORDER BY UTENTE
-- expect: codice_ditta=123
SELECT * from nomiditte order BY codice_ditta
-- expect: tipologiaProgetto=T
SELECT * from tipologiaprogetto 
-- expect: avanzamentoLumo03=1
SELECT * FROM avanzamentolumo03 ORDER BY sequenza
-- rows: 2
SELECT * FROM tipodocumentazione where nonAttivo is null ORDER BY sequenza
-- rows: 1
SELECT * FROM nomiutenti WHERE IDPC='PC07' 
-- expect: NOMEREPORT="  rpt01  "
SELECT * FROM nomiutenti WHERE IDPC='PC07' AND UTENTIREPORTBRIO='X'
SELECT * from nomiutenti WHERE codice_utente='AB'
SELECT * FROM nomiutenti WHERE codice_utente = 'AB'
-- expect: ditta=Ditta Seicento
SELECT * from nomiditte WHERE codice_ditta='600'
-- expect: descrizioneAvanzamentoLumo03=Offerto
SELECT * from avanzamentolumo03 WHERE avanzamentoLumo03='3'

-- Projects: key row, builder update, notes, confirmation values, searches ---------------------------
INSERT INTO progetti (idProgetto) VALUES (1234)
UPDATE progetti SET dataRichiesta='2024-01-15',dataConsegna=Null,dataAccettazione=Null,dataStato='2024-01-31',budget=1500.50,priorita='1',referente='Mario Bianchi',gestore='AB',commerciale='AB',ditta='600',TipologiaProgetto='D',stato='A', dataApertura='2024-01-31',confermaSerie='A',confermaAnno='09',confermaNumero=00123,confermaDettaglio=00001,confermaRiga=00002 WHERE idProgetto=1234
-- expect: budget=1500.50
SELECT budget FROM progetti WHERE idProgetto=1234
UPDATE progetti SET dataRichiesta=Null,dataConsegna=Null,dataAccettazione=Null,dataStato=Null,budget=Null, priorita=Null,referente=Null,gestore=Null,commerciale=Null,ditta='600',TipologiaProgetto='D',stato='C', confermaSerie=null,confermaAnno=null,confermaNumero=null,confermaDettaglio=null,confermaRiga=null WHERE idProgetto=1234
UPDATE progetti SET note = 'l\'ultima riga\r\nseconda riga' WHERE (idProgetto = 1234)
UPDATE progetti SET descrizione = 'Progetto d\'esempio' WHERE (idProgetto = 1234)
UPDATE progetti SET note = Null WHERE idProgetto=1234
UPDATE progetti SET valoreConferma=1700, valoreConfermaCONS=600, valoreConfermaODL=1000, valoreConfermaATC=0, valoreConfermaMODL=0, valoreConfermaALTR=100, oreConfermaODL=20, oreConfermaCONS=-4, oreConfermaATC=0 WHERE idProgetto=1234
UPDATE progetti SET valoreFatturato=1500.5, valoreFatturatoCONS=100, valoreFatturatoODL=200.25, valoreFatturatoATC=0, valoreFatturatoMODL=12.5, valoreFatturatoALTR=99999 WHERE idProgetto=1234
-- expect: oreConfermaCONS=-4
SELECT valoreConfermaODL, valoreConfermaCONS, valoreConfermaATC, valoreConfermaMODL, valoreConfermaALTR, oreConfermaODL, oreConfermaCONS, oreConfermaATC  FROM progetti  WHERE idprogetto=1234
-- expect: ditta=600
SELECT ditta FROM progetti WHERE idProgetto = 1234
-- expect: TipologiaProgetto=D
SELECT TipologiaProgetto FROM progetti WHERE idProgetto=1234
-- rows: 2
SELECT * FROM progetti WHERE DITTA='600' AND TIPOLOGIAPROGETTO='D'
SELECT * FROM progetti WHERE idProgetto=1234
SELECT progetti.idProgetto, progetti.ditta, progetti.descrizione, tipologiaprogetto.descrizionetipologiaprogetto FROM progetti, tipologiaprogetto tipologiaprogetto WHERE progetti.ditta='123' AND progetti.TIPOLOGIAPROGETTO=tipologiaprogetto.TIPOLOGIAPROGETTO AND progetti.STATO='A' AND progetti.TIPOLOGIAPROGETTO='P' ORDER BY progetti.DITTA,progetti.TIPOLOGIAPROGETTO ASC,progetti.IDPROGETTO DESC
-- rows: 3
SELECT progetti.ditta as codiceditta, progetti.idProgetto, progetti.descrizione, nomiditte.ditta as ragionesociale FROM progetti, nomiditte WHERE progetti.ditta = nomiditte.codice_ditta ORDER BY nomiDitte.ditta, progetti.idProgetto;
-- rows: 1
SELECT * FROM nomiditte WHERE DITTA LIKE('ALFA%')

-- Activities and hot-line calls ------------------------------------------------------------------
INSERT INTO attivita (idProgetto,idAttivita) VALUES (1234,5)
INSERT INTO attivita (idProgetto,idAttivita,hotLine) VALUES (1234,7,'X')
UPDATE attivita SET operatore='AB',responsabile=Null,tipoAttivita='A',dataConsegna=Null,stato='A',dataStato='2024-01-31',dataApertura='2024-01-31',dataAssegnata='2024-02-01',fasciaAssegnata='M',orePreviste=007.50,forfaitPrevisto=000001500.00,extraFatturazione='G' WHERE idProgetto=1234 AND idAttivita=5
UPDATE attivita SET note = 'Analisi del flusso\nseconda riga' WHERE (idProgetto = 1234) AND (idAttivita = 5)
UPDATE attivita SET descrizione = 'Installazione server dell\'ufficio' WHERE (idProgetto = 1234) AND (idAttivita = 5)
-- expect: idAttivita=5
SELECT attivita.* FROM attivita WHERE (idProgetto = 1234) AND (descrizione = 'Installazione server dell\'ufficio')
-- rows: 1
SELECT * FROM attivita WHERE IDPROGETTO=1234 AND IDATTIVITA=5 AND HOTLINE IS NULL
-- rows: 1
SELECT * FROM attivita WHERE IDPROGETTO=1234 AND IDATTIVITA=7 AND HOTLINE='X'
-- expect: SumOfforfaitPrevisto=1500.00
SELECT Sum(attivita.forfaitPrevisto) AS SumOfforfaitPrevisto, Sum(attivita.orePreviste) AS SumOforePreviste From attivita WHERE (((attivita.idProgetto)=1234));
SELECT * FROM attivita WHERE IDPROGETTO=1234 AND HOTLINE IS NULL ORDER BY STATO ASC,IDATTIVITA DESC
SELECT orePreviste,forfaitPrevisto,idAttivita,extraFatturazione FROM attivita WHERE idProgetto=1234
-- expect: stato=A
SELECT stato FROM attivita WHERE idProgetto=1234 AND idAttivita=5
UPDATE attivita set operatore='AB',stato='C',datastato='2007-03-15' WHERE idProgetto=1234 AND idAttivita=5
-- expect: dataStato=2007-03-15
SELECT dataStato FROM attivita WHERE idProgetto=1234 AND idAttivita=5
UPDATE attivita set operatore='AB',stato='A',datastato=null WHERE idProgetto=1234 AND idAttivita=5
UPDATE attivita SET operatore=Null,responsabile=Null,tipoAttivita='C',dataConsegna='2024-03-15',stato='C',dataStato='2024-03-20',dataAssegnata=Null,fasciaAssegnata=Null,orePreviste=Null,forfaitPrevisto=Null,extraFatturazione=Null WHERE idProgetto=1234 AND idAttivita=7
UPDATE attivita SET descrizione = Null WHERE idProgetto=1234 AND idAttivita=7
UPDATE attivita SET note = Null WHERE idProgetto=1234 AND idAttivita=7
INSERT INTO attivita (idProgetto,idAttivita) VALUES (7,12)
UPDATE attivita SET operatore='MROSSI',responsabile='GVERDI',tipoAttivita='A',dataConsegna='2024-03-15',stato='A',dataStato='2024-03-10',dataApertura='2024-03-10',dataAssegnata=Null,fasciaAssegnata='M',orePreviste=08.00,forfaitPrevisto=000000000.00,extraFatturazione='P' WHERE idProgetto=7 AND idAttivita=12
-- rows: 1
SELECT * FROM titoliattivita WHERE HOTLINE = 'X'
-- rows: 1
SELECT * FROM titoliattivita WHERE HOTLINE IS NULL

-- Modules ---------------------------------------------------------------------------------------
DELETE FROM moduli WHERE IDPROGETTO=1234
INSERT INTO moduli (idProgetto,modulo) VALUES (1234,'CG')
UPDATE moduli SET descrizione = 'Contabilità generale' WHERE (idProgetto = 1234) AND (Modulo = 'CG')
-- expect: descrizione=Contabilità generale
SELECT * FROM moduli WHERE IDPROGETTO=1234
DELETE FROM moduli WHERE IDPROGETTO=1234 AND modulo='XX'

-- Technical-assistance requests and contracts ---------------------------------------------------------
INSERT INTO lumoxl (idProgetto,idLumoXl) VALUES (1234,567)
UPDATE lumoxl SET dataApertura='2024-03-01',dataAssegnata='2024-03-02',dataChiusura=Null,richiedente='AB',tecnico='AB',clienteRichiedente='Sig. Neri',riferimentoChiamataCliente='TK-991',causale='A1',causaleChiusura='A1',tipoTariffa='S',importoFattura=000000125.50,importoAlternativo=Null,forfaitPrevisto=Null,orePreviste=02.00,fasciaAssegnata='P',stato='A',costoEsterno=000000010.00,costoInterno=Null,costoMateriale=Null,valoreMateriale=Null,descrizioneSezioneContratto='Assistenza Operativa Server HP ML350',flagContratto='S',flagFatturato=Null,flagSospeso='N',ore=Null,ConfermaSerie='A',ConfermaAnno='09',ConfermaNumero=00123,ConfermaDettaglio=00001,ConfermaRiga=00002 WHERE idProgetto=1234 AND idLumoXL=567
UPDATE lumoxl SET descrizione = 'Server non si avvia' WHERE (idProgetto = 1234) AND (idLUMOXL = 567)
UPDATE lumoxl SET descrizioneProdotto = 'Stampante laser' WHERE (idProgetto = 1234) AND (idLUMOXL = 567)
UPDATE lumoxl SET note = 'Chiamare dopo le 14' WHERE (idProgetto = 1234) AND (idLUMOXL = 567)
-- expect: descrizione=Server non si avvia
SELECT * FROM lumoxl WHERE idLUMOXL=567 AND idProgetto=1234
SELECT * FROM lumoxl WHERE idLUMOXL=567
SELECT orePreviste,forfaitPrevisto,idLumoXL,tipoTariffa FROM lumoxl WHERE idProgetto=1234
UPDATE lumoxl SET importoFattura=125.50 WHERE idProgetto=1234 AND idLumoXL=567
UPDATE lumoxl SET importoFattura=Null  WHERE idProgetto=1234 AND idLumoXL=567
UPDATE lumoxl SET valoreConferma=125.5 WHERE idLumoXL=567
-- rows: 1
SELECT contratto.nrContratto, contratto.dataContratto, contratto.dataArchiviazione, sezionicontratto.sezione, sezionicontratto.marca, sezionicontratto.tipo, sezionicontratto.tipoContratto, sezionicontratto.ImportoPeriodoSuccessivo, sezionicontratto.importoContratto FROM contratto INNER JOIN sezionicontratto ON contratto.idContratto = sezioniContratto.idContratto WHERE (((contratto.nrContratto) like '123/ATC%')) AND sezionicontratto.sezione='A1' ORDER BY Contratto.dataContratto DESC
-- expect: nrContratto=123/ATC/2024
SELECT contratto.nrContratto, contratto.sezioneC1, contratto.dataContratto, contratto.dataArchiviazione FROM contratto WHERE (((contratto.nrContratto)like '123/ATC%')) ORDER BY Contratto.dataContratto DESC
-- rows: 1
SELECT codice, descrizione FROM tipitariffa WHERE tipologia like '%P%' AND codice = 'H' ORDER BY ordine
-- expect: costo=50.00
SELECT codice, descrizione, costo FROM tipitariffa WHERE codice = 'S'

-- Technician interventions ----------------------------------------------------------------------
INSERT INTO mandato_lumoxl (Serie,idLumoXl,progressivo) VALUES ('X',567,1)
UPDATE mandato_lumoxl SET serie='X',data='2024-03-15',causale=Null,operatore='AB',ore=02.50,flagSospeso='N',flagDirittoChiamata='S',costoInterno=0,costoEsterno=000000010.00,costoMateriale=000000005.00,valoreMateriale=Null,partenza='NORVADELI',mezzo='Panda - AB123CD',kmIniziali=000000100.00,kmFinali=000000150.00 WHERE idLumoXL=567 AND progressivo=1
UPDATE mandato_lumoxl SET note = 'Sostituito il toner' WHERE (idLUMOXL = 567) AND (progressivo = 1)
UPDATE mandato_lumoxl SET descrizione = Null WHERE idLumoXl=567 AND progressivo=1
-- expect: serie=X
SELECT serie,progressivo FROM mandato_lumoxl WHERE idLUMOXL=567
-- rows: 1
SELECT * FROM mandato_lumoxl WHERE Serie='X' AND idLumoXL=567
-- expect: NuovoIdMandato=1
SELECT Max(mandato_lumoxl.progressivo) AS NuovoIdMandato, lumoxl.idlumoxl FROM lumoxl INNER JOIN mandato_lumoxl ON lumoxl.idlumoxl= mandato_lumoxl.idlumoxl WHERE (((lumoxl.idlumoxl)= 567)) GROUP BY lumoxl.idlumoxl
-- expect: TOT_ESTERNO=10.00
SELECT SUM(costoEsterno) AS TOT_ESTERNO, SUM(costoMateriale) AS TOT_MATERIALE, SUM(valoreMateriale) AS TOT_SOSTITUZIONI, SUM(ore) AS TOT_ORE FROM mandato_lumoxl WHERE (idLUMOXL = 567) AND (progressivo <> -1) GROUP BY idLUMOXL, progressivo
-- expect: totOre=2.50
SELECT SUM(ore) as totOre FROM mandato_lumoxl WHERE idLumoXL = 567
SELECT sum(man.ore) as oreeffettive FROM mandato_lumoxl man, LUMOXL cop WHERE man.idLumoXL = cop.idLumoXL AND (cop.tipoTariffa not in ('F','C','H','S','X') or cop.tipotariffa is null) AND cop.idProgetto =1234
UPDATE lumoxl SET causaleChiusura='A1',tipoTariffa='S',importoFattura=000000125.50,costoEsterno=000000010.00, costoMateriale=000000005.00,valoreMateriale=Null,ore=02.50,dataChiusura='2004-12-12',stato='C',importoAlternativo=Null WHERE idProgetto=1234 AND idLumoXL=567
DELETE FROM mandato_lumoxl WHERE Serie='X' AND idLumoXL=567 AND progressivo=1
UPDATE lumoxl SET dataChiusura=NULL,stato='A',costoEsterno=Null,costoMateriale=Null,valoreMateriale=Null,ore=Null WHERE idProgetto=1234 AND idLumoXL=567

-- Work orders ------------------------------------------------------------------------------------
INSERT INTO lumo03 (idProgetto,idLumo03) VALUES (1234,12345)
UPDATE lumo03 SET idProgetto=1234, dataApertura='2008-03-10',dataAssegnata=Null,dataStato=Null,dataAccettazione=Null,dataOfferta=Null,dataConsegna='2008-03-31',richiedente='RS',clienteRichiedente='Mario Rossi/Luca Bianchi',destinazione='F',priorita=Null,oreProgrammazionePreviste=08.00,oreDaFatturare=04.50,importo=000001500.00,reparto='P',documentazione='T',modulo='CG',programmatore='LBIANCHI',fasciaAssegnata=Null,stato='6',ConfermaSerie=Null,ConfermaAnno=Null,ConfermaNumero=Null,ConfermaDettaglio=Null,ConfermaRiga=Null,dataFineProgrammazione='2008-04-15', prioritaOperatore=10000, test='SI Anna Verdi', Prerequisiti='', ProgrammiInteressati='', TipoSpedizione='LIBERA', DataSpedizione=Null, DataConcordata=Null, operatoreTest='AB', flagTest='X', ChiAvvisaIlCliente='' WHERE idLumo03=12345
UPDATE lumo03 SET idProgetto=1234, dataApertura='2008-03-10',dataAssegnata='2008-03-11',dataStato='2008-03-20',dataAccettazione='2008-03-12',dataOfferta='2008-03-11',dataConsegna='2008-03-31',richiedente='RS',clienteRichiedente='Mario Rossi',destinazione=Null,priorita=Null,oreProgrammazionePreviste=00.00,oreDaFatturare=00.00,importo=000000000.00,reparto=Null,documentazione='N',modulo=Null,programmatore='LBIANCHI',fasciaAssegnata='P',stato='C',ConfermaSerie=Null,ConfermaAnno=Null,ConfermaNumero=Null,ConfermaDettaglio=Null,ConfermaRiga=Null,dataFineProgrammazione=Null, test='NO', Prerequisiti='Versione 5.2', ProgrammiInteressati='CG001', TipoSpedizione='CONCORDATA', DataSpedizione='2008-04-02', DataConcordata='2008-04-01', operatoreTest=Null, flagTest=' ', ChiAvvisaIlCliente='Luca Bianchi' WHERE idLumo03=12345
-- expect: flagTest=" "
SELECT flagTest FROM lumo03 WHERE idLumo03=12345
UPDATE lumo03 SET idProgetto=1234, dataApertura='2024-01-10',dataAssegnata=Null,dataStato='2024-01-10',dataAccettazione=Null,dataOfferta=Null,dataConsegna=Null,richiedente='RS',clienteRichiedente='Verdi/AB',destinazione='F',priorita='1',oreProgrammazionePreviste=0012,oreDaFatturare=0010,importo=000000800.00,reparto='P',documentazione='P',modulo='CG',programmatore='LBIANCHI',fasciaAssegnata='M',stato='6',ConfermaSerie=Null,ConfermaAnno=Null,ConfermaNumero=Null,ConfermaDettaglio=Null,ConfermaRiga=Null, dataFineProgrammazione=Null, prioritaOperatore=3, test='', Prerequisiti='', ProgrammiInteressati='', TipoSpedizione='LIBERA', DataSpedizione='2024-03-15', DataConcordata=Null, operatoreTest=Null, flagTest=' ', ChiAvvisaIlCliente='' WHERE idLumo03=12345
UPDATE lumo03 SET note = 'Prima annotazione' WHERE idProgetto = 1234 AND idLUMO03 = 12345
UPDATE lumo03 SET descrizione = 'Nuova stampa fatture' WHERE (idProgetto = 1234) AND (idLUMO03 = 12345)
UPDATE LUMO03 SET note = Null WHERE idProgetto=1234 AND idLumo03=12345
UPDATE LUMO03 SET descrizione = Null WHERE idProgetto=1234 AND idLumo03=12345
UPDATE lumo03 SET descrizione = 'Nuova stampa fatture' WHERE (idProgetto = 1234) AND (idLUMO03 = 12345)
-- expect: priorita=3
SELECT MAX(prioritaOperatore) as priorita FROM lumo03 WHERE lumo03.programmatore = 'LBIANCHI' AND lumo03.stato = '6' 
-- rows: 1
SELECT * FROM lumo03 WHERE idProgetto=1234 AND idLUMO03=12345
-- expect: idProgetto=1234
SELECT DISTINCT idProgetto FROM lumo03 WHERE idLumo03=12345
SELECT oreProgrammazionePreviste,importo,idLumo03,destinazione FROM lumo03 WHERE idProgetto=1234
-- expect: SumOforeProgrammazionePreviste=12.00
SELECT Sum(LUMO03.oreProgrammazionePreviste) AS SumOforeProgrammazionePreviste, Sum(LUMO03.oreDaFatturare) AS SumOforeDaFatturare, Sum(LUMO03.importo) As SumOfimporto From lumo03 WHERE (((LUMO03.idProgetto)=1234));
-- expect: idLUMO03=12345
SELECT lumo03.idLUMO03 as idLUMO03, lumo03.oreProgrammazionePreviste as oreProgrammazionePreviste, lumo03.descrizione as descrizione, lumo03.dataFineProgrammazione as dataFineProgrammazione, lumo03.dataApertura as dataApertura, progetti.ditta as ditta FROM lumo03, progetti WHERE lumo03.idprogetto=progetti.idprogetto AND ((lumo03.programmatore = 'LBIANCHI' and lumo03.stato = '6')) ORDER BY lumo03.prioritaOperatore ASC, lumo03.dataFineProgrammazione ASC
UPDATE lumo03 SET prioritaOperatore = 1  WHERE idLumo03=12345
INSERT INTO flussolumo03 (idLumo03,stato,dataStato,operatore,nota) VALUES (12345,'1','2008-03-10 14:05:30','LBIANCHI',null)
INSERT INTO flussolumo03 (idLumo03,stato,dataStato,operatore,nota) VALUES (12345,'X','2008-03-20 09:00:00','',null)
-- expect: stato=X
SELECT * FROM flussolumo03 WHERE idLumo03 = 12345 ORDER BY id DESC
INSERT INTO documentazionelumo03 (idprogetto,idlumo03) VALUES (1234 , 12345)
UPDATE documentazionelumo03 set documentazione = 'L''ordine: stampa fatture con logo' where idprogetto = 1234 and idlumo03 = 12345
-- expect: documentazione=L'ordine: stampa fatture con logo
SELECT documentazione FROM documentazionelumo03 where idprogetto = 1234 and idlumo03 = 12345
-- Offers: the list, then the dataset of the checked orders (its text ends with " ; ")
UPDATE lumo03 SET stato='3', destinazione='F' WHERE idLumo03=12345
-- rows: 1
SELECT LUMO03.idLUMO03, LUMO03.dataApertura, UTENTI.utente AS RICHIEDENTE, PROGETTI.descrizione, DITTE.codice_ditta AS DITTA, DITTE.ditta AS NOMEDITTA, LUMO03.descrizione, LUMO03.stato AS CODICESTATO, AVANZAMENTI.descrizioneAvanzamentoLumo03 AS STATO FROM lumo03 LUMO03, nomiditte DITTE, avanzamentolumo03 AVANZAMENTI, progetti PROGETTI, nomiutenti UTENTI WHERE (LUMO03.idProgetto=PROGETTI.idProgetto AND PROGETTI.ditta=DITTE.codice_ditta AND LUMO03.stato=AVANZAMENTI.avanzamentoLumo03 AND LUMO03.richiedente=UTENTI.codice_utente) AND (DITTE.codice_ditta <> '''' AND LUMO03.destinazione IN ('C', 'F')) AND (LUMO03.stato IN ('3','B'))
-- rows: 1
SELECT LUMO03.idLUMO03, LUMO03.dataApertura, LUMO03.descrizione, LUMO03.destinazione, LUMO03.richiedente AS richiedente, UTENTI.utente, DITTE.codice_ditta, DITTE.ditta AS RagioneSociale, PROGETTI.idProgetto, LUMO03.clienteRichiedente, LUMO03.dataConsegna, OPERATORI.codice_utente, OPERATORI.codice_utente as operatore, OPERATORI.utente, LUMO03.oreDaFatturare, LUMO03.importo, 1 AS CNT FROM lumo03 LUMO03, nomiditte DITTE, nomiutenti OPERATORI, nomiutenti UTENTI, progetti PROGETTI WHERE (PROGETTI.idProgetto=LUMO03.idProgetto AND DITTE.codice_ditta=PROGETTI.ditta AND LUMO03.richiedente=UTENTI.codice_utente AND LUMO03.programmatore=OPERATORI.codice_utente) AND (LUMO03.idLUMO03 IN (00012,12345)) GROUP BY LUMO03.idLUMO03, LUMO03.dataApertura, LUMO03.descrizione, LUMO03.destinazione, UTENTI.codice_utente, UTENTI.utente, DITTE.codice_ditta, DITTE.ditta, PROGETTI.idProgetto, LUMO03.clienteRichiedente, LUMO03.dataConsegna, OPERATORI.codice_utente, OPERATORI.codice_utente, OPERATORI.utente, LUMO03.oreDaFatturare, LUMO03.importo ; 
-- Annulment
UPDATE lumo03 SET STATO='X',DATASTATO='2008-03-20' WHERE idLumo03=12345 and idprogetto = 1234

-- Consultant and hot-line time sheets -------------------------------------------------------------
INSERT INTO mandato_attivita (operatore,anno,mandato) VALUES ('AB',0,123)
UPDATE mandato_attivita SET Operatore='AB',data='2024-05-02',idProgetto=10,idAttivita=2,causale='F',oreContratto=02.50,oreExtraContratto=00.00,orePerse=00.00,durataHL=Null,flagDirittoChiamata='S',flagTrasferta='N',idLumo03=Null,partenza='NORVADELI',mezzo='PROPRIO',kmIniziali=000000100.00,kmFinali=000000150.00 WHERE mandato=123
INSERT INTO mandato_attivita (operatore,anno,mandato) VALUES ('AB',0,1000123)
UPDATE mandato_attivita SET Operatore='AB',data='2024-05-02',idProgetto=10,idAttivita=2,causale='F',oreContratto=01.50,oreExtraContratto=00.00,orePerse=00.25,durataHL='00:15:00',flagDirittoChiamata=Null,flagTrasferta=Null,idLumo03=Null,partenza=Null,mezzo='PROPRIO',kmIniziali=000000000.00,kmFinali=Null WHERE mandato=1000123
UPDATE mandato_attivita SET note = 'L\'intervento\nseconda riga' WHERE (operatore = 'AB') AND (anno = 0) AND (mandato = 123)
-- expect: note=L'intervento\nseconda riga
SELECT note FROM mandato_attivita WHERE MANDATO=123
UPDATE mandato_attivita SET descrizione = 'Consulenza bilancio' WHERE (operatore = 'AB') AND (anno = 0) AND (mandato = 1000123)
UPDATE mandato_attivita SET note =Null WHERE operatore='AB' AND anno=0 AND mandato=1000123
UPDATE mandato_attivita SET note = Null WHERE operatore='AB' AND anno is NULL AND mandato=1000123
-- expect: durataHL=00:15:00
SELECT * FROM mandato_attivita WHERE MANDATO=1000123
-- rows: 2
SELECT MANDATO,ORECONTRATTO,OREEXTRACONTRATTO,OREPERSE,DATA FROM mandato_attivita WHERE OPERATORE='AB' AND IDPROGETTO=10 AND IDATTIVITA=2 ORDER BY MANDATO DESC
-- expect: OPERATORE=AB
SELECT OPERATORE,SUM(ORECONTRATTO) AS TOTCTR,SUM(OREEXTRACONTRATTO) AS TOTEXCTR,SUM(OREPERSE) AS TOTPRS FROM mandato_attivita WHERE IDPROGETTO=10 AND IDATTIVITA=2 GROUP BY OPERATORE ORDER BY OPERATORE ASC
-- expect: TotRecord=2
SELECT COUNT(1) AS TotRecord FROM mandato_attivita WHERE (((idProgetto) = 10) AND ((idAttivita) = 2)) GROUP BY idProgetto, idAttivita
-- expect: sumOreContratto=4.00
SELECT sum(oreContratto) AS sumOreContratto, sum(oreExtraContratto) AS sumOreExtraContratto, sum(orePerse) AS sumOrePerse FROM mandato_attivita WHERE (((idProgetto)=10) AND ((idAttivita)=2)) GROUP BY idProgetto, idAttivita
SELECT SUM(oreContratto) as totOreContratto,SUM(oreExtraContratto) as totOreExtraContratto, SUM(orePerse) as totOrePerse FROM mandato_attivita WHERE idProgetto = 10 AND idAttivita= 2 GROUP BY idProgetto , idAttivita 
SELECT SUM(oreContratto) as totOreContratto,SUM(oreExtraContratto) as totOreExtraContratto,SUM(orePerse) as totOrePerse FROM mandato_attivita WHERE (idProgetto=10) AND (idLumo03=4722) AND (mandato <> 9999)
SELECT Sum(AL2.oreContratto + AL2.oreExtracontratto + AL2.orePerse) as oreeffettive FROM attivita AL1, mandato_attivita AL2 WHERE (AL1.idAttivita=AL2.idAttivita AND AL1.idProgetto=AL2.idProgetto) AND ((AL1.hotLine <> 'X' OR AL1.hotLine IS NULL) AND AL1.extraFatturazione IN ('G','P')) and al1.idProgetto = 10
SELECT * FROM mandato_attivita WHERE idProgetto=10 AND idAttivita=2
DELETE FROM mandato_attivita WHERE Operatore='AB' AND Anno=0 AND mandato=123

-- Programmer time sheets ----------------------------------------------------------------------------
INSERT INTO mandato_lumo03 (operatore,anno,mandato) VALUES ('AB',0,456)
UPDATE mandato_lumo03 SET data='2024-05-02',idLumo03='4722', oreLavorate=07.50,partenza='CASA',mezzo='PROPRIO',kmIniziali=000000100.00,kmFinali=000000120.00 WHERE operatore='AB' AND anno=0 AND mandato=456
-- expect: idLumo03=4722
SELECT idLumo03 FROM mandato_lumo03 WHERE operatore='AB' AND anno=0 AND mandato=456
UPDATE mandato_lumo03 SET data=Null,idLumo03='4722', oreLavorate=07.50,partenza=Null,mezzo='PROPRIO',kmIniziali=000000000.00,kmFinali=Null WHERE operatore='AB' AND anno is NULL AND mandato=456
UPDATE mandato_lumo03 SET note = 'Prima annotazione' WHERE (operatore = 'AB') AND (anno = 0) AND (mandato = 456)
UPDATE mandato_lumo03 SET descrizione = Null WHERE operatore='AB' AND anno=0 AND mandato=456
UPDATE mandato_lumo03 SET note = Null WHERE operatore='AB' AND anno=0 AND mandato=456
-- rows: 1
SELECT MANDATO,ORELAVORATE,DATA,IDLUMO03 FROM mandato_lumo03 WHERE OPERATORE='AB' AND ANNO=0 AND IDLUMO03=4722 ORDER BY MANDATO DESC
-- expect: totOreLavorate=7.50
SELECT SUM(oreLavorate) as totOreLavorate FROM mandato_lumo03 WHERE idLUMO03 = 4722
SELECT   sum(man.oreLavorate) as oreeffettive FROM mandato_lumo03 man, LUMO03 cop WHERE man.idLumo03 = cop.idLumo03 AND cop.destinazione in ('G','P') AND (cop.stato <> 'X' OR cop.stato is NULL) AND cop.idProgetto =10
SELECT * FROM mandato_lumo03 WHERE operatore='AB' AND anno=0 AND mandato=456
DELETE FROM mandato_lumo03 WHERE operatore='AB' AND anno=0 AND mandato=456

-- Print work tables --------------------------------------------------------------------------------
DELETE FROM PROGETTO_ATTIVITA_REPORT WHERE idProgetto=10 AND idUtente='PC01'
INSERT INTO progetto_attivita_report (idProgetto,idAttivita,idUtente,descrizioneProgetto,gestoreProgetto,commercialeProgetto,dittaCodice,dittaDescrizione,referenteProgetto,prioritaProgetto,noteProgetto,statoProgetto,budgetProgetto,descrizioneAttivita,operatoreAttivita,responsabileAttivita,tipoAttivita,noteAttivita,statoAttivita,extraFatturazioneAttivita,dataRichiestaProgetto,dataConsegnaProgetto,dataStatoProgetto,dataConsegnaAttivita,dataStatoAttivita)  VALUES (10,2,'PC01','Progetto d\'esempio\\sede','Anna Bruni','Rita Sala','123','ALFA SRL','','1','Nota\r\nprogetto','A',1500,'Installazione','Anna Bruni','Rita Sala','C','Nota attivita','A','S','2024-01-10',Null,'2024-01-15','2024-06-30',Null) 
INSERT INTO progetto_attivita_report (idProgetto,idAttivita,idUtente,descrizioneProgetto,gestoreProgetto,commercialeProgetto,dittaCodice,dittaDescrizione,referenteProgetto,prioritaProgetto,noteProgetto,statoProgetto,budgetProgetto,descrizioneAttivita,operatoreAttivita,responsabileAttivita,tipoAttivita,noteAttivita,statoAttivita,extraFatturazioneAttivita,dataRichiestaProgetto,dataConsegnaProgetto,dataStatoProgetto,dataConsegnaAttivita,dataStatoAttivita)  VALUES (10,0,'PC01','Progetto prova','','','999',' ','','','','A',0,'','','','','','','',Null,Null,Null,Null,Null) 
UPDATE progetto_attivita_report SET dataAperturaProgetto='15/01/2024' WHERE  idProgetto=10 AND idUtente='PC01'
-- expect: dataAperturaProgetto=15/01/2024
SELECT dataAperturaProgetto FROM progetto_attivita_report WHERE idProgetto=10 AND idAttivita=0 AND idUtente='PC01'
DELETE FROM PROGETTO_LUMO03_REPORT WHERE idProgetto=10 AND idUtente='PC01'
INSERT INTO progetto_lumo03_report (idProgetto,idLumo03,idUtente,descrizioneLumo03,noteLumo03,statoLumo03,programmatore,richiedente,descrStatoLumo03,clienteRichiedente,destinazione,oreProgrammazionePreviste,reparto,documentazione,modulo,fasciaAssegnata,notaSignificativa,dataAssegnata,dataApertura,dataConsegna)  VALUES (10,4722,'PC01','Nuova stampa\nseconda riga','','C','Anna Bruni','Rita Sala','Chiuso','','P - Carico Progetto',12.5,'','','CO','','N',Null,'2024-01-15',Null) 

-- Mails ---------------------------------------------------------------------------------------------
-- expect: DescrizioneModulo=Contabilita
SELECT lumo03.idProgetto, lumo03.idLUMO03, progetti.descrizione as DescrizioneProgetto, lumo03.destinazione, nomiditte.ditta, moduli.descrizione as DescrizioneModulo, nomiutenti.utente, nomiutenti.indirizzoEmail, lumo03.descrizione as DescrizioneODL, lumo03.stato FROM ((nomiditte INNER JOIN (progetti LEFT JOIN lumo03 ON progetti.idProgetto = lumo03.idProgetto) ON nomiditte.codice_ditta = progetti.ditta) LEFT JOIN moduli ON lumo03.modulo = moduli.Modulo) LEFT JOIN nomiutenti ON lumo03.richiedente = nomiutenti.codice_utente  WHERE (((lumo03.idLUMO03)=4722))
-- expect: DescrizionetipoAttivita=Commerciale
SELECT attivita.idProgetto, attivita.idAttivita, attivita.descrizione as DescrizioneAttivita, nomiditte.ditta, progetti.descrizione as DescrizioneProgetto, nomiutenti.IndirizzoEmail, nomiutenti.utente, attivita.note, attivita.responsabile, nomiUtenti_1.utente as DescrizioneResponsabile, attivita.dataStato, tipoattivita.descrizioneAttivita as DescrizionetipoAttivita  FROM (((attivita INNER JOIN nomiutenti ON attivita.operatore = nomiutenti.codice_utente) INNER JOIN (nomiditte RIGHT JOIN progetti ON nomiditte.codice_ditta = progetti.ditta) ON attivita.idProgetto = progetti.idProgetto) INNER JOIN nomiutenti AS nomiUtenti_1 ON attivita.responsabile = nomiUtenti_1.codice_utente) LEFT JOIN tipoattivita ON attivita.tipoAttivita = tipoattivita.tipoAttivita  WHERE (((attivita.idProgetto)=10) AND ((attivita.idAttivita)=2))
-- expect: emailRilevatore=rita@example.com
SELECT lumo03.idLUMO03, nomiUtenti_1.utente as nomeProgrammatore, lumo03.descrizione, lumo03.dataFineProgrammazione, nomiutenti.IndirizzoEmail as emailRilevatore, nomiditte.ditta FROM (nomiditte INNER JOIN progetti ON nomiditte.codice_ditta = progetti.ditta) INNER JOIN ((lumo03 INNER JOIN nomiutenti AS nomiUtenti_1 ON lumo03.programmatore = nomiUtenti_1.codice_utente) INNER JOIN nomiutenti ON lumo03.richiedente = nomiutenti.codice_utente) ON progetti.idProgetto = lumo03.idProgetto WHERE (((lumo03.idLUMO03)=4722))

-- Deletions ------------------------------------------------------------------------------------------
DELETE FROM lumoxl WHERE idProgetto=1234 AND idLumoXL=567
DELETE FROM attivita WHERE idProgetto=1234 AND idAttivita=7
DELETE FROM mandato_attivita WHERE Operatore='AB' AND Anno=0 AND mandato=1000123

DELETE FROM attivita WHERE idProgetto=1234
DELETE FROM progetti WHERE idProgetto=1234

