-- Ambrix database: tables of the archive, the reference data and the stored documents.
--
-- Conventions: dates are ISO text (YYYY-MM-DD); flags are INTEGER 0/1 and are read as
-- "not 0", so that rows carried over from older files with -1 still count as true;
-- person keys are SQLite integers (32-bit at least in the program); amounts and rates are REAL; text that is
-- compared or sorted as words uses COLLATE NOCASE, as the original Access database did.
-- A reference rate with no data for a year stays Null: the calculation warns about it
-- instead of taking a silent zero.

-- ---------------------------------------------------------------- schema version
CREATE TABLE T_MDB (
    ID          INTEGER PRIMARY KEY,
    VersioneMDB INTEGER NOT NULL
);
INSERT INTO T_MDB (ID, VersioneMDB) VALUES (1, 3);

-- One-row table from which the fixed lists are built with UNION.
CREATE TABLE T_DUMMY (
    ID INTEGER PRIMARY KEY CHECK (ID = 1)
);
INSERT INTO T_DUMMY (ID) VALUES (1);

-- ---------------------------------------------------------------- archive
CREATE TABLE Tabella_Anagrafe (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    Cognome         TEXT COLLATE NOCASE,
    Nome            TEXT COLLATE NOCASE,
    Sesso           TEXT COLLATE NOCASE,
    CodiceFiscale   TEXT COLLATE NOCASE,
    Telefono        TEXT,
    Comune          TEXT COLLATE NOCASE,
    Cap             TEXT,
    TipoVia         TEXT COLLATE NOCASE,
    NomeVia         TEXT COLLATE NOCASE,
    NumeroCivico    TEXT,
    Iscrizione      TEXT COLLATE NOCASE,
    DataInserimento TEXT DEFAULT (date('now', 'localtime'))
);
CREATE INDEX IX_Anagrafe_Cognome ON Tabella_Anagrafe (Cognome, Nome);
CREATE INDEX IX_Anagrafe_CodiceFiscale ON Tabella_Anagrafe (CodiceFiscale);
-- The archive window lists the persons by name as well as by surname.
CREATE INDEX IX_Anagrafe_Nome ON Tabella_Anagrafe (Nome, Cognome);

-- One row per person and saved year of input.
CREATE TABLE T_ANAGRAFE_DATI (
    Anno                INTEGER NOT NULL,
    AnagrafeID          INTEGER NOT NULL,
    TipoCalcolo         INTEGER DEFAULT 0,
    ComuneID            TEXT COLLATE NOCASE,
    DataDiNascita       TEXT,
    RinunciaDeduzione   INTEGER DEFAULT 0,
    Eta75               INTEGER DEFAULT 0,
    Pensione1           REAL DEFAULT 0,
    Pensione2           REAL DEFAULT 0,
    Pensione3           REAL DEFAULT 0,
    TipoPensione1       INTEGER DEFAULT 0,
    TipoPensione2       INTEGER DEFAULT 0,
    TipoPensione3       INTEGER DEFAULT 0,
    Iscrizione1         INTEGER DEFAULT 0,
    Iscrizione2         INTEGER DEFAULT 0,
    Iscrizione3         INTEGER DEFAULT 0,
    Conguaglio1         REAL DEFAULT 0,
    Conguaglio2         REAL DEFAULT 0,
    Conguaglio3         REAL DEFAULT 0,
    Decorrenza1         TEXT,
    Decorrenza2         TEXT,
    Decorrenza3         TEXT,
    ANFNumPensione      INTEGER DEFAULT 0,
    ANFRedditoA         REAL DEFAULT 0,
    ANFTabellaID        INTEGER DEFAULT -1,
    ANFComponenti       INTEGER DEFAULT 0,
    ANFForzaAssegno     REAL DEFAULT 0,
    FamConiuge          INTEGER DEFAULT -1,
    FamF1I              INTEGER DEFAULT 0,
    FamF2I              INTEGER DEFAULT 0,
    FamF3I              INTEGER DEFAULT 0,
    FamF1M              INTEGER DEFAULT 0,
    FamF2M              INTEGER DEFAULT 0,
    FamF3M              INTEGER DEFAULT 0,
    FamFigli            INTEGER DEFAULT 0,
    FamPercentuale      REAL DEFAULT 0,
    FamTotAltri         INTEGER DEFAULT 0,
    FamTotBadanti       INTEGER DEFAULT 0,
    FamTotFigli         INTEGER DEFAULT 0,
    FamTotInabili       INTEGER DEFAULT 0,
    FamTotInabiliMinori INTEGER DEFAULT 0,
    FamTotMinori        INTEGER DEFAULT 0,
    Mobilita            INTEGER DEFAULT 0,
    MesiMobilita        INTEGER DEFAULT 0,
    Bonus               REAL DEFAULT 0,
    IndIntSpe1          REAL DEFAULT 0,
    IndIntSpe2          REAL DEFAULT 0,
    IndIntSpe3          REAL DEFAULT 0,
    IndIntSpeCon1       REAL DEFAULT 0,
    IndIntSpeCon2       REAL DEFAULT 0,
    IndIntSpeCon3       REAL DEFAULT 0,
    MagSoc1             REAL DEFAULT 0,
    MagSoc2             REAL DEFAULT 0,
    MagSoc3             REAL DEFAULT 0,
    IncMagSoc1          REAL DEFAULT 0,
    IncMagSoc2          REAL DEFAULT 0,
    IncMagSoc3          REAL DEFAULT 0,
    QuotNonCum1         REAL DEFAULT 0,
    QuotNonCum2         REAL DEFAULT 0,
    QuotNonCum3         REAL DEFAULT 0,
    SomAggNumPensione   INTEGER DEFAULT 0,
    UNIQUE (AnagrafeID, Anno)
);

CREATE TABLE Tabella_Visite (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_Anagrafe INTEGER NOT NULL,
    DataVisita  TEXT,
    Note        TEXT
);
CREATE INDEX IX_Visite_Anagrafe ON Tabella_Visite (ID_Anagrafe);

-- Income rows of the fourteenth payment, one per income of a person and year. Rows of a
-- person not yet saved carry AnagrafeID -1 until the save moves them to the person.
CREATE TABLE T_SOMMA_AGGIUNTIVA_DATI (
    AnagrafeID    INTEGER NOT NULL,
    ID            INTEGER NOT NULL,
    Anno          INTEGER NOT NULL,
    Tipo          TEXT COLLATE NOCASE,
    Reddito       REAL,
    Anni          INTEGER,
    Genere        TEXT COLLATE NOCASE,
    Descrizione   TEXT,
    Mesi          INTEGER,
    DataDiNascita TEXT,
    Percentuale   INTEGER
);
CREATE INDEX IX_SommaDati_Persona ON T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, Anno, ID);

-- Office settings: the program uses the row with ID 1.
CREATE TABLE Tabella_Comprensorio (
    ID           INTEGER PRIMARY KEY,
    Tipo         TEXT COLLATE NOCASE,
    Comprensorio TEXT COLLATE NOCASE,
    Lega         TEXT COLLATE NOCASE,
    TipoVia      TEXT,
    NomeVia      TEXT,
    NumeroCivico TEXT,
    Citta        TEXT COLLATE NOCASE,
    Telefono     TEXT,
    Lingua       INTEGER DEFAULT 1040
);
INSERT INTO Tabella_Comprensorio (ID, Lingua) VALUES (1, 1040);

-- ---------------------------------------------------------------- reference data
CREATE TABLE Tabella_Province (
    ID_Provincia TEXT PRIMARY KEY COLLATE NOCASE,
    Nome         TEXT COLLATE NOCASE,
    Regione      TEXT COLLATE NOCASE
);

-- Municipalities with their municipal surtax by year: AliquotaYYYY, EsenzioneAliquotaYYYY
-- and EsenzioneFasciaYYYY are the balance rates of YYYY, the same names followed by "a"
-- the advance rates. Rates are percentages, bands are euro of annual income.
CREATE TABLE Tabella_Comuni (
    ID_Comune    TEXT PRIMARY KEY COLLATE NOCASE,
    Nome         TEXT COLLATE NOCASE,
    ID_Provincia TEXT COLLATE NOCASE,
    MultiAliquota INTEGER DEFAULT 0,
    Aliquota2006 REAL, EsenzioneAliquota2006 REAL, EsenzioneFascia2006 REAL,
    Aliquota2007 REAL, EsenzioneAliquota2007 REAL, EsenzioneFascia2007 REAL,
    Aliquota2008 REAL, EsenzioneAliquota2008 REAL, EsenzioneFascia2008 REAL,
    Aliquota2009 REAL, EsenzioneAliquota2009 REAL, EsenzioneFascia2009 REAL,
    Aliquota2010 REAL, EsenzioneAliquota2010 REAL, EsenzioneFascia2010 REAL,
    Aliquota2011 REAL, EsenzioneAliquota2011 REAL, EsenzioneFascia2011 REAL,
    Aliquota2012 REAL, EsenzioneAliquota2012 REAL, EsenzioneFascia2012 REAL,
    Aliquota2007a REAL, EsenzioneAliquota2007a REAL, EsenzioneFascia2007a REAL,
    Aliquota2008a REAL, EsenzioneAliquota2008a REAL, EsenzioneFascia2008a REAL,
    Aliquota2009a REAL, EsenzioneAliquota2009a REAL, EsenzioneFascia2009a REAL,
    Aliquota2010a REAL, EsenzioneAliquota2010a REAL, EsenzioneFascia2010a REAL,
    Aliquota2011a REAL, EsenzioneAliquota2011a REAL, EsenzioneFascia2011a REAL,
    Aliquota2012a REAL, EsenzioneAliquota2012a REAL, EsenzioneFascia2012a REAL,
    Aliquota2013a REAL, EsenzioneAliquota2013a REAL, EsenzioneFascia2013a REAL
);
CREATE INDEX IX_Comuni_Nome ON Tabella_Comuni (Nome);
CREATE INDEX IX_Comuni_Provincia ON Tabella_Comuni (ID_Provincia);

-- Regional surtax brackets, one table per tax year: a bracket applies to a base strictly
-- above Fascia; Marginale is the rate in percent, Correttivo the amount in euro of the rule.
CREATE TABLE Tabella_Correttivi2008 (Regione TEXT COLLATE NOCASE, Fascia REAL, Marginale REAL, Correttivo REAL);
CREATE TABLE Tabella_Correttivi2009 (Regione TEXT COLLATE NOCASE, Fascia REAL, Marginale REAL, Correttivo REAL);
CREATE TABLE Tabella_Correttivi2010 (Regione TEXT COLLATE NOCASE, Fascia REAL, Marginale REAL, Correttivo REAL);
CREATE TABLE Tabella_Correttivi2011 (Regione TEXT COLLATE NOCASE, Fascia REAL, Marginale REAL, Correttivo REAL);
CREATE TABLE Tabella_Correttivi2012 (Regione TEXT COLLATE NOCASE, Fascia REAL, Marginale REAL, Correttivo REAL);
CREATE TABLE Tabella_Correttivi2013 (Regione TEXT COLLATE NOCASE, Fascia REAL, Marginale REAL, Correttivo REAL);
CREATE TABLE Tabella_Correttivi2014 (Regione TEXT COLLATE NOCASE, Fascia REAL, Marginale REAL, Correttivo REAL);

-- Family-allowance tables: one row per version of a table (several versions share Testo).
CREATE TABLE Tabella_Cmb_Assegno (
    Indice         INTEGER PRIMARY KEY,
    Testo          TEXT COLLATE NOCASE,
    Min_Componenti INTEGER,
    Commento       TEXT,
    Data_Inizio    TEXT,
    Data_Fine      TEXT
);

-- Monthly allowance by family income band (Min and Max inclusive) and number of members.
CREATE TABLE Tabella_AssegniFamiliari (
    Indice INTEGER NOT NULL,
    Min    REAL,
    Max    REAL,
    F1 REAL, F2 REAL, F3 REAL, F4 REAL, F5 REAL, F6 REAL, F7 REAL
);
CREATE INDEX IX_AssegniFamiliari_Indice ON Tabella_AssegniFamiliari (Indice);

-- Bands of the fourteenth payment: a band applies above Fascia years of contributions.
CREATE TABLE T_SOMMA_AGGIUNTIVA (
    Anno     INTEGER NOT NULL,
    Fascia   INTEGER,
    Tipo     TEXT COLLATE NOCASE,
    Costante REAL,
    Importo  REAL
);

CREATE TABLE T_STATI_ESTERI (
    ID_Stato TEXT PRIMARY KEY COLLATE NOCASE,
    Nome     TEXT COLLATE NOCASE
);

-- ---------------------------------------------------------------- stored documents
-- Print templates (SpreadsheetML as UTF-8 bytes, by key and, for the certificates, year)
-- and stored reference documents (PDF files and spreadsheets).
CREATE TABLE T_MODELLI (
    ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    Modello TEXT NOT NULL COLLATE NOCASE,
    Anno    INTEGER,
    Testo   BLOB
);
CREATE INDEX IX_Modelli_Modello ON T_MODELLI (Modello, Anno);

-- Pictures: the logos of the print header.
CREATE TABLE T_IMMAGINI (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    FileName TEXT NOT NULL COLLATE NOCASE,
    ImgData  BLOB
);
CREATE INDEX IX_Immagini_FileName ON T_IMMAGINI (FileName);
