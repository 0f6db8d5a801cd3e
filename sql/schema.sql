-- Velmaro database schema (MariaDB 10.11, InnoDB, utf8mb4).
--
-- The server runs with lower_case_table_names=1 and sql_mode STRICT_TRANS_TABLES: the program
-- spells table and column names in several cases, and strict mode refuses a value that does not
-- fit, so every column is typed for the widest value the program writes into it.
--
-- Type conventions:
--   record numbers and ids ................ INT
--   user codes ............................ VARCHAR(20)
--   one-letter / short codes .............. VARCHAR(1..20); VARCHAR, not CHAR, so a written ' '
--                                           reads back as ' '
--   hours (quarters, "00.00") ............. DECIMAL(10,2)
--   amounts ("000000000.00") .............. DECIMAL(15,2)
--   kilometre readings .................... DECIMAL(17,2) (the boxes take up to 15 digits)
--   dates written as 'yyyy-mm-dd' ......... DATE
--   notes and long texts .................. LONGTEXT
-- Non-key columns are NULL-able without default: the windows insert a key row first and then
-- write the rest, often as Null.
-- Only flussolumo03 and tipologiaprogetto have an auto id; every other key comes from the back
-- office or from the program.

SET NAMES utf8mb4;

-- =================================================================================================
-- Master tables (read only for the program)
-- =================================================================================================

-- Users. Rights and roles are "X" flags; IDPC is the workstation name and is not unique (two
-- users may share one workstation, which the workstation check treats as "not enabled").
CREATE TABLE nomiutenti (
  codice_utente        VARCHAR(20)  NOT NULL,
  utente               VARCHAR(255) NULL,
  SOCIETA              VARCHAR(5)   NULL,      -- company type C/T/A/P
  IDPC                 VARCHAR(255) NULL,
  utenteNonAttivo      VARCHAR(1)   NULL,      -- Null = active
  responsabileLumoxl   VARCHAR(1)   NULL,      -- requesters of technical assistance
  commercialeProgetti  VARCHAR(1)   NULL,      -- sales people
  responsabileProgetti VARCHAR(1)   NULL,      -- project managers
  operatoreAttivita    VARCHAR(1)   NULL,      -- consultants
  richiedenteOdl       VARCHAR(1)   NULL,      -- work-order requesters
  operatoreStorno      VARCHAR(1)   NULL,      -- may book "S Storno" time sheets
  cmbprogrammatori     VARCHAR(1)   NULL,      -- programmers
  operatoreTest        VARCHAR(1)   NULL,      -- testers of work orders
  APERTURAPROGETTI     VARCHAR(1)   NULL,      -- may create and change projects
  UTENTIREPORTBRIO     VARCHAR(1)   NULL,
  NOMEREPORT           VARCHAR(255) NULL,      -- returned untrimmed
  macchinaModello      VARCHAR(100) NULL,
  macchinaTarga        VARCHAR(20)  NULL,
  IndirizzoEmail       VARCHAR(255) NULL,
  PRIMARY KEY (codice_utente),
  KEY nomiutenti_idpc (IDPC)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Customer companies; codice_ditta is a three-digit code ("600" is our own company).
-- Note: here `ditta` is the company name, in the work tables it is the company code.
CREATE TABLE nomiditte (
  codice_ditta VARCHAR(10)  NOT NULL,
  ditta        VARCHAR(255) NULL,
  PRIMARY KEY (codice_ditta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Project types T, P, S, D. The loader reads them without ORDER BY, so the list follows the
-- clustered key: the auto id keeps the rows in the order they were entered.
CREATE TABLE tipologiaprogetto (
  id                           INT          NOT NULL AUTO_INCREMENT,
  tipologiaProgetto            VARCHAR(10)  NOT NULL,
  descrizioneTipologiaProgetto VARCHAR(100) NULL,
  PRIMARY KEY (id),
  UNIQUE KEY tipologiaprogetto_codice (tipologiaProgetto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Work-order progress states (1, 2, 3, 4, 6, A, B, C, X), listed by sequenza.
CREATE TABLE avanzamentolumo03 (
  avanzamentoLumo03            VARCHAR(20)  NOT NULL,
  descrizioneAvanzamentoLumo03 VARCHAR(100) NULL,
  sequenza                     INT          NULL,
  PRIMARY KEY (avanzamentoLumo03)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Documentation kinds of work orders; nonAttivo Null = offered.
CREATE TABLE tipodocumentazione (
  codice      VARCHAR(10)  NOT NULL,
  descrizione VARCHAR(100) NULL,
  sequenza    INT          NULL,
  nonAttivo   VARCHAR(1)   NULL,
  PRIMARY KEY (codice)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Tariff kinds. `tipologia` holds the project types the tariff is offered for, matched as a
-- substring; Null = never offered. No unique key: the combo tolerates two entries with the
-- same code.
CREATE TABLE tipitariffa (
  codice      VARCHAR(10)   NOT NULL,
  descrizione VARCHAR(100)  NULL,
  costo       DECIMAL(15,2) NULL,            -- hourly cost
  tipologia   VARCHAR(20)   NULL,
  ordine      INT           NULL,
  KEY tipitariffa_codice (codice)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Preset activity titles; HOTLINE 'X' for hot-line titles, Null for consulting titles.
CREATE TABLE titoliattivita (
  TITOLO  VARCHAR(255) NULL,
  HOTLINE VARCHAR(1)   NULL,
  KEY titoliattivita_hotline (HOTLINE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Activity types A, C, P, S, T with their descriptions (used by the new-activity mail).
CREATE TABLE tipoattivita (
  tipoAttivita        VARCHAR(5)   NOT NULL,
  descrizioneAttivita VARCHAR(100) NULL,
  PRIMARY KEY (tipoAttivita)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Assistance contracts. nrContratto begins with the company code: "<ditta>/ATC...".
-- A contract is valid from dataContratto (Null = never) to dataArchiviazione (Null = running).
CREATE TABLE contratto (
  idContratto       INT         NOT NULL,
  nrContratto       VARCHAR(50) NULL,
  dataContratto     DATE        NULL,
  dataArchiviazione DATE        NULL,
  sezioneC1         TINYINT(1)  NULL,        -- the contract covers section C1
  PRIMARY KEY (idContratto),
  KEY contratto_nr (nrContratto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sections of a contract (A1, A2, B1, B2), one row per brand and type.
-- tipoContratto "D" shows the hot-line number.
CREATE TABLE sezionicontratto (
  idContratto              INT           NULL,
  sezione                  VARCHAR(10)   NULL,
  marca                    VARCHAR(100)  NULL,
  tipo                     VARCHAR(100)  NULL,
  tipoContratto            VARCHAR(50)   NULL,
  importoContratto         DECIMAL(15,2) NULL,
  ImportoPeriodoSuccessivo DECIMAL(15,2) NULL,
  KEY sezionicontratto_contratto (idContratto, sezione)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- =================================================================================================
-- Work tables
-- =================================================================================================

-- Customer projects. Numbers come from the back office.
CREATE TABLE progetti (
  idProgetto          INT           NOT NULL,
  descrizione         VARCHAR(512)  NULL,
  note                LONGTEXT      NULL,
  ditta               VARCHAR(10)   NULL,    -- company code (nomiditte.codice_ditta)
  TipologiaProgetto   VARCHAR(10)   NULL,    -- T, P, S, D
  stato               VARCHAR(10)   NULL,    -- A, C, F, P
  dataStato           DATE          NULL,
  dataApertura        DATE          NULL,
  dataRichiesta       DATE          NULL,
  dataConsegna        DATE          NULL,
  dataAccettazione    DATE          NULL,
  priorita            VARCHAR(20)   NULL,
  referente           VARCHAR(100)  NULL,
  gestore             VARCHAR(20)   NULL,
  commerciale         VARCHAR(20)   NULL,
  budget              DECIMAL(15,2) NULL,
  confermaSerie       VARCHAR(10)   NULL,    -- order confirmation; the year is kept as text ("09")
  confermaAnno        VARCHAR(10)   NULL,
  confermaNumero      INT           NULL,
  confermaDettaglio   INT           NULL,
  confermaRiga        INT           NULL,
  valoreConferma      INT           NULL,
  valoreConfermaCONS  INT           NULL,
  valoreConfermaODL   INT           NULL,
  valoreConfermaATC   INT           NULL,
  valoreConfermaMODL  INT           NULL,
  valoreConfermaALTR  INT           NULL,
  oreConfermaODL      INT           NULL,
  oreConfermaCONS     INT           NULL,
  oreConfermaATC      INT           NULL,
  valoreFatturato     DECIMAL(15,2) NULL,
  valoreFatturatoCONS DECIMAL(15,2) NULL,
  valoreFatturatoODL  DECIMAL(15,2) NULL,
  valoreFatturatoATC  DECIMAL(15,2) NULL,
  valoreFatturatoMODL DECIMAL(15,2) NULL,
  valoreFatturatoALTR DECIMAL(15,2) NULL,
  PRIMARY KEY (idProgetto),
  KEY progetti_ditta (ditta, TipologiaProgetto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Consulting activities (hotLine Null) and hot-line calls (hotLine 'X') share one numbering
-- per project.
CREATE TABLE attivita (
  idProgetto        INT           NOT NULL,
  idAttivita        INT           NOT NULL,
  hotLine           VARCHAR(1)    NULL,
  descrizione       TEXT          NULL,      -- the title
  note              LONGTEXT      NULL,
  operatore         VARCHAR(20)   NULL,
  responsabile      VARCHAR(20)   NULL,
  tipoAttivita      VARCHAR(5)    NULL,      -- A, C, P, S, T
  dataConsegna      DATE          NULL,
  stato             VARCHAR(5)    NULL,      -- A, C
  dataStato         DATE          NULL,
  dataApertura      DATE          NULL,
  dataAssegnata     DATE          NULL,
  fasciaAssegnata   VARCHAR(5)    NULL,      -- M, P
  orePreviste       DECIMAL(10,2) NULL,
  forfaitPrevisto   DECIMAL(15,2) NULL,
  extraFatturazione VARCHAR(5)    NULL,      -- G, F, P, R
  PRIMARY KEY (idProgetto, idAttivita)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Technical-assistance requests. The request number is unique over all projects.
CREATE TABLE lumoxl (
  idProgetto                  INT           NOT NULL,
  idLumoXL                    INT           NOT NULL,
  descrizione                 TEXT          NULL,
  descrizioneProdotto         TEXT          NULL,
  note                        LONGTEXT      NULL,
  dataApertura                DATE          NULL,
  dataAssegnata               DATE          NULL,
  dataChiusura                DATE          NULL,
  richiedente                 VARCHAR(20)   NULL,
  tecnico                     VARCHAR(20)   NULL,
  clienteRichiedente          VARCHAR(255)  NULL,
  riferimentoChiamataCliente  VARCHAR(255)  NULL,
  causale                     VARCHAR(5)    NULL,    -- contract section A1, A2, B1, B2, C1
  causaleChiusura             VARCHAR(5)    NULL,
  descrizioneSezioneContratto VARCHAR(255)  NULL,
  flagContratto               VARCHAR(1)    NULL,    -- S/N
  tipoTariffa                 VARCHAR(10)   NULL,
  importoFattura              DECIMAL(15,2) NULL,
  importoAlternativo          DECIMAL(15,2) NULL,
  forfaitPrevisto             DECIMAL(15,2) NULL,
  orePreviste                 DECIMAL(10,2) NULL,
  fasciaAssegnata             VARCHAR(5)    NULL,
  stato                       VARCHAR(5)    NULL,    -- A, C, L
  costoEsterno                DECIMAL(15,2) NULL,
  costoInterno                DECIMAL(15,2) NULL,
  costoMateriale              DECIMAL(15,2) NULL,
  valoreMateriale             DECIMAL(15,2) NULL,
  ore                         DECIMAL(10,2) NULL,
  flagSospeso                 VARCHAR(1)    NULL,
  flagFatturato               VARCHAR(1)    NULL,
  ConfermaSerie               VARCHAR(10)   NULL,
  ConfermaAnno                VARCHAR(10)   NULL,
  ConfermaNumero              INT           NULL,
  ConfermaDettaglio           INT           NULL,
  ConfermaRiga                INT           NULL,
  valoreConferma              DECIMAL(15,2) NULL,
  recuperato                  VARCHAR(1)    NULL,
  PRIMARY KEY (idLumoXL),
  KEY lumoxl_progetto (idProgetto, idLumoXL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Software modules of a project.
CREATE TABLE moduli (
  idProgetto  INT          NOT NULL,
  modulo      VARCHAR(50)  NOT NULL,
  descrizione VARCHAR(255) NULL,
  PRIMARY KEY (idProgetto, modulo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Programming work orders. The order number is unique over all projects: a save finds the
-- row by number alone, which is what lets it move an order to another project.
CREATE TABLE lumo03 (
  idProgetto                INT           NULL,
  idLumo03                  INT           NOT NULL,
  descrizione               LONGTEXT      NULL,
  note                      LONGTEXT      NULL,
  dataApertura              DATE          NULL,
  dataAssegnata             DATE          NULL,
  dataStato                 DATE          NULL,
  dataAccettazione          DATE          NULL,
  dataOfferta               DATE          NULL,
  dataConsegna              DATE          NULL,
  dataFineProgrammazione    DATE          NULL,
  richiedente               VARCHAR(20)   NULL,
  clienteRichiedente        VARCHAR(255)  NULL,    -- referent, may end in "/" + programmer name
  destinazione              VARCHAR(5)    NULL,    -- C, F, G, I, P, S
  priorita                  VARCHAR(20)   NULL,
  oreProgrammazionePreviste DECIMAL(10,2) NULL,
  oreDaFatturare            DECIMAL(10,2) NULL,
  importo                   DECIMAL(15,2) NULL,
  reparto                   VARCHAR(5)    NULL,    -- P, S
  documentazione            VARCHAR(10)   NULL,    -- documentation kind code, not the text
  modulo                    VARCHAR(50)   NULL,
  programmatore             VARCHAR(20)   NULL,
  fasciaAssegnata           VARCHAR(5)    NULL,
  stato                     VARCHAR(20)   NULL,    -- avanzamentolumo03 code
  ConfermaSerie             VARCHAR(10)   NULL,
  ConfermaAnno              VARCHAR(10)   NULL,
  ConfermaNumero            INT           NULL,
  ConfermaDettaglio         INT           NULL,
  ConfermaRiga              INT           NULL,
  prioritaOperatore         INT           NULL,    -- position in the programmer's queue
  test                      VARCHAR(255)  NULL,    -- "SI <tester>", "SI", "NO" or ''
  operatoreTest             VARCHAR(20)   NULL,
  flagTest                  VARCHAR(1)    NULL,    -- 'X' or ' '
  Prerequisiti              TEXT          NULL,
  ProgrammiInteressati      TEXT          NULL,
  TipoSpedizione            VARCHAR(20)   NULL,    -- LIBERA / CONCORDATA
  DataSpedizione            DATE          NULL,
  DataConcordata            DATE          NULL,
  ChiAvvisaIlCliente        VARCHAR(255)  NULL,
  PRIMARY KEY (idLumo03),
  KEY lumo03_progetto (idProgetto),
  KEY lumo03_coda (programmatore, stato, prioritaOperatore)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- State and operator history of a work order, append only; newest first by id.
CREATE TABLE flussolumo03 (
  id        INT         NOT NULL AUTO_INCREMENT,
  idLumo03  INT         NOT NULL,
  stato     VARCHAR(20) NULL,
  dataStato DATETIME    NULL,
  operatore VARCHAR(20) NULL,
  nota      TEXT        NULL,
  PRIMARY KEY (id),
  KEY flussolumo03_ordine (idLumo03, id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Documentation text of a work order (LF line ends).
CREATE TABLE documentazionelumo03 (
  idprogetto     INT      NOT NULL,
  idlumo03       INT      NOT NULL,
  documentazione LONGTEXT NULL,
  PRIMARY KEY (idprogetto, idlumo03)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- =================================================================================================
-- Time sheets
-- =================================================================================================

-- Consultant and hot-line time sheets, keyed (operatore, anno, mandato). The program always
-- writes anno 0, so anno is NOT NULL DEFAULT 0: a statement built for an empty year ("anno is
-- NULL") runs and finds nothing. Reads and updates address an entry by its number alone
-- (hot-line numbers 1000000-1999999, "NA" numbers 5000000-5999999), hence the index on mandato.
CREATE TABLE mandato_attivita (
  operatore           VARCHAR(20)   NOT NULL,
  anno                INT           NOT NULL DEFAULT 0,
  mandato             INT           NOT NULL,
  data                DATE          NULL,
  idProgetto          INT           NULL,
  idAttivita          INT           NULL,      -- Null when booked on a work order
  idLumo03            INT           NULL,      -- Null when booked on an activity
  causale             VARCHAR(5)    NULL,      -- F, I, S
  oreContratto        DECIMAL(10,2) NULL,
  oreExtraContratto   DECIMAL(10,2) NULL,
  orePerse            DECIMAL(10,2) NULL,
  durataHL            TIME          NULL,      -- hot-line call duration
  flagDirittoChiamata VARCHAR(1)    NULL,
  flagTrasferta       VARCHAR(1)    NULL,
  partenza            VARCHAR(100)  NULL,
  mezzo               VARCHAR(255)  NULL,
  kmIniziali          DECIMAL(17,2) NULL,
  kmFinali            DECIMAL(17,2) NULL,
  descrizione         VARCHAR(257)  NULL,
  note                LONGTEXT      NULL,
  PRIMARY KEY (operatore, anno, mandato),
  KEY mandato_attivita_mandato (mandato),
  KEY mandato_attivita_attivita (idProgetto, idAttivita),
  KEY mandato_attivita_lumo03 (idProgetto, idLumo03)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Programmer time sheets on work orders; numbers are given by the back office. Same key as above.
CREATE TABLE mandato_lumo03 (
  operatore   VARCHAR(20)   NOT NULL,
  anno        INT           NOT NULL DEFAULT 0,
  mandato     INT           NOT NULL,
  data        DATE          NULL,
  idLumo03    INT           NULL,
  oreLavorate DECIMAL(10,2) NULL,
  partenza    VARCHAR(100)  NULL,
  mezzo       VARCHAR(255)  NULL,
  kmIniziali  DECIMAL(17,2) NULL,
  kmFinali    DECIMAL(17,2) NULL,
  descrizione VARCHAR(257)  NULL,
  note        LONGTEXT      NULL,
  PRIMARY KEY (operatore, anno, mandato),
  KEY mandato_lumo03_mandato (mandato),
  KEY mandato_lumo03_ordine (idLumo03)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Technician interventions on a request, numbered per request. Serie is always 'X'.
CREATE TABLE mandato_lumoxl (
  Serie               VARCHAR(10)   NULL,
  idLumoXL            INT           NOT NULL,
  progressivo         INT           NOT NULL,
  data                DATE          NULL,
  operatore           VARCHAR(20)   NULL,
  ore                 DECIMAL(10,2) NULL,
  flagSospeso         VARCHAR(1)    NULL,
  flagDirittoChiamata VARCHAR(1)    NULL,
  causale             VARCHAR(5)    NULL,
  costoInterno        DECIMAL(15,2) NULL,
  costoEsterno        DECIMAL(15,2) NULL,
  costoMateriale      DECIMAL(15,2) NULL,
  valoreMateriale     DECIMAL(15,2) NULL,
  partenza            VARCHAR(100)  NULL,
  mezzo               VARCHAR(255)  NULL,
  kmIniziali          DECIMAL(17,2) NULL,
  kmFinali            DECIMAL(17,2) NULL,
  descrizione         VARCHAR(257)  NULL,
  note                LONGTEXT      NULL,
  PRIMARY KEY (idLumoXL, progressivo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- =================================================================================================
-- Print work tables: refilled per workstation (idUtente) before each print. Text columns are at
-- least as wide as the columns they copy, so a refill never fails on a long value.
-- =================================================================================================

CREATE TABLE progetto_attivita_report (
  idProgetto                INT          NOT NULL,
  idAttivita                INT          NOT NULL,  -- 0 in the project's own row
  idUtente                  VARCHAR(64)  NOT NULL,  -- workstation name
  descrizioneProgetto       VARCHAR(512) NULL,
  gestoreProgetto           VARCHAR(255) NULL,
  commercialeProgetto       VARCHAR(255) NULL,
  dittaCodice               VARCHAR(10)  NULL,
  dittaDescrizione          VARCHAR(257) NULL,
  referenteProgetto         VARCHAR(100) NULL,
  prioritaProgetto          VARCHAR(20)  NULL,
  noteProgetto              LONGTEXT     NULL,
  statoProgetto             VARCHAR(10)  NULL,
  budgetProgetto            INT          NULL,
  descrizioneAttivita       TEXT         NULL,
  operatoreAttivita         VARCHAR(255) NULL,
  responsabileAttivita      VARCHAR(255) NULL,
  tipoAttivita              VARCHAR(100) NULL,
  noteAttivita              LONGTEXT     NULL,
  statoAttivita             VARCHAR(10)  NULL,
  extraFatturazioneAttivita VARCHAR(10)  NULL,
  dataRichiestaProgetto     DATE         NULL,
  dataConsegnaProgetto      DATE         NULL,
  dataStatoProgetto         DATE         NULL,
  dataConsegnaAttivita      DATE         NULL,
  dataStatoAttivita         DATE         NULL,
  dataAperturaProgetto      VARCHAR(10)  NULL,  -- written as the workstation's short-date text
  PRIMARY KEY (idUtente, idProgetto, idAttivita)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE progetto_lumo03_report (
  idProgetto                INT           NOT NULL,
  idLumo03                  INT           NOT NULL,
  idUtente                  VARCHAR(64)   NOT NULL,
  descrizioneLumo03         LONGTEXT      NULL,
  noteLumo03                LONGTEXT      NULL,
  statoLumo03               VARCHAR(20)   NULL,
  programmatore             VARCHAR(255)  NULL,
  richiedente               VARCHAR(255)  NULL,
  descrStatoLumo03          VARCHAR(255)  NULL,
  clienteRichiedente        VARCHAR(255)  NULL,
  destinazione              VARCHAR(30)   NULL,
  oreProgrammazionePreviste DECIMAL(10,2) NULL,
  reparto                   VARCHAR(10)   NULL,
  documentazione            VARCHAR(10)   NULL,
  modulo                    VARCHAR(50)   NULL,
  fasciaAssegnata           VARCHAR(10)   NULL,
  notaSignificativa         VARCHAR(1)    NULL,
  dataAssegnata             DATE          NULL,
  dataApertura              DATE          NULL,
  dataConsegna              DATE          NULL,
  PRIMARY KEY (idUtente, idProgetto, idLumo03)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
