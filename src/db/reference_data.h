#pragma once
// The reference tables of the shipped database come from the files gathered under
// data/reference, each with its source there. The tool ambrix-refgen derives from them the
// CSV tables under data/tables, which the database build loads; a test checks that the
// committed tables are what the derivation gives, so that the two cannot drift apart.
//
// What the derivation decides:
// - Tabella_Comuni: one row per cadastral code, with the name and the province of the record
//   valid at the end of 2013 (a municipality that ceased before then: its last record; one
//   founded later: its first). The municipal surtax of every municipality comes from the
//   Finance Department's yearly lists: the balance columns of 2006 to 2012 from each year's
//   list, the advance columns of 2007 to 2013 from the list of that year where the
//   deliberation was published in time, else from the list of the year before. An exemption
//   "up to X" becomes the band X + 0.01 at the rate 0, one "below X" the band X; a threshold
//   the normalised file lost is read from the list's line on pension income, from the
//   amount its text writes in words ("fino a 10 mila euro", "10.00,00", "7,500"), or from
//   the INPS minimum pension its text names; an exemption of every pensioner whatever the
//   income is no surtax for the program's persons (rate 0). Where a
//   municipality has several pairs, its rate is the ordinary one, and MultiAliquota is set
//   when the rates of 2012 or the advance of 2013 (those the 2013 and 2014 calculations read)
//   come from income brackets (two or more rates above 0). A row with exemptions and no rate
//   keeps the rate of the year before. An exemption the 2007-2009 lists do not give, and a
//   year with no row, stay Null. The readings, with the rows each touches, are in
//   addcom/README.md.
// - Tabella_Province: the two-letter code, the name and the region, named as the regional
//   surtax tables name it (the autonomous provinces of Bolzano and Trento by their own name).
// - Tabella_Correttivi<Year>: the brackets of the regional file whose rate is known, with
//   their Correttivo as the file gives it (0 for a bracket from 0, where no tax lies below).
//   A bracket whose rate is unknown but which lies above a known one is kept with a Null
//   rate: without it a base in that bracket would silently take the lower bracket's rate.
// - T_STATI_ESTERI: the foreign states and territories of ANPR with their Z code, and the
//   ceased ones (or those ANPR gives no code) from the list of cadastral places.
// - Tabella_Cmb_Assegno, Tabella_AssegniFamiliari: the family-allowance tables of anf/tabelle.csv
//   in the periods of anf/rivalutazioni.csv up to the table's Fino_al (a period running past
//   it ends on it). The Indice of a table is its own first key plus its step per period, so
//   that a key keeps naming the same table when tables are added; two tables on one key stop
//   the derivation. The amounts are those of 2007 (the law fixed them); each later period's
//   income limits are the previous period's revalued by its percentage, rounded half up to
//   the cent. A band runs from the previous band's limit + 0.01 (the first from 0) to its own
//   limit; bands above the last one that pays anything are left out. A household size the
//   source has amounts for gets 0.00 in a band without one (its income limit is passed); one
//   the source has no amount for at all stays Null, which the calculation reports as a
//   missing table rather than an allowance of 0.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace ambrix::db {

// The gathered files, as text.
struct ReferenceSources {
    std::string comuni;         // anpr/comuni_2007_2014.csv
    std::string province;       // anpr/province_2007_2014.csv
    std::string nomiProvince;   // istat/province.csv
    std::string regioni;        // istat/regioni.csv
    std::string statiEsteri;    // anpr/ANPR_stati_esteri.csv
    std::string luoghi;         // foreign-states/belfiore_places.csv
    std::string scaglioni;      // regional/regional_brackets.csv
    std::string addcom;         // addcom/addcom_2006_2015.csv
    std::string anfImporti;     // anf/gp4-2007/gp4_2007-01_raw.csv
    std::string anfTabelle;     // anf/tabelle.csv
    std::string anfPeriodi;     // anf/rivalutazioni.csv
};

// Reads the files from a reference folder; throws std::runtime_error naming a missing one.
ReferenceSources ReadReferenceSources(const std::filesystem::path& reference);

// The derived tables: table name -> CSV text in the form the database build loads. Throws
// std::runtime_error naming the file and the row of any inconsistency.
std::map<std::string, std::string> DeriveReferenceTables(const ReferenceSources& sources);

// One municipality's row of one year's municipal surtax list, read as Tabella_Comuni holds a
// year (nullopt where the list does not tell).
struct MunicipalSurtaxReading {
    std::optional<double> Aliquota, EsenzioneAliquota, EsenzioneFascia;
    bool Scaglioni = false;       // several pairs: Aliquota is the ordinary one
    bool PiuAliquote = false;     // income brackets, two or more rates above 0: MultiAliquota
    bool SoloEsenzioni = false;   // exemptions and no rate: Aliquota is the year before's
    bool SogliaPensione = false;  // the threshold read from the list's line on pension income
    bool SogliaInParole = false;  // the threshold written in words in the exemption text
    bool SogliaMinimo = false;    // twice the INPS minimum pension of the year before
    bool PensionatiEsenti = false;  // every pensioner exempt: no rate for the program's persons
};

// Each year's list, 2006 to 2013, by year and cadastral code: the rates a year's own
// deliberation set, whichever columns of Tabella_Comuni take them.
std::map<int, std::map<std::string, MunicipalSurtaxReading>> ReadMunicipalSurtaxLists(
    const ReferenceSources& sources);

}  // namespace ambrix::db
