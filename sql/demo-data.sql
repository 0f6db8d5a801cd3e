-- Velmaro demo data: a small software and IT-services company with a handful of customers.
-- Loaded after schema.sql into a fresh database (scripts/run and the tests).
--
-- Workstations: PC07 belongs to Mario Rossi alone (the demo runs as PC07), PC99 is shared by
-- two programmers (so it is "not associated"), and Paolo Sala is no longer active.
-- Work orders are numbered from 10000, hot-line time sheets from 1000000.

SET NAMES utf8mb4;

-- -------------------------------------------------------------------------------------------------
-- Master tables
-- -------------------------------------------------------------------------------------------------

INSERT INTO nomiutenti
  (codice_utente, utente, SOCIETA, IDPC, utenteNonAttivo,
   responsabileLumoxl, commercialeProgetti, responsabileProgetti, operatoreAttivita,
   richiedenteOdl, operatoreStorno, cmbprogrammatori, operatoreTest,
   APERTURAPROGETTI, UTENTIREPORTBRIO, NOMEREPORT, macchinaModello, macchinaTarga, IndirizzoEmail)
VALUES
  ('MR', 'Mario Rossi',          'C', 'PC07', NULL, 'X', 'X', 'X', NULL, 'X', 'X', NULL, NULL,
   'X', 'X', 'riepilogo_progetti', 'Fiat Panda', 'AB123CD', 'mario.rossi@example.com'),
  ('GD', 'Giulia D''Angelo',     'C', 'PC03', NULL, NULL, NULL, 'X', 'X', NULL, 'X', NULL, NULL,
   'X', NULL, NULL, 'Lancia Ypsilon', 'CD456EF', 'giulia.dangelo@example.com'),
  ('NC', 'Niccolò Conti',        'T', 'PC04', NULL, 'X', NULL, NULL, 'X', 'X', NULL, NULL, NULL,
   NULL, NULL, NULL, 'Fiat Doblò', 'EF789GH', 'niccolo.conti@example.com'),
  ('FE', 'Federica Esposito',    'A', 'PC05', NULL, NULL, 'X', NULL, NULL, 'X', NULL, NULL, NULL,
   NULL, 'X', '  vendite_trimestre  ', NULL, NULL, 'federica.esposito@example.com'),
  ('LB', 'Luca Bianchi',         'P', 'PC99', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'X', NULL,
   NULL, NULL, NULL, NULL, NULL, 'luca.bianchi@example.com'),
  ('AV', 'Anna Verdi',           'P', 'PC99', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'X', 'X',
   NULL, NULL, NULL, NULL, NULL, 'anna.verdi@example.com'),
  ('SB', 'Sara Bruno',           'C', 'PC06', NULL, NULL, NULL, NULL, NULL, 'X', NULL, 'X', 'X',
   NULL, NULL, NULL, NULL, NULL, 'sara.bruno@example.com'),
  ('PS', 'Paolo Sala',           'C', 'PC10', 'X',  'X', 'X', 'X', 'X', 'X', NULL, 'X', 'X',
   NULL, NULL, NULL, 'Fiat Punto', 'ZZ000ZZ', NULL);

INSERT INTO nomiditte (codice_ditta, ditta) VALUES
  ('012', 'Rossi & Figli S.r.l.'),
  ('123', 'Alfa Sistemi S.p.A.'),
  ('245', 'L''Officina del Caffè S.n.c.'),
  ('600', 'Velmaro Servizi Informatici S.r.l.'),
  ('731', 'Società Agricola Montù');

-- Entered in this order on purpose: the type list follows it.
INSERT INTO tipologiaprogetto (tipologiaProgetto, descrizioneTipologiaProgetto) VALUES
  ('T', 'Tecnici'),
  ('P', 'Commerciali'),
  ('S', 'Sviluppo'),
  ('D', 'Attività Varie');

INSERT INTO avanzamentolumo03 (avanzamentoLumo03, descrizioneAvanzamentoLumo03, sequenza) VALUES
  ('1', 'Richiesto', 1),
  ('2', 'In valutazione', 2),
  ('B', 'Da offrire', 3),
  ('3', 'Offerto', 4),
  ('4', 'Accettato', 5),
  ('6', 'In coda al programmatore', 6),
  ('A', 'In programmazione', 7),
  ('C', 'Chiuso', 8),
  ('X', 'Annullato', 9);

INSERT INTO tipodocumentazione (codice, descrizione, sequenza, nonAttivo) VALUES
  ('P', 'Manuale per il cliente', 1, NULL),
  ('T', 'Documentazione tecnica', 2, NULL),
  ('N', 'Nessuna documentazione', 3, NULL),
  ('*', 'Da definire', 4, NULL),
  ('V', 'Scheda cartacea (non più usata)', 5, 'X');

INSERT INTO tipitariffa (codice, descrizione, costo, tipologia, ordine) VALUES
  ('S', 'Tariffa standard', 55.00, 'TPSD', 1),
  ('X', 'Tariffa fuori orario', 80.00, 'TPD', 2),
  ('H', 'Costo orario concordato', 0.00, 'TP', 3),
  ('F', 'Forfait concordato', 0.00, 'TP', 4),
  ('P', 'A carico progetto', 0.00, 'PS', 5),
  ('G', 'Garanzia', 0.00, 'TPSD', 6),
  ('C', 'Contratto di assistenza', 0.00, 'T', 7),
  ('R', 'Tariffa ritirata', 60.00, NULL, 8);

INSERT INTO titoliattivita (TITOLO, HOTLINE) VALUES
  ('Analisi dei requisiti', NULL),
  ('Formazione utenti', NULL),
  ('Installazione e configurazione', NULL),
  ('Riunione di avanzamento', NULL),
  ('Verifica dell''archivio', NULL),
  ('Supporto telefonico', 'X'),
  ('Errore in stampa', 'X'),
  ('Problema di accesso', 'X');

INSERT INTO tipoattivita (tipoAttivita, descrizioneAttivita) VALUES
  ('A', 'Consulenza'),
  ('C', 'Commerciale'),
  ('P', 'Prova'),
  ('S', 'Sviluppo'),
  ('T', 'Tecnica');

-- Alfa Sistemi: an archived contract and the running one (with C1); L'Officina del Caffè: one
-- running contract without C1.
INSERT INTO contratto (idContratto, nrContratto, dataContratto, dataArchiviazione, sezioneC1) VALUES
  (1, '123/ATC/2023', '2023-01-01', '2023-12-31', 0),
  (2, '123/ATC/2024', '2024-01-01', NULL, 1),
  (3, '245/ATC/2024', '2024-03-01', NULL, 0);

INSERT INTO sezionicontratto
  (idContratto, sezione, marca, tipo, tipoContratto, importoContratto, ImportoPeriodoSuccessivo)
VALUES
  (1, 'A1', 'HP', 'ProLiant ML350', 'D', 1200.00, NULL),
  (2, 'A1', 'HP', 'ProLiant ML350', 'D', 1300.00, 1350.00),
  (2, 'A2', 'HP', 'ProLiant ML350', NULL, 600.00, NULL),
  (2, 'B1', 'Cisco', 'Catalyst 2960', NULL, 450.00, NULL),
  (2, 'B2', 'Kyocera', 'Ecosys M2540', NULL, 0.00, 0.00),
  (3, 'A1', 'Dell', 'PowerEdge T150', NULL, 900.00, NULL),
  (3, 'B2', NULL, NULL, NULL, 250.00, NULL);

-- -------------------------------------------------------------------------------------------------
-- Projects
-- -------------------------------------------------------------------------------------------------

INSERT INTO progetti
  (idProgetto, descrizione, note, ditta, TipologiaProgetto, stato, dataStato, dataApertura,
   dataRichiesta, dataConsegna, dataAccettazione, priorita, referente, gestore, commerciale, budget,
   confermaSerie, confermaAnno, confermaNumero, confermaDettaglio, confermaRiga,
   valoreConferma, valoreConfermaCONS, valoreConfermaODL, valoreConfermaATC, valoreConfermaMODL,
   valoreConfermaALTR, oreConfermaODL, oreConfermaCONS, oreConfermaATC)
VALUES
  (2401, 'Nuovo gestionale di magazzino',
   'Sostituzione del vecchio programma di magazzino.\nAvvio previsto a settembre.',
   '123', 'P', 'A', '2024-02-01', '2024-02-01', '2024-01-15', '2024-09-30', '2024-01-31', '1',
   'Dott. Carlo Neri', 'MR', 'FE', 15000.00, 'A', '24', 123, 1, 1,
   15000, 4000, 8000, 1500, 1000, 500, 100, 40, 20),
  (2402, 'Attività varie di Velmaro', NULL,
   '600', 'D', 'A', '2024-01-02', '2024-01-02', '2024-01-02', NULL, NULL, NULL,
   NULL, 'MR', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (2403, 'Assistenza tecnica L''Officina del Caffè', 'Contratto di assistenza dal 1° marzo.',
   '245', 'T', 'A', '2024-03-01', '2024-03-01', '2024-03-01', NULL, NULL, NULL,
   NULL, 'GD', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (2404, 'Modulo di fatturazione elettronica', NULL,
   '600', 'S', 'A', '2024-04-10', '2024-04-10', '2024-04-05', '2024-12-20', NULL, '2',
   NULL, 'MR', 'FE', 8000.00, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (2405, 'Sito vetrina per la cantina', 'Progetto concluso e fatturato.',
   '731', 'P', 'C', '2023-11-30', '2023-06-01', '2023-05-20', '2023-10-31', '2023-05-30', '3',
   'Sig.ra Lucia Montù', 'MR', 'FE', 3500.00, 'A', '23', 87, 1, 2,
   3500, 1000, 2500, 0, 0, 0, 30, 10, 0);

INSERT INTO moduli (idProgetto, modulo, descrizione) VALUES
  (2401, 'MG', 'Magazzino'),
  (2401, 'CG', 'Contabilità generale'),
  (2404, 'FE', 'Fatturazione elettronica');

-- Consulting activities and hot-line calls (hotLine 'X').
INSERT INTO attivita
  (idProgetto, idAttivita, hotLine, descrizione, note, operatore, responsabile, tipoAttivita,
   dataConsegna, stato, dataStato, dataApertura, dataAssegnata, fasciaAssegnata, orePreviste,
   forfaitPrevisto, extraFatturazione)
VALUES
  (2401, 1, NULL, 'Analisi dei requisiti', 'Incontri con l''ufficio acquisti e il magazzino.',
   'GD', 'MR', 'A', '2024-03-15', 'A', '2024-02-05', '2024-02-05', '2024-02-12', 'M', 16.00,
   0.00, 'P'),
  (2401, 2, NULL, 'Formazione utenti', 'Due mezze giornate per sei persone.',
   'NC', 'MR', 'A', '2024-04-30', 'C', '2024-04-26', '2024-03-01', '2024-04-22', 'P', NULL,
   NULL, 'F'),
  (2401, 3, 'X', 'Errore in stampa', 'La bolla di consegna esce senza logo.',
   'GD', 'MR', 'T', '2024-05-06', 'C', '2024-05-06', '2024-05-06', NULL, NULL, NULL,
   NULL, 'G'),
  (2402, 1, NULL, 'Riunione di avanzamento', NULL,
   'MR', 'MR', 'C', '2024-06-28', 'A', '2024-06-03', '2024-06-03', NULL, NULL, 2.00,
   0.00, 'P'),
  (2403, 1, NULL, 'Installazione e configurazione', 'Nuovo server e backup notturno.',
   'NC', 'GD', 'T', '2024-03-20', 'A', '2024-03-04', '2024-03-04', '2024-03-11', 'M', NULL,
   NULL, 'R'),
  (2403, 2, 'X', 'Problema di accesso', NULL,
   'NC', 'GD', 'T', '2024-03-22', 'A', '2024-03-22', '2024-03-22', NULL, NULL, NULL,
   NULL, 'F');

-- Technical-assistance requests.
INSERT INTO lumoxl
  (idProgetto, idLumoXL, descrizione, descrizioneProdotto, note, dataApertura, dataAssegnata,
   dataChiusura, richiedente, tecnico, clienteRichiedente, riferimentoChiamataCliente, causale,
   causaleChiusura, descrizioneSezioneContratto, flagContratto, tipoTariffa, importoFattura,
   importoAlternativo, forfaitPrevisto, orePreviste, fasciaAssegnata, stato, costoEsterno,
   costoInterno, costoMateriale, valoreMateriale, ore, flagSospeso, flagFatturato)
VALUES
  (2403, 501, 'Il server non si avvia dopo il blackout', 'Dell PowerEdge T150',
   'Il cliente segnala spie arancioni sul frontale.', '2024-04-02', '2024-04-02', NULL,
   'MR', 'NC', 'Sig. Bruno Galli', 'TK-0412', 'A1', NULL,
   'Assistenza Operativa Server Dell PowerEdge T150', 'S', 'S', NULL,
   NULL, NULL, NULL, 'M', 'A', 0.00, 0.00, 0.00, 0.00, 1.00, 'N', NULL),
  (2403, 502, 'La stampante di rete non risponde', 'Stampante multifunzione', NULL,
   '2024-04-08', '2024-04-09', '2024-04-09', 'NC', 'NC', 'Sig.ra Paola Riva', NULL, 'B2', 'B2',
   'Assistenza Periferiche', 'S', 'H', 112.50,
   45.00, NULL, NULL, 'P', 'C', 10.00, 0.00, 15.00, 25.00, 2.50, 'N', NULL),
  (2401, 503, 'Configurazione lettori di codici a barre', 'Lettori Zebra DS2208', NULL,
   '2024-05-13', NULL, NULL, 'MR', 'GD', 'Dott. Carlo Neri', NULL, 'B2', NULL,
   'Assistenza Periferiche', 'N', 'P', NULL,
   NULL, 300.00, 4.00, NULL, 'L', NULL, NULL, NULL, NULL, NULL, 'N', NULL);

-- Programming work orders.
INSERT INTO lumo03
  (idProgetto, idLumo03, descrizione, note, dataApertura, dataAssegnata, dataStato,
   dataAccettazione, dataOfferta, dataConsegna, dataFineProgrammazione, richiedente,
   clienteRichiedente, destinazione, oreProgrammazionePreviste, oreDaFatturare, importo, reparto,
   documentazione, modulo, programmatore, fasciaAssegnata, stato, prioritaOperatore, test,
   operatoreTest, flagTest, Prerequisiti, ProgrammiInteressati, TipoSpedizione, DataSpedizione,
   DataConcordata, ChiAvvisaIlCliente)
VALUES
  (2401, 10001, 'Stampa delle giacenze per ubicazione', 'Ordinare per scaffale e ripiano.',
   '2024-03-04', '2024-03-05', '2024-03-05', '2024-03-04', NULL, '2024-06-28', '2024-06-14',
   'NC', 'Dott. Carlo Neri/Luca Bianchi', 'F', 12.00, 10.00, 600.00, 'P',
   'T', 'MG', 'LB', 'M', '6', 10000, 'SI Anna Verdi',
   'AV', 'X', 'Versione 5.2 del gestionale', 'MAG010, MAG020', 'LIBERA', NULL,
   NULL, ''),
  (2401, 10002, 'Import degli articoli dal vecchio archivio', NULL,
   '2024-03-11', '2024-03-12', '2024-03-12', NULL, NULL, '2024-05-31', '2024-05-24',
   'NC', 'Dott. Carlo Neri', 'P', 8.00, 0.00, 0.00, 'P',
   'N', 'MG', 'LB', 'P', 'A', 10000, 'NO',
   NULL, ' ', '', '', 'LIBERA', NULL,
   NULL, ''),
  (2404, 10003, 'Invio delle fatture al sistema di interscambio', NULL,
   '2024-04-15', NULL, '2024-04-22', NULL, '2024-04-22', '2024-10-31', NULL,
   'FE', 'Sig. Marco Fabbri', 'C', 20.00, 16.00, 1200.00, 'S',
   'P', 'FE', 'SB', NULL, '3', NULL, 'SI',
   NULL, ' ', '', '', 'CONCORDATA', '2024-11-04',
   '2024-10-31', 'Federica Esposito'),
  (2404, 10004, 'Conservazione sostitutiva: verifica dei requisiti', NULL,
   '2024-05-02', NULL, '2024-05-02', NULL, NULL, '2024-11-29', NULL,
   'SB', 'Sig. Marco Fabbri', 'F', 6.00, 6.00, 330.00, 'S',
   '*', 'FE', 'SB', NULL, 'B', NULL, '',
   NULL, ' ', '', '', 'LIBERA', NULL,
   NULL, ''),
  (2401, 10005, 'Etichette con codice a barre per i colli', 'Formato 100x50, stampante Zebra.',
   '2024-02-12', '2024-02-13', '2024-04-05', '2024-02-12', NULL, '2024-03-29', '2024-03-27',
   'MR', 'Dott. Carlo Neri/Anna Verdi', 'F', 10.00, 10.00, 550.00, 'P',
   'P', 'MG', 'AV', 'M', 'C', 10000, 'SI Sara Bruno',
   'SB', 'X', '', 'MAG030', 'LIBERA', '2024-04-05',
   NULL, 'Mario Rossi'),
  (2404, 10006, 'Esportazione verso il commercialista', NULL,
   '2024-05-20', NULL, '2024-05-20', NULL, NULL, '2024-12-20', NULL,
   'FE', NULL, 'G', 4.00, 0.00, 0.00, 'S',
   'N', 'FE', 'SB', NULL, '1', NULL, '',
   NULL, ' ', '', '', 'LIBERA', NULL,
   NULL, '');

INSERT INTO flussolumo03 (idLumo03, stato, dataStato, operatore, nota) VALUES
  (10001, '1', '2024-03-04 09:12:00', '', NULL),
  (10001, '6', '2024-03-05 15:40:10', 'LB', NULL),
  (10005, '1', '2024-02-12 10:00:00', '', NULL),
  (10005, 'A', '2024-02-13 08:30:00', 'AV', NULL),
  (10005, 'C', '2024-04-05 17:05:30', 'AV', NULL);

INSERT INTO documentazionelumo03 (idprogetto, idlumo03, documentazione) VALUES
  (2401, 10005, 'Stampa etichette colli\nMenu: Magazzino > Spedizioni > Etichette.\nL''etichetta riporta il numero d''ordine e il peso.');

-- -------------------------------------------------------------------------------------------------
-- Time sheets
-- -------------------------------------------------------------------------------------------------

-- Consultants: ordinary numbers, hot-line calls (1000000-1999999) and one entry booked on a
-- work order.
INSERT INTO mandato_attivita
  (operatore, anno, mandato, data, idProgetto, idAttivita, idLumo03, causale, oreContratto,
   oreExtraContratto, orePerse, durataHL, flagDirittoChiamata, flagTrasferta, partenza, mezzo,
   kmIniziali, kmFinali, descrizione, note)
VALUES
  ('GD', 0, 101, '2024-02-12', 2401, 1, NULL, 'F', 4.00, 0.00, 0.00, NULL, 'N', 'S',
   'NORVADELI', 'Lancia Ypsilon - CD456EF', 10250.00, 10296.00, 'Primo incontro con il magazzino',
   'Raccolti i moduli cartacei in uso.'),
  ('GD', 0, 102, '2024-02-19', 2401, 1, NULL, 'F', 3.50, 0.50, 0.00, NULL, 'N', 'N',
   NULL, 'PROPRIO', NULL, NULL, 'Analisi flussi di carico e scarico', NULL),
  ('NC', 0, 103, '2024-04-22', 2401, 2, NULL, 'F', 4.00, 0.00, 0.25, NULL, 'N', 'S',
   'CASA', 'PROPRIO', 5120.00, 5188.00, 'Formazione: prima giornata', NULL),
  ('GD', 0, 1000001, '2024-05-06', 2401, 3, NULL, 'I', 0.25, 0.00, 0.00, '00:15:00', 'S', 'N',
   NULL, NULL, NULL, NULL, 'Logo mancante sulla bolla', 'Risolto reinstallando il modulo.'),
  ('NC', 0, 1000002, '2024-03-22', 2403, 2, NULL, 'I', 0.00, 0.50, 0.00, '00:30:00', 'N', 'N',
   NULL, NULL, NULL, NULL, 'Password scaduta', NULL),
  ('MR', 0, 104, '2024-03-06', 2401, NULL, 10001, 'F', 1.00, 0.00, 0.00, NULL, 'N', 'N',
   NULL, NULL, NULL, NULL, 'Revisione specifiche della stampa', NULL);

-- Programmers, on work orders.
INSERT INTO mandato_lumo03
  (operatore, anno, mandato, data, idLumo03, oreLavorate, partenza, mezzo, kmIniziali, kmFinali,
   descrizione, note)
VALUES
  ('LB', 0, 2001, '2024-03-06', 10001, 6.50, NULL, 'PROPRIO', NULL, NULL,
   'Query delle giacenze', NULL),
  ('LB', 0, 2002, '2024-03-07', 10001, 3.25, NULL, 'PROPRIO', NULL, NULL,
   'Layout della stampa', NULL),
  ('AV', 0, 2003, '2024-03-20', 10005, 7.75, NULL, 'PROPRIO', NULL, NULL,
   'Etichette: sviluppo e prova', NULL),
  ('LB', 0, 2004, '2024-03-14', 10002, 4.00, NULL, 'PROPRIO', NULL, NULL,
   'Lettura del vecchio archivio', NULL);

-- Technicians, on requests.
INSERT INTO mandato_lumoxl
  (Serie, idLumoXL, progressivo, data, operatore, ore, flagSospeso, flagDirittoChiamata, causale,
   costoInterno, costoEsterno, costoMateriale, valoreMateriale, partenza, mezzo, kmIniziali,
   kmFinali, descrizione, note)
VALUES
  ('X', 502, 1, '2024-04-09', 'NC', 2.50, 'N', 'S', NULL,
   0, 10.00, 15.00, 25.00, 'NORVADELI', 'Fiat Doblò - EF789GH', 48210.00, 48236.00,
   'Sostituito il modulo di rete', 'Il cliente firma il rapportino.'),
  ('X', 501, 1, '2024-04-02', 'NC', 1.00, 'S', 'N', NULL,
   0, 0.00, 0.00, 0.00, NULL, 'PROPRIO', NULL, NULL,
   'Diagnosi: alimentatore guasto', 'In attesa del ricambio.');
