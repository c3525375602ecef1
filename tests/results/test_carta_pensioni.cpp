// The paper of the several-pensions prints as an office gets them: the pension certificate
// and the CUDs of both years, for one, two and three pensions, in both languages, printed
// through the program's print path. Each page is an A4 sheet, and each pension the person
// has, and only those, has its block or its column; the certificate's blocks fill page 1
// first, in slot order, whichever slots the pensions are in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <regex>
#include <sstream>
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
    // Page by page, the pensions whose block (certificate) or column (CUD) it holds.
    std::vector<std::vector<int>> pagine;
    const char* comune = "A952";  // Z999 has no rates: the print carries the Note box
    bool nomiLunghi = false;      // a surname of 71 letters and first names of 52
};

// Every sheet an A4 one, as pdfinfo reports it.
const std::regex kA4("Page +[0-9]+ size: +595\\.[0-9]+ x 841\\.[0-9]+ pts");

const CasoCarta kCasi[] = {
    // The pensions present fill page 1 first, in slot order, whatever the slots: one or two
    // are one page, three are two.
    {"ZELVOa, pension 1", Stampa::Zelvo, {1}, kItaliano, {{1}}},
    {"ZELVOa, pension 2", Stampa::Zelvo, {2}, kItaliano, {{2}}},
    {"ZELVOa, pension 3", Stampa::Zelvo, {3}, kItaliano, {{3}}},
    {"ZELVOa, pensions 1 and 2", Stampa::Zelvo, {1, 2}, kItaliano, {{1, 2}}},
    {"ZELVOa, pensions 1 and 3", Stampa::Zelvo, {1, 3}, kItaliano, {{1, 3}}},
    {"ZELVOa, pensions 2 and 3", Stampa::Zelvo, {2, 3}, kItaliano, {{2, 3}}},
    {"ZELVOa, pensions 1, 2 and 3", Stampa::Zelvo, {1, 2, 3}, kItaliano, {{1, 2}, {3}}},
    {"ZELVOaTedesco, pension 1", Stampa::Zelvo, {1}, kTedesco, {{1}}},
    {"ZELVOaTedesco, pension 2", Stampa::Zelvo, {2}, kTedesco, {{2}}},
    {"ZELVOaTedesco, pension 3", Stampa::Zelvo, {3}, kTedesco, {{3}}},
    {"ZELVOaTedesco, pensions 1 and 2", Stampa::Zelvo, {1, 2}, kTedesco, {{1, 2}}},
    {"ZELVOaTedesco, pensions 1 and 3", Stampa::Zelvo, {1, 3}, kTedesco, {{1, 3}}},
    {"ZELVOaTedesco, pensions 2 and 3", Stampa::Zelvo, {2, 3}, kTedesco, {{2, 3}}},
    {"ZELVOaTedesco, pensions 1, 2 and 3", Stampa::Zelvo, {1, 2, 3}, kTedesco, {{1, 2}, {3}}},
    // The Note box of figures counted as 0 still fits the one sheet of two pensions.
    {"ZELVOa, two pensions and a note", Stampa::Zelvo, {1, 2}, kItaliano, {{1, 2}}, "Z999"},
    {"ZELVOaTedesco, two pensions and a note", Stampa::Zelvo, {1, 2}, kTedesco, {{1, 2}}, "Z999"},
    {"ZELVOa, pensions 2 and 3 and a note", Stampa::Zelvo, {2, 3}, kItaliano, {{2, 3}}, "Z999"},
    // Names that take three lines in their boxes and two at the head of page 2.
    {"ZELVOa, pensions 1 and 3, long names",
     Stampa::Zelvo,
     {1, 3},
     kItaliano,
     {{1, 3}},
     "A952",
     true},
    {"ZELVOaTedesco, pensions 1, 2 and 3, long names",
     Stampa::Zelvo,
     {1, 2, 3},
     kTedesco,
     {{1, 2}, {3}},
     "A952",
     true},
    {"ZELVOa, pensions 2 and 3, long names",
     Stampa::Zelvo,
     {2, 3},
     kItaliano,
     {{2, 3}},
     "A952",
     true},
    {"ZELVOaTedesco, pension 3, long names", Stampa::Zelvo, {3}, kTedesco, {{3}}, "A952", true},
    {"CUDa 2013, one pension", Stampa::Cud2013, {1}, kItaliano, {{1}}},
    {"CUDa 2013, two pensions", Stampa::Cud2013, {1, 2}, kItaliano, {{1, 2}}},
    {"CUDa 2013, three pensions", Stampa::Cud2013, {1, 2, 3}, kItaliano, {{1, 2, 3}}},
    {"CUDaTedesco 2013, one pension", Stampa::Cud2013, {1}, kTedesco, {{1}}},
    {"CUDaTedesco 2013, two pensions", Stampa::Cud2013, {1, 2}, kTedesco, {{1, 2}}},
    {"CUDaTedesco 2013, three pensions", Stampa::Cud2013, {1, 2, 3}, kTedesco, {{1, 2, 3}}},
    {"CUDa 2013, pensions 2 and 3", Stampa::Cud2013, {2, 3}, kItaliano, {{2, 3}}},
    {"CUDa 2014, one pension", Stampa::Cud2014, {1}, kItaliano, {{1}}},
    {"CUDa 2014, two pensions", Stampa::Cud2014, {1, 2}, kItaliano, {{1, 2}}},
    {"CUDa 2014, three pensions", Stampa::Cud2014, {1, 2, 3}, kItaliano, {{1, 2, 3}}},
    {"CUDaTedesco 2014, one pension", Stampa::Cud2014, {1}, kTedesco, {{1}}},
    {"CUDaTedesco 2014, two pensions", Stampa::Cud2014, {1, 2}, kTedesco, {{1, 2}}},
    {"CUDaTedesco 2014, three pensions", Stampa::Cud2014, {1, 2, 3}, kTedesco, {{1, 2, 3}}},
    {"CUDa 2014, pensions 1 and 3", Stampa::Cud2014, {1, 3}, kItaliano, {{1, 3}}},
};

// What each slot's pension is, and what its block on the certificate shows of it: its
// number in the heading, the start date, and the gross amount entered for it in the first
// figure of its grid.
struct DatiPensione {
    int tipo;
    double lordo;
    Data decorrenza;
    const char* numero;
    const char* dal;
    const char* lordoStampato;
};
const DatiPensione kPensioni[] = {
    {1, 1200, CreaData(2001, 1, 1), "0400177", "01/01/2001", "\xE2\x82\xAC 1.200,00"},
    {3, 900, CreaData(1998, 7, 1), "0400277", "01/07/1998", "\xE2\x82\xAC 900,00"},
    {4, 300, CreaData(2010, 4, 1), "0400377", "01/04/2010", "\xE2\x82\xAC 300,00"},
};

class CartaPensioni : public test::ConDatabase {
protected:
    // A person of several pensions (the layout for several, whatever their number) with a
    // pension in each listed slot only, all paid since before 2013.
    static clsInput Persona(const CasoCarta& c) {
        clsInput in = test::InputDi({}, c.comune);
        in.SetTipoCalcolo(1);
        in.SetCodiceFiscale("GRBMRA45C55A952K");
        in.SetCognome(c.nomiLunghi
                          ? "UNTERHOLZNER-SCHWARZENBERGER VON WOLKENSTEIN-TRAUTMANNSDORFF ZU MOSBURG"
                          : "GRUBER");
        in.SetNome(c.nomiLunghi ? "MARIA MAGDALENA WALBURGA THERESIA KATHARINA WILHELMA" : "MARIA");
        in.SetSesso("F");
        for (int n : c.pensioni) {
            const DatiPensione& d = kPensioni[n - 1];
            in.SetTipoPensione(n, d.tipo);
            in.SetPensione(n, d.lordo);
            in.SetDataDecorrenza(n, d.decorrenza);
            in.SetZelvoCategoria(n, "VO");
            in.SetZelvoNumero(n, d.numero);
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

    // Prints the case and checks its paper; a failed assertion ends this case only.
    void Verifica(const CasoCarta& c);
};

// The lines of page p of a printed file, as pdftotext lays them out.
std::vector<std::string> RighePagina(const fs::path& file, int p) {
    const test::pdf::ToolRun t =
        test::pdf::RunTool({"pdftotext", "-enc", "UTF-8", "-layout", "-f", std::to_string(p), "-l",
                            std::to_string(p), file.string(), "-"});
    EXPECT_EQ(t.exitCode, 0) << t.err;
    std::vector<std::string> righe;
    std::istringstream in(t.out);
    for (std::string r; std::getline(in, r);) righe.push_back(r);
    return righe;
}

std::string Unite(const std::vector<std::string>& righe) {
    std::string t;
    for (const std::string& r : righe) t += r + "\n";
    return t;
}

TEST_F(CartaPensioni, EveryPageIsA4AndHoldsThePensionsOfItsSlotsOnly) {
    for (const CasoCarta& c : kCasi) {
        SCOPED_TRACE(c.nome);
        Verifica(c);
    }
}

void CartaPensioni::Verifica(const CasoCarta& c) {
    const char* copia = std::getenv("AMBRIX_CERTIFICATI_PDF");
    {
        clsInput in = Persona(c);
        test::RecordingOpener apertura;
        const PrintOutcome esito = Stampata(c, in);
        ASSERT_TRUE(esito) << (utente.messaggi.empty() ? "" : utente.messaggi.back().prompt);
        const std::string testo = test::pdf::ExpectValidPdf(esito.file);
        const test::pdf::ToolRun info =
            test::pdf::RunTool({"pdfinfo", "-f", "1", "-l", "9", esito.file.string()});
        const long pagine = static_cast<long>(c.pagine.size());
        EXPECT_TRUE(
            std::regex_search(info.out, std::regex("Pages: +" + std::to_string(pagine) + "\n")))
            << info.out;
        const long a4 = std::distance(std::sregex_iterator(info.out.begin(), info.out.end(), kA4),
                                      std::sregex_iterator());
        EXPECT_EQ(a4, pagine) << info.out;

        const bool de = c.lingua == kTedesco;
        for (long p = 1; p <= pagine; ++p) {
            const std::vector<std::string> righe = RighePagina(esito.file, static_cast<int>(p));
            const std::vector<int>& qui = c.pagine[static_cast<size_t>(p - 1)];
            // A pension's block (certificate) or column (CUD) is headed by its number, on its
            // page only.
            for (int n = 1; n <= 3; ++n) {
                SCOPED_TRACE("page " + std::to_string(p) + ", pension " + std::to_string(n));
                const std::string testa = (de ? "Rente " : "Pensione ") + std::to_string(n);
                const bool ha = std::find(qui.begin(), qui.end(), n) != qui.end();
                EXPECT_EQ(Unite(righe).find(testa) != std::string::npos, ha) << Unite(righe);
                if (!ha || c.stampa != Stampa::Zelvo) continue;
                // The block is that pension's: its heading names its number and start, and
                // its grid opens with the gross amount entered for it.
                const DatiPensione& d = kPensioni[n - 1];
                const std::string intestazione = testa + (de ? " - Jahr 2013" : " - anno 2013");
                auto r = std::find_if(righe.begin(), righe.end(), [&](const std::string& l) {
                    return l.find(intestazione) != std::string::npos;
                });
                ASSERT_NE(r, righe.end()) << Unite(righe);
                EXPECT_NE(r->find(d.numero), std::string::npos) << *r;
                EXPECT_NE(r->find(d.dal), std::string::npos) << *r;
                auto lorda = std::find_if(r, righe.end(), [&](const std::string& l) {
                    return l.find(de ? "Bruttorente" : "Pensione lorda") != std::string::npos;
                });
                ASSERT_NE(lorda, righe.end());
                EXPECT_NE(lorda->find(d.lordoStampato), std::string::npos) << *lorda;
            }
        }
        const bool nota = std::string(c.comune) == "Z999";
        EXPECT_EQ(testo.find(de ? "Anmerkungen" : "Note") != std::string::npos, nota);
        if (copia)
            fs::copy_file(esito.file, fs::path(copia) / (std::string(c.nome) + ".pdf"),
                          fs::copy_options::overwrite_existing);
        fs::remove(esito.file);
    }
}

}  // namespace
}  // namespace ambrix
