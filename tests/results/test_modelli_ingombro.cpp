// Every certificate template, filled with the longest values an office meets, keeps each
// text inside its cell: nothing cut by a border, nothing running into the next box.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/lingua.h"
#include "pdf/pdf_check.h"
#include "render/modello.h"
#include "render/stampa.h"
#include "render/text_fit.h"
#include "results/certificati.h"
#include "support/elenchi_prova.h"
#include "support/fakes.h"
#include "support/recording_writer.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

namespace fs = std::filesystem;

// 40 characters each, in the capitals the archive stores them in; the surname as one word
// as far as it goes, as the double surnames of South Tyrol are written.
const std::string kCognome = "UNTERHOLZNER-SCHWARZENBERGER VON WOLKENS";
const std::string kNome = "MARIA MAGDALENA WALBURGA THERESIA KATHAR";
// The largest amounts: seven digits before the comma, and the sign of an adjustment.
const std::string kEuro = "\xE2\x82\xAC -1.234.567,89";
const std::string kDecimale = "-1.234.567,89";
const std::string kLire = "\xC2\xA3 -2.390.426.766";  // the same amount in lire

// Each value as long as it gets: the person's names, the municipality and every amount.
ValoriCertificato PiuLunghi(ValoriCertificato v, const std::string& comune) {
    static const std::regex euro("\xE2\x82\xAC -?[0-9.]+,[0-9]{2}");
    static const std::regex decimale("-?[0-9.]+,[0-9]{2}");
    static const std::regex lire("\xC2\xA3 -?[0-9.]+");
    for (auto& [nome, valore] : v) {
        if (nome == "%COGNOME%")
            valore = kCognome;
        else if (nome == "%NOME%")
            valore = kNome;
        else if (nome == "%COMUNE%")
            valore = comune;
        else if (nome.rfind("%CATEGORIA_P", 0) == 0)
            valore = "VOCOMART";
        else if (nome.rfind("%NUMERO_P", 0) == 0)
            valore = "123456789012";
        else if (std::regex_match(valore, euro))
            valore = kEuro;
        else if (std::regex_match(valore, decimale))
            valore = kDecimale;
        else if (std::regex_match(valore, lire))
            valore = kLire;
    }
    return v;
}

// The 2014 calculation of a person, on top of the 2013 one, as the CUD of 2014 prints it.
std::shared_ptr<clsPensione2014> Cud2014(const std::shared_ptr<clsPensione2013>& a2013,
                                         const clsInput& input) {
    auto b = std::make_shared<clsPensione2014>();
    PreparaCud2014(*b, a2013, input);
    return b;
}

void Poni(ValoriCertificato& v, const std::string& nome, const std::string& valore) {
    for (auto& [n, val] : v)
        if (n == nome) val = valore;
}

class ModelliIngombro : public test::ConDatabase {
protected:
    // The person of most cases: one pension, or three of every kind of block.
    static clsInput UnaPensione() {
        return Persona({{.Tipo = 1, .Lordo = 1350.40, .Decorrenza = CreaData(2001, 1, 1)}});
    }
    static clsInput TrePensioni() {
        return Persona({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                        {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1)},
                        {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2012, 4, 1)}});
    }
    static clsInput Persona(std::initializer_list<test::PensioneProva> p) {
        clsInput in = test::InputDi(p, "A952");
        in.SetCodiceFiscale("MWRMWR45M55M952M");
        in.SetCognome(kCognome);
        in.SetNome(kNome);
        in.SetSesso("F");
        for (int n = 1; n <= 3; ++n) {
            in.SetZelvoCategoria(n, "VO");
            in.SetZelvoNumero(n, "0400" + std::to_string(n) + "77");
        }
        return in;
    }

    // The template as stored, filled as a print fills it.
    static std::string Riempito(const std::string& modello, int anno,
                                const ValoriCertificato& valori) {
        return test::ModelloRiempito(modello, anno, valori);
    }
    static std::vector<FitProblem> Verifica(const std::string& modello, int anno,
                                            const ValoriCertificato& valori) {
        return CheckTextFit(Riempito(modello, anno, valori));
    }
    // The height of the filled sheet's rows (the taller page's, with a break), in cm.
    static double Altezza(const std::string& testo) {
        XMLDOC doc;
        doc.loadXML(testo);
        mStampa stampa;
        stampa.Layout(doc);
        return stampa.TableHeight();
    }
    static void Adatta(const std::string& modello, int anno, const ValoriCertificato& valori,
                       const std::string& caso) {
        for (const FitProblem& p : Verifica(modello, anno, valori))
            ADD_FAILURE() << modello << " " << anno << ", " << caso << ": " << Describe(p);
    }

    // Every family text and every note the certificates print, in both languages.
    static std::vector<std::string> TestiFamiglia(std::int32_t lingua) {
        std::vector<std::string> v;
        for (int coniuge = -1; coniuge <= 2; ++coniuge)
            for (int figli = -1; figli <= 4; ++figli) {
                std::string t = NucleoFamiliare(coniuge, figli, lingua);
                if (!t.empty()) v.push_back(t);
            }
        return v;
    }
    static std::vector<std::string> Note(std::int32_t lingua) {
        std::vector<std::string> v;
        for (const Data& d : {CreaData(2012, 3, 1), CreaData(2013, 1, 1), CreaData(2013, 5, 1)})
            for (int tipo = 0; tipo <= 4; ++tipo)
                v.push_back(NotaZelvo(d, TitoloZelvo(tipo, d, lingua).ente, lingua));
        // The longest: a start-date note followed by every figure counted as 0.
        v.push_back(v.back() + "\r\n" + NotaDatiMancanti(Tutte(), lingua));
        return v;
    }
    static MancanzeCertificato Tutte() {
        return {{CifraMancante::Assegno, CifraMancante::AddizionaleRegionale,
                 CifraMancante::AddizionaleComunale},
                {}};
    }
};

TEST_F(ModelliIngombro, EveryCertificateHoldsTheLongestValuesInBothLanguages) {
    const std::string comune = test::PiuLargoDellElenco("Tabella_Comuni", 9);
    ASSERT_FALSE(comune.empty());
    const clsInput una = Persona(
        {{.Tipo = 1, .Lordo = 1350.40, .Decorrenza = CreaData(2013, 5, 1), .Iscritto = true}});
    const clsInput tre =
        Persona({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                 {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1), .IndIntSpe = 50},
                 {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2012, 4, 1)}});
    auto a1 = test::Calcolato2013(una);
    auto a3 = test::Calcolato2013(tre);
    auto b1 = Cud2014(a1, una);
    auto b3 = Cud2014(a3, tre);
    for (std::int32_t lingua : {kItaliano, kTedesco}) {
        SCOPED_TRACE(lingua);
        // The pension certificates: each family text, each title and each note.
        for (int tipo : {0, 1}) {
            const ValoriCertificato base = PiuLunghi(
                tipo == 0 ? ValoriZelvo(una, *a1, lingua) : ValoriZelvo(tre, *a3, lingua), comune);
            for (const std::string& famiglia : TestiFamiglia(lingua)) {
                ValoriCertificato v = base;
                Poni(v, "%NUCLEOFAMILIARE%", famiglia);
                Adatta(ModelloZelvo(tipo, lingua), 2013, v, famiglia);
            }
            if (tipo == 1) continue;
            for (int t = 0; t <= 4; ++t) {
                ValoriCertificato v = base;
                Poni(v, "%CERTIFICATO%", TitoloZelvo(t, CreaData(2013, 5, 1), lingua).titolo);
                Adatta(ModelloZelvo(tipo, lingua), 2013, v, "title of type " + std::to_string(t));
            }
            // The note's frame grows with the note, within the A4 sheet (24.7 cm of rows),
            // and takes no room without one.
            double senza = 0;
            for (const std::string& nota : Note(lingua)) {
                ValoriCertificato v = base;
                Poni(v, "%TITOLONOTE%", lingua == kTedesco ? " Anmerkungen" : " Note");
                Poni(v, "%NOTE%", nota);
                Adatta(ModelloZelvo(tipo, lingua), 2013, v, "note");
                const double h = Altezza(Riempito(ModelloZelvo(tipo, lingua), 2013, v));
                EXPECT_LE(h, 24.7 + 1e-6) << nota;
                ValoriCertificato vuota = v;
                Poni(vuota, "%TITOLONOTE%", "");
                Poni(vuota, "%NOTE%", "");
                senza = Altezza(Riempito(ModelloZelvo(tipo, lingua), 2013, vuota));
                EXPECT_LT(senza + 0.5, h) << nota;
            }
            EXPECT_GT(senza, 0);
        }
        // The CUDs of both years.
        Adatta(ModelloCud(0, lingua), 2013,
               PiuLunghi(ValoriCud(una, *a1, *a1->clsAnnoPrecedente()), comune), "one pension");
        Adatta(ModelloCud(1, lingua), 2013,
               PiuLunghi(ValoriCud(tre, *a3, *a3->clsAnnoPrecedente()), comune), "three pensions");
        Adatta(ModelloCud(0, lingua), 2014, PiuLunghi(ValoriCud(una, *b1, *a1), comune),
               "one pension");
        Adatta(ModelloCud(1, lingua), 2014, PiuLunghi(ValoriCud(tre, *b3, *a3), comune),
               "three pensions");
        // The Note box of the several-pensions certificate and of the CUDs, with every figure
        // counted as 0.
        Adatta(ModelloZelvo(1, lingua), 2013,
               PiuLunghi(ValoriZelvo(tre, *a3, lingua, Tutte()), comune), "note");
        Adatta(ModelloCud(0, lingua), 2013,
               PiuLunghi(ValoriCud(una, *a1, *a1->clsAnnoPrecedente(), Tutte(), lingua), comune),
               "note");
        Adatta(ModelloCud(1, lingua), 2014,
               PiuLunghi(ValoriCud(tre, *b3, *a3, Tutte(), lingua), comune), "note");
    }
    // The notice the CUD print offers names the person in its text.
    Adatta("Informativa", 0, ValoriInformativa(una, "31/12/2013 23:59:59"), "notice");
}

// The archive and the user-data dialog put no limit on a name: every certificate prints a
// surname and first names longer than any the layout is reckoned for whole, for one, two
// and three pensions, in both languages: its boxes and the heading of page 2 grow with them.
TEST_F(ModelliIngombro, EveryCertificatePrintsLongNamesWhole) {
    const struct {
        const char* caso;
        std::string cognome, nome;
    } nomi[] = {
        {"40 letters each", kCognome, kNome},
        // Wide letters: past the one line of page 2's heading, and two lines in the boxes.
        {"wide letters past one heading line", "WOLFSGRUBER-MOMMSEN VON WALDMANNSHAUSEN WOHLWEND",
         "MAXIMILIAN WOLFGANG MARIA WENDELIN MAXIMUS WILHELM"},
        {"a surname of 60 letters and first names of 58",
         "UNTERHOLZNER-SCHWARZENBERGER VON WOLKENSTEIN-TRAUTMANNSDORFF",
         "MARIA MAGDALENA WALBURGA THERESIA KATHARINA ANNA ELISABETH"},
        // The longest the certificates are known to be asked for: 71 and 52 characters.
        {"a surname of 71 letters and first names of 52",
         "UNTERHOLZNER-SCHWARZENBERGER VON WOLKENSTEIN-TRAUTMANNSDORFF ZU MOSBURG",
         "MARIA MAGDALENA WALBURGA THERESIA KATHARINA WILHELMA"},
    };
    const struct {
        const char* caso;
        std::vector<int> assenti;
    } pensioni[] = {{"three pensions", {}}, {"pensions 1 and 3", {2}}, {"pension 3", {1, 2}}};
    const clsInput una = UnaPensione();
    const clsInput tre = TrePensioni();
    auto a1 = test::Calcolato2013(una);
    auto a3 = test::Calcolato2013(tre);
    auto b1 = Cud2014(a1, una);
    auto b3 = Cud2014(a3, tre);
    for (const auto& n : nomi) {
        const auto conNomi = [&](ValoriCertificato v) {
            for (auto& [nome, valore] : v) {
                if (nome == "%COGNOME%") valore = n.cognome;
                if (nome == "%NOME%") valore = n.nome;
            }
            return v;
        };
        for (std::int32_t lingua : {kItaliano, kTedesco}) {
            const std::string caso = std::string(n.caso) + (lingua == kTedesco ? ", de" : ", it");
            Adatta(ModelloZelvo(0, lingua), 2013, conNomi(ValoriZelvo(una, *a1, lingua)), caso);
            Adatta(ModelloCud(0, lingua), 2013,
                   conNomi(ValoriCud(una, *a1, *a1->clsAnnoPrecedente())), caso);
            Adatta(ModelloCud(0, lingua), 2014, conNomi(ValoriCud(una, *b1, *a1)), caso);
            for (const auto& p : pensioni) {
                const std::string casoP = caso + ", " + p.caso;
                const auto senza = [&](std::string testo, bool cud) {
                    if (cud)
                        TogliColonnePensioni(testo, p.assenti);
                    else
                        TogliRighePensioni(testo, p.assenti);
                    return testo;
                };
                const struct {
                    std::string modello;
                    int anno;
                    ValoriCertificato valori;
                    bool cud;
                } stampe[] = {
                    {ModelloZelvo(1, lingua), 2013, ValoriZelvo(tre, *a3, lingua), false},
                    {ModelloCud(1, lingua), 2013, ValoriCud(tre, *a3, *a3->clsAnnoPrecedente()),
                     true},
                    {ModelloCud(1, lingua), 2014, ValoriCud(tre, *b3, *a3), true},
                };
                for (const auto& s : stampe) {
                    std::string testo = senza(Riempito(s.modello, s.anno, {}), s.cud);
                    for (const auto& [nome, valore] : conNomi(s.valori))
                        ReplacePlaceholder(testo, nome, valore);
                    for (const FitProblem& f : CheckTextFit(testo))
                        ADD_FAILURE()
                            << s.modello << " " << s.anno << ", " << casoP << ": " << Describe(f);
                }
            }
        }
    }
}

// What the user-data dialog lets through to the certificate: any name, as the archive takes
// any (its rows grow, see above), and a category and a number while they fit their fixed
// cells: the longest text taken, in narrow or wide characters or in words, fits every
// pension certificate, and one piece more no longer fits one of them. The longest values an
// office meets are taken. What the operator is told fits is that longest beginning, cut
// between characters.
TEST_F(ModelliIngombro, TheUserDataDialogTakesWhatTheCellsHold) {
    const std::string lunghissimo(300, 'W');
    for (CampoDatiUtente nome : {CampoDatiUtente::Cognome, CampoDatiUtente::Nome}) {
        EXPECT_TRUE(EntraNelCertificato(nome, lunghissimo));
        EXPECT_EQ(ParteCheEntra(nome, lunghissimo), lunghissimo);
    }
    EXPECT_TRUE(EntraNelCertificato(CampoDatiUtente::Categoria, "VOCOMART"));
    EXPECT_TRUE(EntraNelCertificato(CampoDatiUtente::Numero, "123456789012"));

    const clsInput una = UnaPensione();
    const clsInput tre = TrePensioni();
    auto a1 = test::Calcolato2013(una);
    auto a3 = test::Calcolato2013(tre);
    const struct {
        const char* nome;
        CampoDatiUtente campo;
        std::vector<std::string> segnaposti;
    } campi[] = {
        {"category",
         CampoDatiUtente::Categoria,
         {"%CATEGORIA_P1%", "%CATEGORIA_P2%", "%CATEGORIA_P3%"}},
        {"number", CampoDatiUtente::Numero, {"%NUMERO_P1%", "%NUMERO_P2%", "%NUMERO_P3%"}},
    };
    for (const auto& c : campi)
        for (const std::string pezzo : {"0", "W", "i", "AB ", "Č"}) {
            std::string testo;
            while (testo.size() < 200 && EntraNelCertificato(c.campo, testo + pezzo))
                testo += pezzo;
            SCOPED_TRACE(std::string(c.nome) + ": \"" + testo + "\"");
            ASSERT_LT(testo.size(), 200u);
            EXPECT_EQ(ParteCheEntra(c.campo, testo), testo);
            const std::string oltre = testo + pezzo + pezzo + pezzo;
            const std::string parte = ParteCheEntra(c.campo, oltre);
            EXPECT_TRUE(EntraNelCertificato(c.campo, parte));
            EXPECT_GE(parte.size(), testo.size());
            EXPECT_LT(parte.size(), oltre.size());
            EXPECT_EQ(oltre.compare(0, parte.size(), parte), 0);
            std::size_t prossimo = parte.size() + 1;  // one character more
            while (prossimo < oltre.size() &&
                   (static_cast<unsigned char>(oltre[prossimo]) & 0xC0) == 0x80)
                ++prossimo;
            EXPECT_FALSE(EntraNelCertificato(c.campo, oltre.substr(0, prossimo)));
            int nonEntra = 0;
            for (std::int32_t lingua : {kItaliano, kTedesco})
                for (int tipo : {0, 1}) {
                    ValoriCertificato v =
                        tipo == 0 ? ValoriZelvo(una, *a1, lingua) : ValoriZelvo(tre, *a3, lingua);
                    Poni(v, "%COGNOME%", "GRUBER");
                    Poni(v, "%NOME%", "MARIA");
                    ValoriCertificato troppo = v;
                    for (const std::string& s : c.segnaposti) {
                        Poni(v, s, testo);
                        Poni(troppo, s, testo + pezzo);
                    }
                    Adatta(ModelloZelvo(tipo, lingua), 2013, v, c.nome);
                    nonEntra += !Verifica(ModelloZelvo(tipo, lingua), 2013, troppo).empty();
                }
            EXPECT_GT(nonEntra, 0);
        }
}

// Page 2 of the several-pensions certificate is headed by the pensioner's name.
TEST_F(ModelliIngombro, PageTwoOfSeveralPensionsNamesThePensioner) {
    const clsInput tre = TrePensioni();
    auto a3 = test::Calcolato2013(tre);
    for (std::int32_t lingua : {kItaliano, kTedesco}) {
        XMLDOC doc;
        doc.loadXML(Riempito(ModelloZelvo(1, lingua), 2013, ValoriZelvo(tre, *a3, lingua)));
        test::RecordingWriter writer(std::make_shared<test::WriterLog>());
        mStampa stampa(&writer);
        std::vector<std::string> pagina2;
        stampa.OnText([&](const PlacedText& t) {
            if (t.Page == 2) pagina2.push_back(t.Text);
        });
        stampa.Layout(doc);
        stampa.DrawPages(doc);
        ASSERT_FALSE(pagina2.empty());
        EXPECT_EQ(pagina2.front(), " " + kCognome + " " + kNome);
    }
}

// The check is no formality: one value longer than any office meets is found, in its cell.
// (A name wraps, even one without a blank, and its row grows; a pension's number has a
// cell of fixed height.)
TEST_F(ModelliIngombro, AnOverlongValueFailsTheCheck) {
    const clsInput una = UnaPensione();
    auto a1 = test::Calcolato2013(una);
    ValoriCertificato v = ValoriZelvo(una, *a1, kItaliano);
    const std::string troppo = "UNTERHOLZNERSCHWARZENBERGERWOLKENSTEINTRAUTMANNSDORFF";
    Poni(v, "%NUMERO_P1%", troppo);
    const std::vector<FitProblem> p = Verifica("ZELVO", 2013, v);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Text, troppo);
    EXPECT_EQ(p[0].Sheet, "Foglio1");
    EXPECT_GT(p[0].Row, 1);
    Poni(v, "%NUMERO_P1%", "0400177");
    Poni(v, "%COGNOME%", troppo);
    EXPECT_TRUE(Verifica("ZELVO", 2013, v).empty());
}

// Names as offices type them, printed on every certificate that shows them, in both
// languages: each comes back letter for letter from the PDF's text, every line stays
// inside its box and the sheet on its A4 page, and a text of Windows-1252 characters alone
// prints byte for byte as it always has. With AMBRIX_CERTIFICATI_PDF naming a folder, the
// prints are copied there for looking at, as Nomi<row>_<certificate>_<year>_<language>.pdf.
TEST_F(ModelliIngombro, EveryLetterOfANamePrintsOnEveryCertificate) {
    test::RecordingOpener apertura;
    test::RegistraComuni();
    const char* cartella = std::getenv("AMBRIX_CERTIFICATI_PDF");
    std::map<std::string, int> pagine;
    int riga = 0;
    for (const test::NomeDaStampare& n : test::NomiDaStampare()) {
        ++riga;
        SCOPED_TRACE(n.caso);
        auto persona = [&](std::initializer_list<test::PensioneProva> p) {
            clsInput in = Persona(p);
            in.SetComuneID(n.comune);
            in.SetCognome(n.cognome);
            in.SetNome(n.nome);
            return in;
        };
        const clsInput una =
            persona({{.Tipo = 1, .Lordo = 1350.40, .Decorrenza = CreaData(2001, 1, 1)}});
        const clsInput tre =
            persona({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                     {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1)},
                     {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2012, 4, 1)}});
        auto a1 = test::Calcolato2013(una);
        auto a3 = test::Calcolato2013(tre);
        auto b1 = Cud2014(a1, una);
        auto b3 = Cud2014(a3, tre);
        int comuni = 0;
        for (std::int32_t lingua : {kItaliano, kTedesco}) {
            const struct {
                std::string modello;
                int anno;
                ValoriCertificato valori;
            } stampe[] = {
                {ModelloZelvo(0, lingua), 2013, ValoriZelvo(una, *a1, lingua)},
                {ModelloZelvo(1, lingua), 2013, ValoriZelvo(tre, *a3, lingua)},
                {ModelloCud(0, lingua), 2013, ValoriCud(una, *a1, *a1->clsAnnoPrecedente())},
                {ModelloCud(1, lingua), 2013, ValoriCud(tre, *a3, *a3->clsAnnoPrecedente())},
                {ModelloCud(0, lingua), 2014, ValoriCud(una, *b1, *a1)},
                {ModelloCud(1, lingua), 2014, ValoriCud(tre, *b3, *a3)},
                {"Informativa", 0, ValoriInformativa(una, "31/12/2013 23:59:59")},
            };
            for (const auto& s : stampe) {
                const std::string caso =
                    s.modello + " " + std::to_string(s.anno) + (lingua == kTedesco ? " de" : " it");
                SCOPED_TRACE(caso);
                const std::string riempito = Riempito(s.modello, s.anno, s.valori);
                for (const FitProblem& p : CheckTextFit(riempito)) ADD_FAILURE() << Describe(p);

                const PrintOutcome r =
                    PrintTemplate({s.modello, s.anno ? std::optional<int>(s.anno) : std::nullopt,
                                   "Prova_", s.valori});
                ASSERT_TRUE(r);
                // As many pages as with the first, short names: nothing pushed off the sheet.
                const std::string bytes = test::pdf::ReadBytes(r.file);
                const int pagineStampate = std::stoi(bytes.substr(bytes.find("/Count ") + 7));
                if (!pagine.contains(caso)) pagine[caso] = pagineStampate;
                EXPECT_EQ(pagineStampate, pagine[caso]);
                const std::string testo = test::TestoSenzaSpazi(r.file);
                for (const std::string& scritto : {n.cognome, n.nome, n.nomeComune}) {
                    const bool mostrato = std::any_of(
                        s.valori.begin(), s.valori.end(),
                        [&](const auto& v) { return v.second.find(scritto) != std::string::npos; });
                    if (!mostrato) continue;
                    comuni += scritto == n.nomeComune;
                    EXPECT_NE(testo.find(test::SenzaSpazi(scritto)), std::string::npos)
                        << "\"" << scritto << "\" not in " << test::pdf::Cut(testo);
                }
                if (!n.atteso.empty() && s.modello == "ZELVO" && lingua == kItaliano)
                    test::ConfrontaConAtteso(r.file, n.atteso);
                if (cartella)
                    fs::copy_file(
                        r.file,
                        fs::path(cartella) / ("Nomi" + std::to_string(riga) + "_" + s.modello +
                                              "_" + std::to_string(s.anno) +
                                              (lingua == kTedesco ? "_de" : "_it") + ".pdf"),
                        fs::copy_options::overwrite_existing);
                fs::remove(r.file);
            }
        }
        EXPECT_GT(comuni, 0) << "no certificate showed the municipality";
    }
}
}  // namespace
}  // namespace ambrix

namespace ambrix {
namespace {

// For looking at the prints: with AMBRIX_CERTIFICATI_PDF set to a folder, every certificate
// of a one-pension, a three-pension and a long-name person, in both languages, is printed
// through the program's print path and copied there. Without it the test does nothing.
TEST_F(ModelliIngombro, PrintsEveryCertificateForLookingAtWhenAsked) {
    const char* cartella = std::getenv("AMBRIX_CERTIFICATI_PDF");
    if (!cartella) GTEST_SKIP() << "AMBRIX_CERTIFICATI_PDF not set";
    struct Caso {
        const char* nome;
        clsInput input;
    };
    auto breve = [](clsInput in) {
        in.SetCognome("GRUBER");
        in.SetNome("MARIA");
        in.SetCodiceFiscale("GRBMRA45C55A952K");
        in.SetDetFamConiuge(1, 0);
        in.SetDetFamFigli(1, 0);
        return in;
    };
    clsInput lungo = Persona({{.Tipo = 2, .Lordo = 2350.40, .Decorrenza = CreaData(2012, 3, 1)}});
    lungo.SetDetFamConiuge(1, 0);
    lungo.SetDetFamFigli(1, 4);
    const Caso casi[] = {
        {"una",
         breve(Persona({{.Tipo = 1, .Lordo = 1350.40, .Decorrenza = CreaData(2001, 1, 1)}}))},
        {"tre", breve(Persona(
                    {{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                     {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1), .IndIntSpe = 50},
                     {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2012, 4, 1)}}))},
        {"lungo", lungo},
    };
    for (const Caso& c : casi) {
        auto a = test::Calcolato2013(c.input);
        auto b = Cud2014(a, c.input);
        const int tipo = c.input.TipoCalcolo();
        for (std::int32_t lingua : {kItaliano, kTedesco}) {
            const std::string l = lingua == kTedesco ? "_de" : "_it";
            const struct {
                std::string modello, file;
                int anno;
                ValoriCertificato valori;
            } stampe[] = {
                {ModelloZelvo(tipo, lingua), "ZELVO", 2013, ValoriZelvo(c.input, *a, lingua)},
                {ModelloCud(tipo, lingua), "CUD2013", 2013,
                 ValoriCud(c.input, *a, *a->clsAnnoPrecedente())},
                {ModelloCud(tipo, lingua), "CUD2014", 2014, ValoriCud(c.input, *b, *a)},
            };
            for (const auto& s : stampe) {
                test::RecordingOpener apertura;
                PrintOutcome r = PrintTemplate({s.modello, s.anno, "Prova_", s.valori});
                ASSERT_TRUE(r) << s.modello;
                fs::copy_file(
                    r.file, fs::path(cartella) / (std::string(c.nome) + "_" + s.file + l + ".pdf"),
                    fs::copy_options::overwrite_existing);
                fs::remove(r.file);
            }
        }
    }
}

}  // namespace
}  // namespace ambrix
