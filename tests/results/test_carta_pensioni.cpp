// The paper of the several-pensions prints as an office gets them: the pension certificate
// and the CUDs of both years, for one, two and three pensions, in both languages, printed
// through the program's print path. Each page is an A4 sheet, and each pension the person
// has, and only those, has its block or its column.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "pdf/pdf_check.h"
#include "results/certificati.h"
#include "results/stampa_certificati.h"
#include "support/fakes.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

namespace fs = std::filesystem;

enum class Stampa { Zelvo, Cud2013, Cud2014 };

struct CasoCarta {
    const char* nome;
    Stampa stampa;
    std::vector<int> pensioni;  // the slots the person has a pension in
    std::int32_t lingua;
    int pagine;
    const char* comune = "A952";  // Z999 has no rates: the print carries the Note box
};

// Every sheet an A4 one, as pdfinfo reports it.
const std::regex kA4("Page +[0-9]+ size: +595\\.[0-9]+ x 841\\.[0-9]+ pts");

const CasoCarta kCasi[] = {
    {"ZELVOa, one pension", Stampa::Zelvo, {1}, kItaliano, 1},
    {"ZELVOa, two pensions", Stampa::Zelvo, {1, 2}, kItaliano, 1},
    {"ZELVOa, three pensions", Stampa::Zelvo, {1, 2, 3}, kItaliano, 2},
    {"ZELVOaTedesco, one pension", Stampa::Zelvo, {1}, kTedesco, 1},
    {"ZELVOaTedesco, two pensions", Stampa::Zelvo, {1, 2}, kTedesco, 1},
    {"ZELVOaTedesco, three pensions", Stampa::Zelvo, {1, 2, 3}, kTedesco, 2},
    // Pension 2 missing: pension 3 keeps page 2.
    {"ZELVOa, pensions 1 and 3", Stampa::Zelvo, {1, 3}, kItaliano, 2},
    // The Note box of figures counted as 0 still fits the one sheet of two pensions.
    {"ZELVOa, two pensions and a note", Stampa::Zelvo, {1, 2}, kItaliano, 1, "Z999"},
    {"ZELVOaTedesco, two pensions and a note", Stampa::Zelvo, {1, 2}, kTedesco, 1, "Z999"},
    {"CUDa 2013, one pension", Stampa::Cud2013, {1}, kItaliano, 1},
    {"CUDa 2013, two pensions", Stampa::Cud2013, {1, 2}, kItaliano, 1},
    {"CUDa 2013, three pensions", Stampa::Cud2013, {1, 2, 3}, kItaliano, 1},
    {"CUDaTedesco 2013, one pension", Stampa::Cud2013, {1}, kTedesco, 1},
    {"CUDaTedesco 2013, two pensions", Stampa::Cud2013, {1, 2}, kTedesco, 1},
    {"CUDaTedesco 2013, three pensions", Stampa::Cud2013, {1, 2, 3}, kTedesco, 1},
    {"CUDa 2013, pensions 2 and 3", Stampa::Cud2013, {2, 3}, kItaliano, 1},
    {"CUDa 2014, one pension", Stampa::Cud2014, {1}, kItaliano, 1},
    {"CUDa 2014, two pensions", Stampa::Cud2014, {1, 2}, kItaliano, 1},
    {"CUDa 2014, three pensions", Stampa::Cud2014, {1, 2, 3}, kItaliano, 1},
    {"CUDaTedesco 2014, one pension", Stampa::Cud2014, {1}, kTedesco, 1},
    {"CUDaTedesco 2014, two pensions", Stampa::Cud2014, {1, 2}, kTedesco, 1},
    {"CUDaTedesco 2014, three pensions", Stampa::Cud2014, {1, 2, 3}, kTedesco, 1},
    {"CUDa 2014, pensions 1 and 3", Stampa::Cud2014, {1, 3}, kItaliano, 1},
};

class CartaPensioni : public test::ConDatabase {
protected:
    // A person of several pensions (the layout for several, whatever their number) with a
    // pension in each listed slot only, all paid since before 2013.
    static clsInput Persona(const CasoCarta& c) {
        const struct {
            int tipo;
            double lordo;
            Data decorrenza;
        } dati[] = {{1, 1200, CreaData(2001, 1, 1)},
                    {3, 900, CreaData(1998, 7, 1)},
                    {4, 300, CreaData(2010, 4, 1)}};
        clsInput in = test::InputDi({}, c.comune);
        in.SetTipoCalcolo(1);
        in.SetCodiceFiscale("GRBMRA45C55A952K");
        in.SetCognome("GRUBER");
        in.SetNome("MARIA");
        in.SetSesso("F");
        for (int n : c.pensioni) {
            const auto& d = dati[n - 1];
            in.SetTipoPensione(n, d.tipo);
            in.SetPensione(n, d.lordo);
            in.SetDataDecorrenza(n, d.decorrenza);
            in.SetZelvoCategoria(n, "VO");
            in.SetZelvoNumero(n, "0400" + std::to_string(n) + "77");
        }
        return in;
    }

    PrintOutcome Stampata(const CasoCarta& c, clsInput& in) {
        auto a2013 = test::Calcolato2013(in);
        auto a2014 = std::make_shared<clsPensione2014>();
        // Print in spite of missing reference data; no leaflet, no notice.
        if (std::string(c.comune) == "Z999") utente.risposte = {kRispostaSi};
        switch (c.stampa) {
            case Stampa::Zelvo:
                return StampaZelvo({in, a2013, a2014, "2013", c.lingua}, [] { return true; }, {});
            case Stampa::Cud2013:
                return StampaCud({in, a2013, a2014, "2013", c.lingua}, {});
            case Stampa::Cud2014:
                return StampaCud({in, a2013, a2014, "2014", c.lingua}, {});
        }
        return {};
    }
};

TEST_F(CartaPensioni, EveryPageIsA4AndEveryPensionHasItsBlockOrColumnOnly) {
    const char* copia = std::getenv("AMBRIX_CERTIFICATI_PDF");
    for (const CasoCarta& c : kCasi) {
        SCOPED_TRACE(c.nome);
        clsInput in = Persona(c);
        test::RecordingOpener apertura;
        const PrintOutcome esito = Stampata(c, in);
        ASSERT_TRUE(esito) << (utente.messaggi.empty() ? "" : utente.messaggi.back().prompt);
        const std::string testo = test::pdf::ExpectValidPdf(esito.file);
        const test::pdf::ToolRun info =
            test::pdf::RunTool({"pdfinfo", "-f", "1", "-l", "9", esito.file.string()});
        EXPECT_TRUE(
            std::regex_search(info.out, std::regex("Pages: +" + std::to_string(c.pagine) + "\n")))
            << info.out;
        const long a4 = std::distance(std::sregex_iterator(info.out.begin(), info.out.end(), kA4),
                                      std::sregex_iterator());
        EXPECT_EQ(a4, c.pagine) << info.out;

        // A pension's block (certificate) or column (CUD) is headed by its number.
        for (int n = 1; n <= 3; ++n) {
            const std::string testa =
                (c.lingua == kTedesco ? "Rente " : "Pensione ") + std::to_string(n);
            const bool ha = std::find(c.pensioni.begin(), c.pensioni.end(), n) != c.pensioni.end();
            EXPECT_EQ(testo.find(testa) != std::string::npos, ha) << testa << "\n" << testo;
        }
        const bool nota = std::string(c.comune) == "Z999";
        EXPECT_EQ(testo.find(c.lingua == kTedesco ? "Anmerkungen" : "Note") != std::string::npos,
                  nota);
        if (copia)
            fs::copy_file(esito.file, fs::path(copia) / (std::string(c.nome) + ".pdf"),
                          fs::copy_options::overwrite_existing);
        fs::remove(esito.file);
    }
}

}  // namespace
}  // namespace ambrix
