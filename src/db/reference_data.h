#pragma once
// The reference tables of the shipped database come from the files gathered under
// data/reference, each with its source there. The tool ambrix-refgen derives from them the
// CSV tables under data/tables, which the database build loads; a test checks that the
// committed tables are what the derivation gives, so that the two cannot drift apart.
//
// What the derivation decides:
// - Tabella_Comuni: one row per cadastral code, with the name and the province of the record
//   valid at the end of 2013 (a municipality that ceased before then: its last record; one
//   founded later: its first). The municipal surtax of the large cities fills the columns of
//   its year where the rate is known: the balance columns of the year and its advance
//   columns, as the official tables do (db/surtax_import.h). An exemption up to an amount
//   becomes the band amount + 0.01 at the rate 0. Where a city has several rates, its rate is
//   that of the lowest taxed band when known, and MultiAliquota is set for 2012 and 2013.
//   Whatever the files do not say stays Null.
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
    std::string cittaMaggiori;  // municipal/addcom_major_cities.csv
    std::string lettureCitta;   // municipal/addcom_major_cities_readings.csv
    std::string anfImporti;     // anf/gp4-2007/gp4_2007-01_raw.csv
    std::string anfTabelle;     // anf/tabelle.csv
    std::string anfPeriodi;     // anf/rivalutazioni.csv
};

// Reads the files from a reference folder; throws std::runtime_error naming a missing one.
ReferenceSources ReadReferenceSources(const std::filesystem::path& reference);

// The derived tables: table name -> CSV text in the form the database build loads. Throws
// std::runtime_error naming the file and the row of any inconsistency.
std::map<std::string, std::string> DeriveReferenceTables(const ReferenceSources& sources);

}  // namespace ambrix::db
