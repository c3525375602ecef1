#pragma once
// The values the certificates print: the pension certificate ("ZELVO", one pension or
// several) of the current year and the CUD of the current year and the next. Each print is
// an ordered list of placeholder and text, filled into its template at the placeholder's
// first occurrence in that order; a placeholder named twice (the year of the several-pensions
// certificate) fills the first occurrences in turn. A placeholder is looked for in the
// template's own text, never in a value filled before it. Nothing here reaches the user or the
// database: the result window checks the year, asks for the personal data and renders.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data.h"

namespace ambrix {

class clsInput;
class clsPensioneBase;
class clsPensione2013;
class clsPensione2014;

// Placeholder ("%NOME%") and its printed text, in the order they are filled.
using ValoriCertificato = std::vector<std::pair<std::string, std::string>>;

// What the operator gives in the user-data dialog before the pension certificate.
enum class CampoDatiUtente { Cognome, Nome, Categoria, Numero };
// Whether the text, as it is typed, fits every cell the pension certificate prints it in,
// in either layout and language: the category and the number also behind their captions
// ("Categoria ", "N. ") in the several-pensions layout. The rows of the surname and the name
// grow with them, so that every name the archive takes prints whole: any name fits.
bool EntraNelCertificato(CampoDatiUtente campo, std::string_view testo);
// The longest beginning of the text, cut between characters, that fits as above: what the
// operator is told fits a text that does not. The whole text when it fits.
std::string ParteCheEntra(CampoDatiUtente campo, std::string_view testo);

// ---------------------------------------------------------------------------------------
// Model keys and file prefixes.

// "ZELVO", "ZELVOTedesco", "ZELVOa", "ZELVOaTedesco" by the kind of calculation (0 one
// pension) and the language (1031 German, anything else Italian).
std::string ModelloZelvo(int tipoCalcolo, std::int32_t lingua);
// "CUD", "CUDTedesco", "CUDa", "CUDaTedesco".
std::string ModelloCud(int tipoCalcolo, std::int32_t lingua);
// "ZELVO_2013_" / "ZELVOa_2013_", "CUD_2014_" / "CUDa_2014_": the language never enters it.
std::string PrefissoZelvo(int tipoCalcolo, int anno);
std::string PrefissoCud(int tipoCalcolo, int anno);

// ---------------------------------------------------------------------------------------
// The month columns of the pension certificate.

// The fixed labels of the five columns.
inline constexpr std::array<int, 5> kEtichetteMesi = {1, 3, 7, 12, 13};

// The month each column shows for a pension started on that date (0: the column is empty).
// A start before February of the current year, or none, counts as 1 January.
std::array<int, 5> MesiCertificato(const std::optional<Data>& decorrenza);
// "Gennaio" .. "Dicembre", "Tredicesima" / "Jänner" .. "Dezember", "13. Monatsrente"; empty
// outside 1 to 13.
std::string NomeMeseCertificato(int mese, std::int32_t lingua);

// The 24 families of a column, in filling order: "PENSIONELORDA" .. "PENSIONENETTALIRE".
const std::vector<std::string>& FamiglieMesi();
// "%P2_M7%" and "%PENSIONELORDA_P2_M7%".
std::string SegnapostoNomeMese(int n, int etichetta);
std::string SegnapostoFamiglia(std::string_view famiglia, int n, int etichetta);

// Adds the five columns of pension n of the 2013 object (125 placeholders). In the
// several-pensions certificate a pension whose entered amount is not above 0 gets empty
// columns; in the one-pension certificate the columns are filled from the getters.
void AggiungiMesiPensione(ValoriCertificato& valori, const clsPensioneBase& a2013,
                          const clsInput& input, int n, bool piuPensioni, std::int32_t lingua);

// ---------------------------------------------------------------------------------------
// Reference data missing behind the printed figures.

// The figures a certificate prints that rest on reference data the calculation counted as
// 0, with the result window's lines for that data.
enum class CifraMancante { Assegno, AddizionaleRegionale, AddizionaleComunale };
struct MancanzeCertificato {
    // In the order above, each once.
    std::vector<CifraMancante> cifre;
    // The window's lines: "aliquota addizionale comunale 2012 di ... non presente: ...".
    std::vector<std::string> avvisi;
    bool empty() const { return cifre.empty(); }
};
// For a certificate of the current-year object's figures: its municipal and regional surtax
// (with the advance of the year before, which its previous-year object worked out) and,
// when the certificate prints the monthly amounts (conAssegno), its family allowance. Data
// missing for other years, which no printed figure rests on, does not count. The result
// window names its missing data by the same rule (AvvisiDatiMancanti), with the allowance.
MancanzeCertificato MancanzeStampa(const clsPensioneBase& corrente,
                                   const clsPensioneBase* precedente, bool conAssegno);
// The name of a figure in the certificate's language: "addizionale comunale",
// "Gemeindezuschlag zur IRPEF".
std::string NomeCifra(CifraMancante cifra, std::int32_t lingua);
// The operator's question before the print: "Mancano dati di riferimento per ... (...):
// stampare comunque?".
std::string DomandaDatiMancanti(const MancanzeCertificato& m);
// The sentence the certificate's Note box carries: which figures were counted as 0.
std::string NotaDatiMancanti(const MancanzeCertificato& m, std::int32_t lingua);
// Fills the Note box, "%TITOLONOTE%" and "%NOTE%": the heading only over a note, so that a
// certificate with nothing to say prints neither.
void AggiungiNota(ValoriCertificato& v, const std::string& nota, std::int32_t lingua);

// ---------------------------------------------------------------------------------------
// The pension certificate of the current year.

struct TitoloCertificato {
    std::string titolo;  // "Certificato INPS"
    std::string ente;    // "l'INPS", "das NISF/INPS": as the note names it mid-sentence
};
// The one-pension certificate's title and institution by the type and start of pension 1.
TitoloCertificato TitoloZelvo(int tipoPensione, const std::optional<Data>& decorrenza,
                              std::int32_t lingua);
// The family text, between double quotes, or empty.
std::string NucleoFamiliare(int coniuge, int figli, std::int32_t lingua);
// The note of the one-pension certificate for pension 1 started on that date; lines are
// separated by CR LF. Empty for a start before February 2012 or after the current year.
std::string NotaZelvo(const std::optional<Data>& decorrenza, std::string_view ente,
                      std::int32_t lingua);

// Whether the person has pension n: an entered amount above 0. A slot without one keeps
// the input's defaults (a start date among them) and is no pension.
bool PensioneUsata(const clsInput& input, int n);

// An element of a template's text (a row of the table, a cell of a row): where it begins,
// where its start tag ends and where the element ends, as offsets into the text.
struct ElementoModello {
    size_t da, apertura, a;
};
// The elements of that name ("Row", "Cell") that begin between da and a, in order; nullopt
// when one of them does not end before a.
std::optional<std::vector<ElementoModello>> ElementiModello(const std::string& testo,
                                                            std::string_view nome, size_t da,
                                                            size_t a);

// Takes out of a several-pensions template, before it is filled, the rows of each listed
// pension (the rows holding one of its placeholders, "%CATEGORIA_P3%", "%P3_M1%",
// "%PENSIONELORDA_P3_M1%"...), so that a pension the person does not have prints no heading
// and no empty grid. The table's row count follows. The pensions left fill page 1 first, in
// slot order: when page 1 holds them all, page 2 goes with its heading, and a later slot's
// block moves up onto page 1 with its own placeholders.
void TogliRighePensioni(std::string& testo, const std::vector<int>& pensioni);
// The pensions of the several-pensions certificate the person does not have.
std::vector<int> PensioniAssenti(const clsInput& input);
// Takes out of a several-pensions CUD template, before it is filled, the column of each
// listed pension, as a pension the person does not have is no column of zeros: in the
// pensions' grid (each row holding a cell of every pension's figures, "%GIORNIPENSIONE3%",
// side by side, and the head row above the first, cut the same way) its cells go and the
// pensions left share their width, a table of two pensions in halves. Nothing changes when
// no pension is left or the template has no such grid.
void TogliColonnePensioni(std::string& testo, const std::vector<int>& pensioni);

// Every value of the pension certificate for the computed 2013 object (its previous year is
// read through it), in filling order: person, then the one- or several-pensions block.
// When mancanze names any figure, the note of the one-pension certificate ends with the
// sentence on the missing reference data; the several-pensions certificate gets the sentence
// alone as "%NOTE%", for a template that has a Note box.
ValoriCertificato ValoriZelvo(const clsInput& input, const clsPensione2013& a2013,
                              std::int32_t lingua, const MancanzeCertificato& mancanze = {});

// ---------------------------------------------------------------------------------------
// The CUD.

// Whether the CUD of the year can be printed: some tested pension (pension 1 for one
// pension; each pension with an entered amount above 0 otherwise) started before the year,
// by the start dates of the 2013 object.
bool CudDisponibile(const clsInput& input, const clsPensioneBase& a2013, int anno);

// Fills and computes the 2014 object for its CUD at 31/12/2014 on top of the computed 2013
// object: the 2013 monthly gross carried over unchanged, this year's waivers and family
// data of the input as the 2014 ones, the 2013 object as its previous year.
void PreparaCud2014(clsPensione2014& a2014, const std::shared_ptr<clsPensione2013>& a2013,
                    const clsInput& input);

// The CUD's values: the person from the current-year object, then each per-pension row
// for pension 1 (no suffix) or for pensions 1, 2 and 3 (suffixes 1 to 3); when mancanze
// names any figure, "%NOTE%" with the sentence on the missing reference data, for a template
// that has a Note box.
ValoriCertificato ValoriCud(const clsInput& input, const clsPensioneBase& corrente,
                            const clsPensioneBase& precedente,
                            const MancanzeCertificato& mancanze = {}, std::int32_t lingua = 1040);

// The arrears and the 23 % withholdings on them of the previous year: d = 13 monthly grosses
// with the definitive indexation less 13 with the provisional one; both 0 when d < 0.
struct Arretrati {
    double arretrati = 0;
    double ritenute = 0;
};
Arretrati ArretratiCud(const clsPensioneBase& precedente, int n);
Arretrati ArretratiDa(double d);

// The information notice: the date and time, then surname and name ("Rossi Anna", a surname
// alone keeps its blank), or a line of 40 underscores to write the name by hand.
ValoriCertificato ValoriInformativa(const clsInput& input, const std::string& dataOra);

// ---------------------------------------------------------------------------------------
// The placeholders each template must hold, for the template checker and the generator:
// the names filled once each (the year of "ZELVOa" three times is listed three times).
// Empty for a key that is no certificate.
std::vector<std::string> SegnapostiModello(std::string_view modello);

}  // namespace ambrix
