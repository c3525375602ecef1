// The German the certificates print: the offices are South Tyrolean, so the months are
// theirs ("Jänner") and the wording is that of the institutes' own German papers, not a
// word-for-word translation. No German template, stored document or text the certificates
// build may fall back to one of the wordings they once had.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/formati.h"
#include "core/input.h"
#include "core/lingua.h"
#include "pdf/pdf_check.h"
#include "results/certificati.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

namespace fs = std::filesystem;

// The wordings the German certificates had, each a pattern of what must not come back: a
// title that is not German, a case or gender slip, "Januar" beside "Jänner", an IRPEF
// surtax named without saying what it is added to.
const std::vector<std::pair<const char*, std::regex>>& VecchieDiciture() {
    static const std::vector<std::pair<const char*, std::regex>> v = [] {
        std::vector<std::pair<const char*, std::regex>> r;
        for (const char* p : {"Zertifikat",
                              "Rentenschein",
                              "Andere Rente",
                              "\\bDie INPS",
                              "\\bDem Amt",
                              "DEM AMT",
                              "DIE INPS",
                              "DAS INPDAP",
                              "Ehepartner ist nicht abh\xC3\xA4ngig",
                              "Unterhaltsberechtigten",
                              "Ehegatten",
                              "Ehepartner abwesend",
                              "Kindern",
                              "Familienstand",
                              "Dreizehnte",
                              "Steuerzuschlag",
                              "Regionaler Zuschlag",
                              "Restbetrag",
                              "IRPEF netto",
                              "Lokalsteuer",
                              "Gemeinde-u\\.",
                              "\\bsie ersetzt",
                              "\\bden CUD\\b",
                              "Januar",
                              "Feber",
                              "ex-Arbeitgeber",
                              "(Gemeinde|Regional|Landes)zuschlag(?! zur IRPEF)"})
            r.emplace_back(p, std::regex(p));
        return r;
    }();
    return v;
}

// The old wordings a text holds.
std::vector<std::string> Vecchie(const std::string& testo) {
    std::vector<std::string> trovate;
    for (const auto& [nome, re] : VecchieDiciture())
        if (std::regex_search(testo, re)) trovate.emplace_back(nome);
    return trovate;
}

// The texts a worksheet prints: its cells' data and its title.
std::vector<std::string> TestiFoglio(const fs::path& file) {
    const std::string t = test::pdf::ReadBytes(file);
    static const std::regex dato("<(Data|Title)\\b[^>]*>([^<]*)</(Data|Title)>");
    std::vector<std::string> v;
    for (auto it = std::sregex_iterator(t.begin(), t.end(), dato); it != std::sregex_iterator();
         ++it)
        v.push_back((*it)[2].str());
    return v;
}

std::vector<fs::path> FogliTedeschi() {
    std::vector<fs::path> v;
    for (const char* cartella : {"templates", "documents"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(AMBRIX_DATA_DIR) / cartella))
            if (e.is_regular_file() && e.path().extension() == ".xml" &&
                e.path().stem().string().ends_with("Tedesco"))
                v.push_back(e.path());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(TestiTedeschi, TheCheckKnowsEachOldWording) {
    struct Caso {
        const char* testo;
        bool vecchio;
    } casi[] = {
        {"INPS Zertifikat - TE08", true},
        {"Renten-Zertifikat mehr", true},
        {"Unterhaltsberechtigten Ehegatten und 4 oder mehr Kindern", true},
        {"DEM AMT wird die Lokalsteuern", true},
        {"hat Die INPS die", true},
        {"DAS INPDAP hat", true},
        {" Regionaler Steuerzuschlag", true},
        {" Gemeindezuschlag (Restbetrag)", true},
        {"Gemeindezuschlag: Vorauszahlung 2012", true},
        {"Familienstand", true},
        {"Januar", true},
        {"Dreizehnte", true},
        {"IRPEF netto, Jahr", true},
        {"Beh\xC3\xB6rde: sie ersetzt den CUD des Rententr\xC3\xA4gers nicht.", true},
        {"INPS-Rentenbescheinigung - TE08", false},
        {"Ehepartner nicht zu Lasten und 4 oder mehr Kinder", false},
        {"Das INPDAP hat die Gemeinde- und Regionalzuschl\xC3\xA4ge", false},
        {"Der Rententr\xC3\xA4ger wird", false},
        {" Gemeindezuschlag zur IRPEF (Saldo)", false},
        {" Landeszuschlag zur IRPEF", false},
        {"J\xC3\xA4nnerausgleich", false},
        {": Sie ersetzt die CUD-Bescheinigung des Rententr\xC3\xA4gers nicht.", false},
    };
    for (const Caso& c : casi) EXPECT_EQ(!Vecchie(c.testo).empty(), c.vecchio) << c.testo;
}

// Every German template (the certificates of each year) and stored document.
TEST(TestiTedeschi, NoGermanTemplateOrDocumentHoldsAnOldWording) {
    const std::vector<fs::path> fogli = FogliTedeschi();
    EXPECT_EQ(fogli.size(), 7u);  // 4 templates of 2013, 2 of 2014, the guide
    for (const fs::path& f : fogli) {
        const std::vector<std::string> testi = TestiFoglio(f);
        EXPECT_GT(testi.size(), 10u) << f;
        for (const std::string& t : testi)
            for (const std::string& v : Vecchie(t))
                ADD_FAILURE() << f << ": \"" << t << "\" (" << v << ")";
    }
}

// Every German text the certificates build without a computation: titles, institutions,
// family texts, notes and month names.
TEST(TestiTedeschi, NoCertificateTextHoldsAnOldWording) {
    std::vector<std::string> testi;
    for (int tipo = 0; tipo <= 5; ++tipo)
        for (const Data inizio : {CreaData(2005, 1, 1), CreaData(2013, 5, 10)}) {
            const TitoloCertificato t = TitoloZelvo(tipo, inizio, kTedesco);
            testi.push_back(t.titolo);
            testi.push_back(t.ente);
            for (const Data nota :
                 {CreaData(2012, 3, 1), CreaData(2013, 1, 1), CreaData(2013, 9, 1)})
                testi.push_back(NotaZelvo(nota, t.ente, kTedesco));
        }
    for (int coniuge = -1; coniuge <= 3; ++coniuge)
        for (int figli = -1; figli <= 5; ++figli)
            testi.push_back(NucleoFamiliare(coniuge, figli, kTedesco));
    for (int mese = 1; mese <= 13; ++mese) testi.push_back(NomeMeseCertificato(mese, kTedesco));
    for (const std::string& t : testi)
        for (const std::string& v : Vecchie(t)) ADD_FAILURE() << "\"" << t << "\" (" << v << ")";
}

TEST(TestiTedeschi, MonthNamesAreSouthTyrolean) {
    const char* const attesi[] = {
        "J\xC3\xA4nner", "Februar",  "M\xC3\xA4rz",    "April",     "Mai",
        "Juni",          "Juli",     "August",         "September", "Oktober",
        "November",      "Dezember", "13. Monatsrente"};
    for (int mese = 1; mese <= 13; ++mese)
        EXPECT_EQ(NomeMeseCertificato(mese, kTedesco), attesi[mese - 1]) << mese;
    // The result window's table, beside which the certificate is read, says the same.
    EXPECT_EQ(NomeMeseMaiuscolo(1, kTedesco), "J\xC3\x84NNER");
    EXPECT_EQ(NomeMeseMaiuscolo(2, kTedesco), "FEBRUAR");
}

// The German certificates of computed persons, every value they fill: one pension started in
// January 2013 and three pensions (the several-pensions title, the month columns).
class TestiTedeschiCalcolati : public test::ConDatabase {};

TEST_F(TestiTedeschiCalcolati, FilledGermanCertificatesHoldNoOldWording) {
    const auto calcola = [](const clsInput& in) {
        auto a = std::make_shared<clsPensione2013>();
        a->Fill(in, CreaData(2013, 12, 31));
        a->CalcolaPensione2013();
        return a;
    };
    clsInput una =
        test::InputDi({{.Tipo = 4, .Lordo = 980, .Decorrenza = CreaData(2013, 1, 1)}}, "A952");
    clsInput tre = test::InputDi({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                                  {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1)},
                                  {.Tipo = 2, .Lordo = 300, .Decorrenza = CreaData(2010, 4, 1)}},
                                 "A952");
    for (clsInput* in : {&una, &tre}) {
        in->SetDetFamConiuge(1, 0);
        in->SetDetFamFigli(1, 4);
    }
    const auto a1 = calcola(una);
    const auto a3 = calcola(tre);
    const ValoriCertificato v1 = ValoriZelvo(una, *a1, kTedesco);
    const ValoriCertificato v3 = ValoriZelvo(tre, *a3, kTedesco);
    for (const ValoriCertificato* v : {&v1, &v3})
        for (const auto& [nome, testo] : *v)
            for (const std::string& vecchia : Vecchie(testo))
                ADD_FAILURE() << nome << ": \"" << testo << "\" (" << vecchia << ")";

    const auto valore = [](const ValoriCertificato& v, const std::string& nome) {
        for (const auto& [k, t] : v)
            if (k == nome) return t;
        return std::string("<absent>");
    };
    EXPECT_EQ(valore(v1, "%CERTIFICATO%"), "Bescheinigung sonstige Rente");
    EXPECT_EQ(valore(v1, "%NOTE%")
                  .rfind("Nachdem die Rente mit 1. J\xC3\xA4nner 2013 gestartet ist, "
                         "hat der Rententr\xC3\xA4ger die Gemeinde- und",
                         0),
              0u);
    EXPECT_EQ(valore(v1, "%NUCLEOFAMILIARE%"),
              "\"Ehepartner nicht zu Lasten und 4 oder mehr Kinder\"");
    EXPECT_EQ(valore(v1, "%P1_M1%"), "J\xC3\xA4nner");
    EXPECT_EQ(valore(v1, "%P1_M13%"), "13. Monatsrente");
    EXPECT_EQ(valore(v3, "%CERTIFICATO%"), "Bescheinigung mehrerer Renten");
    for (const char* mese : {"%P1_M1%", "%P2_M1%", "%P3_M1%"})
        EXPECT_EQ(valore(v3, mese), "J\xC3\xA4nner");
}

}  // namespace
}  // namespace ambrix
