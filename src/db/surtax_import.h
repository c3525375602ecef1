#pragma once
// The Finance Department publishes, for every tax year, the municipal surtax of each
// municipality in one table (semicolon separated, Italian decimal comma): the cadastral code
// CODICE_CATASTALE, up to twelve rates ALIQUOTA, ALIQUOTA_2 .. ALIQUOTA_12 with the text of
// their band, the flag MULTIALIQ and the exempt amount IMPORTO_ESENTE. A table placed as
// reference/municipal/official/<Year>.csv in a source folder fills the rate columns of that
// year in Tabella_Comuni: the balance columns Aliquota<Year>, EsenzioneAliquota<Year>,
// EsenzioneFascia<Year> and the advance columns with the suffix "a", where the year has them.
//
// How a row is read:
// - ALIQUOTA and the first ALIQUOTA_n often hold the exemption's rate 0, and MULTIALIQ says
//   "SI" even for one rate: the rate is the first rate that is not 0 (0 when every given rate
//   is 0; a row with no rate at all is left alone);
// - an exemption "up to" IMPORTO_ESENTE becomes the band IMPORTO_ESENTE + 0.01 at the rate 0,
//   since the calculation exempts a base strictly below the band; no exempt amount means no
//   exemption (band 0, rate 0); a table without that column leaves the exemption unknown;
// - more than one different rate above 0 in the table of 2012 or 2013 sets MultiAliquota,
//   so that the result window warns that only the ordinary rate was applied.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ambrix::db {

class Connection;

// Where the official tables lie inside a source folder.
inline constexpr const char* kMunicipalSurtaxFolder = "reference/municipal/official";

// One municipality's row of an official table, read as above.
struct MunicipalSurtaxRow {
    std::string codice;  // cadastral code, upper case
    int riga = 0;        // line of the file, for messages
    double aliquota = 0;
    std::optional<double> esenzioneFascia;    // nullopt: the table says nothing
    std::optional<double> esenzioneAliquota;  // nullopt with the band
    bool multiAliquota = false;
};

// Reads a table in the official layout; rows without any rate are left out. Throws
// std::runtime_error naming the line for a missing column or a value that is not a number.
std::vector<MunicipalSurtaxRow> ReadMunicipalSurtaxTable(const std::string& text);

// A number as the official tables write it: "0,8", ",75", "12.000,00", "12000" or "0.8".
std::optional<double> ParseItalianNumber(std::string_view text);

// Writes one year's table into Tabella_Comuni; gives the number of municipalities updated.
// Throws std::runtime_error for a year without rate columns or a code the table lacks.
long ImportMunicipalSurtaxTable(Connection& c, int year, const std::string& text);

// Imports every <Year>.csv of the folder (none when it does not exist), in the order of the
// years; the messages name the file at fault.
long ImportMunicipalSurtaxTables(Connection& c, const std::filesystem::path& folder);

}  // namespace ambrix::db
