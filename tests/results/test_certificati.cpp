// The certificates' values: the month columns, the titles, the family text and the notes,
// the pension certificate of one pension and of three, the CUD of 2013 and of 2014, each
// checked against the figures the computed year objects give.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/formati.h"
#include "core/input.h"
#include "core/lingua.h"
#include "results/certificati.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

using test::PensioneProva;

// The value filled into the first occurrence of a placeholder; "<absent>" when none is.
std::string Valore(const ValoriCertificato& v, const std::string& nome) {
    // Scans the pairs in order and returns on the first match, so a placeholder filled twice (such
    // as the name repeated on page 2) shows only its first value here. The "<absent>" marker keeps
    // a placeholder that was never filled apart from one filled with empty text, so a check that
    // expects "" fails when the name is missing altogether.
    for (const auto& [k, t] : v)
        if (k == nome) return t;
    return "<absent>";
}
// Counts every pair whose key is the given placeholder. It is used where the certificate repeats a
// name, as for the year per pension block and the name on page 2.
long Volte(const ValoriCertificato& v, const std::string& nome) {
    // Only the key is compared; the filled text plays no part in the count.
    return std::count_if(v.begin(), v.end(), [&](const auto& p) { return p.first == nome; });
}

// ---------------------------------------------------------------------------------------
// Pure rules

TEST(MesiCertificato, FiveColumnsByTheStartMonth) {
    using M = std::array<int, 5>;
    // A start date, or nullopt for no start at all, with the five month numbers MesiCertificato
    // must give for it. A 0 marks a column that is left empty.
    struct Caso {
        std::optional<Data> inizio;
        M mesi;
    } casi[] = {
        {std::nullopt, {1, 3, 7, 12, 13}},
        {CreaData(2010, 6, 1), {1, 3, 7, 12, 13}},
        {CreaData(2013, 1, 20), {1, 3, 7, 12, 13}},
        {CreaData(2013, 2, 1), {2, 3, 7, 12, 13}},
        {CreaData(2013, 3, 5), {3, 4, 7, 12, 13}},
        {CreaData(2013, 4, 1), {0, 4, 7, 12, 13}},
        {CreaData(2013, 6, 30), {0, 6, 7, 12, 13}},
        {CreaData(2013, 7, 1), {0, 7, 0, 12, 13}},
        {CreaData(2013, 8, 15), {0, 8, 0, 12, 13}},
        {CreaData(2013, 11, 1), {0, 11, 0, 12, 13}},
        {CreaData(2013, 12, 1), {0, 0, 0, 12, 13}},
    };
    // By the table, any start up to January 2013 keeps the full set 1, 3, 7, 12, 13. A February or
    // March start moves the first column to the start month, and March pushes the second to 4.
    // From April the first column is 0 and the second takes the start month. From July the third
    // column is 0 too. A December start leaves only 12 and 13. The failure message shows the date,
    // or "-" for nullopt.
    for (const Caso& c : casi)
        EXPECT_EQ(MesiCertificato(c.inizio), c.mesi) << (c.inizio ? TestoData(*c.inizio) : "-");
}

// Month 13 names the thirteenth monthly payment in both languages. Month 0 gives an empty name,
// matching the 0 that MesiCertificato puts in an unused column.
TEST(MesiCertificato, MonthNamesInBothLanguages) {
    EXPECT_EQ(NomeMeseCertificato(1, kItaliano), "Gennaio");
    EXPECT_EQ(NomeMeseCertificato(13, kItaliano), "Tredicesima");
    EXPECT_EQ(NomeMeseCertificato(3, kTedesco), "M\xC3\xA4rz");
    EXPECT_EQ(NomeMeseCertificato(13, kTedesco), "13. Monatsrente");
    EXPECT_EQ(NomeMeseCertificato(0, kItaliano), "");
    // FamiglieMesi is the list of the 24 value families filled per month column.
    // VerificaColonnaVuota walks this same list, so changing it changes what an empty column must
    // contain.
    EXPECT_EQ(FamiglieMesi().size(), 24u);
    EXPECT_EQ(FamiglieMesi().front(), "PENSIONELORDA");
    EXPECT_EQ(FamiglieMesi().back(), "PENSIONENETTALIRE");
}

TEST(TitoloZelvo, ByTypeAndStart) {
    // One start long before 2013 and one inside 2013. Only type 1 adds " - TE08" for the 2013
    // start; type 4 with the same date does not.
    const auto prima = CreaData(2005, 1, 1), nel2013 = CreaData(2013, 5, 10);
    struct Caso {
        int tipo;
        Data inizio;
        std::int32_t lingua;
        const char* titolo;
        const char* ente;
    } casi[] = {
        {1, prima, kItaliano, "Certificato INPS", "l'INPS"},
        {1, nel2013, kItaliano, "Certificato INPS - TE08", "l'INPS"},
        {1, nel2013, kTedesco, "INPS-Rentenbescheinigung - TE08", "das NISF/INPS"},
        {1, prima, kTedesco, "INPS-Rentenbescheinigung", "das NISF/INPS"},
        {2, prima, kItaliano, "Certificato INPDAP", "l'INPDAP"},
        {2, prima, kTedesco, "INPDAP-Rentenbescheinigung", "das INPDAP"},
        {3, prima, kTedesco, "INPDAP-Rentenbescheinigung", "das INPDAP"},
        {4, nel2013, kItaliano, "Certificato altra pensione", "l'ENTE"},
        {4, prima, kTedesco, "Bescheinigung sonstige Rente", "der Rententr\xC3\xA4ger"},
        {0, prima, kItaliano, "Certificato di pensione", "l'ENTE"},
        {5, prima, kTedesco, "Rentenbescheinigung", "der Rententr\xC3\xA4ger"},
    };
    // By the table, types 2 and 3 share the INPDAP wording, and types outside 1 to 4 (0 and 5
    // here) fall to the generic title. The ente text is the article-plus-name phrase that
    // NotaZelvo later splices into its notes. The type is printed on failure.
    for (const Caso& c : casi) {
        const TitoloCertificato t = TitoloZelvo(c.tipo, c.inizio, c.lingua);
        EXPECT_EQ(t.titolo, c.titolo) << c.tipo;
        EXPECT_EQ(t.ente, c.ente) << c.tipo;
    }
}

// Every spouse value (0 not dependent, 1 dependent, 2 none, any other: no text) with every
// children value (0 to 4, any other: no text), in both languages.
TEST(NucleoFamiliare, EveryCaseInBothLanguages) {
    // The spouse and children codes, with the family text expected in each language, given without
    // quotes.
    struct Caso {
        int coniuge, figli;
        const char* italiano;
        const char* tedesco;
    } casi[] = {
        {0, 0, "Coniuge non a carico e nessun figlio", "Ehepartner nicht zu Lasten und kein Kind"},
        {0, 1, "Coniuge non a carico e 1 figlio", "Ehepartner nicht zu Lasten und 1 Kind"},
        {0, 2, "Coniuge non a carico e 2 figli", "Ehepartner nicht zu Lasten und 2 Kinder"},
        {0, 3, "Coniuge non a carico e 3 figli", "Ehepartner nicht zu Lasten und 3 Kinder"},
        {0, 4, "Coniuge non a carico e 4 o pi\xC3\xB9 figli",
         "Ehepartner nicht zu Lasten und 4 oder mehr Kinder"},
        {0, 5, "Coniuge non a carico", "Ehepartner nicht zu Lasten"},
        {1, 0, "Coniuge a carico e nessun figlio", "Ehepartner zu Lasten und kein Kind"},
        {1, 1, "Coniuge a carico e 1 figlio", "Ehepartner zu Lasten und 1 Kind"},
        {1, 2, "Coniuge a carico e 2 figli", "Ehepartner zu Lasten und 2 Kinder"},
        {1, 3, "Coniuge a carico e 3 figli", "Ehepartner zu Lasten und 3 Kinder"},
        {1, 4, "Coniuge a carico e 4 o pi\xC3\xB9 figli",
         "Ehepartner zu Lasten und 4 oder mehr Kinder"},
        {1, -1, "Coniuge a carico", "Ehepartner zu Lasten"},
        {2, 0, "Coniuge assente e nessun figlio", "kein Ehepartner und kein Kind"},
        {2, 1, "Coniuge assente e 1 figlio", "kein Ehepartner und 1 Kind"},
        {2, 2, "Coniuge assente e 2 figli", "kein Ehepartner und 2 Kinder"},
        {2, 3, "Coniuge assente e 3 figli", "kein Ehepartner und 3 Kinder"},
        {2, 4, "Coniuge assente e 4 o pi\xC3\xB9 figli", "kein Ehepartner und 4 oder mehr Kinder"},
        {2, 5, "Coniuge assente", "kein Ehepartner"},
        {-1, 0, "nessun figlio", "kein Kind"},
        {3, 1, "1 figlio", "1 Kind"},
        {-1, 2, "2 figli", "2 Kinder"},
        {3, 3, "3 figli", "3 Kinder"},
        {-1, 4, "4 o pi\xC3\xB9 figli", "4 oder mehr Kinder"},
        {-1, 5, "", ""},
        {9, -1, "", ""},
    };
    // NucleoFamiliare returns a non-empty text wrapped in double quotes. This lambda wraps the
    // expected text the same way, and leaves an empty expectation unquoted so the cases with no
    // text compare to "".
    const auto tra = [](const std::string& t) { return t.empty() ? t : "\"" + t + "\""; };
    // Each case runs in both languages. A spouse code outside 0 to 2 drops the spouse part, and a
    // children code outside 0 to 4 drops the children part. When both are out of range the result
    // is empty.
    for (const Caso& c : casi) {
        EXPECT_EQ(NucleoFamiliare(c.coniuge, c.figli, kItaliano), tra(c.italiano))
            << c.coniuge << ", " << c.figli;
        EXPECT_EQ(NucleoFamiliare(c.coniuge, c.figli, kTedesco), tra(c.tedesco))
            << c.coniuge << ", " << c.figli;
    }
}

// No start, a start in 2011, a start at the end of January 2012 and a start in 2014 all give no
// note. So the notes cover only starts from February 2012 through 2013, as far as these dates
// show.
TEST(NotaZelvo, EmptyOutsideTheYearsItExplains) {
    EXPECT_EQ(NotaZelvo(std::nullopt, "l'INPS", kItaliano), "");
    EXPECT_EQ(NotaZelvo(CreaData(2011, 6, 1), "l'INPS", kItaliano), "");
    EXPECT_EQ(NotaZelvo(CreaData(2012, 1, 31), "l'INPS", kTedesco), "");
    EXPECT_EQ(NotaZelvo(CreaData(2014, 2, 1), "l'INPS", kItaliano), "");
}

// The ente phrase is spliced in and capitalised where it opens a sentence: "l'INPDAP" becomes
// "L'INPDAP". Paragraphs are separated by "\r\n", so the comparison is byte for byte, including
// the line ends.
TEST(NotaZelvo, TheSixNotesVerbatim) {
    EXPECT_EQ(NotaZelvo(CreaData(2012, 3, 1), "l'INPDAP", kItaliano),
              "L'INPDAP ha calcolato le addizionali comunali e regionali sull'importo di pensione "
              "dell'anno precedente (per gli importi complessivi, vedere CUD 2013). Il "
              "pensionato, se ha avuto altri redditi nell'anno 2012, dovr\xC3\xA0 conguagliare "
              "le imposte in sede di dichiarazione dei redditi nel 2013.");
    // The same 2012 case in German. Here "das INPDAP" opens the note as "Das INPDAP", and the note
    // has two paragraphs where the Italian one has a single block.
    EXPECT_EQ(NotaZelvo(CreaData(2012, 3, 1), "das INPDAP", kTedesco),
              "Das INPDAP hat die Gemeinde- und Regionalzuschl\xC3\xA4ge auf die vorherige "
              "Jahresrente berechnet (siehe CUD 2013).\r\nWer noch andere Einkommen im Jahr "
              "2012 erhalten hat, muss im Jahr 2013 die Steuern ausgleichen.");
    // A start on 1 January 2013 takes the note about a pension born on that day.
    EXPECT_EQ(NotaZelvo(CreaData(2013, 1, 1), "l'INPS", kItaliano),
              "Essendo la pensione nata il 1\xC2\xB0 gennaio 2013, l'INPS non ha calcolato le "
              "addizionali comunali e regionali.\r\nIl pensionato se ha lavorato l'anno "
              "precedente, i conguagli per l'addizionale regionale e comunale sono stati "
              "gi\xC3\xA0 effettuati dall'ex datore di lavoro.\r\nL'INPS calcoler\xC3\xA0 le "
              "addizionali comunali e regionali nel 2014 (per gli importi complessivi, vedere "
              "CUD 2014).\r\nPertanto, il prossimo anno, l'importo di pensione subir\xC3\xA0 una "
              "diminuzione al netto pari agli importi delle addizionali comunali e regionali.");
    // A start on 15 January gets the same "1. Jänner" note as 1 January, so every January 2013
    // start falls into this case and not into the later-in-2013 one.
    EXPECT_EQ(NotaZelvo(CreaData(2013, 1, 15), "das NISF/INPS", kTedesco),
              "Nachdem die Rente mit 1. J\xC3\xA4nner 2013 gestartet ist, hat das NISF/INPS die "
              "Gemeinde- und Regionalzuschl\xC3\xA4ge nicht berechnet.\r\nF\xC3\xBCr den "
              "Rentner, welcher im Vorjahr gearbeitet hat, wurden die Gemeinde- und "
              "Regionalzuschl\xC3\xA4ge vom Ex-Arbeitgeber abgezogen.\r\nDas NISF/INPS "
              "berechnet die Gemeinde- und Regionalzuschl\xC3\xA4ge auf das Gesamteinkommen vom "
              "CUD 2014.\r\nDemzufolge wird die Rente um den Betrag der Gemeinde- und "
              "Regionalzuschl\xC3\xA4ge gek\xC3\xBCrzt.");
    // A May 2013 start gets the longer note, which ends in an ATTENZIONE paragraph.
    EXPECT_EQ(NotaZelvo(CreaData(2013, 5, 10), "l'INPS", kItaliano),
              "Essendo la pensione nata dopo il 1\xC2\xB0 gennaio 2013, l'INPS non ha calcolato "
              "le addizionali comunali e regionali sulle rate di pensione dell'anno in corso."
              "\r\nIl pensionato se ha lavorato nel corrente anno deve conguagliare le imposte "
              "in sede di dichiarazione dei redditi.\r\nL'INPS calcoler\xC3\xA0 le addizionali "
              "comunali e regionali nell'anno 2014, in proporzione alle rate di pensione "
              "erogate nel 2013 (per gli importi, vedere CUD 2014).\r\nPertanto, il prossimo "
              "anno, l'importo di pensione subir\xC3\xA0 una diminuzione al netto pari agli "
              "importi delle addizionali comunali e regionali.\r\nSolo nel 2014 saranno "
              "calcolate in modo definitivo.\r\nATTENZIONE:\r\nSe il pensionato ha lavorato "
              "quest'anno, si consiglia di fare la dichiarazione il prossimo anno.");
    // The September start in German uses "der Rententräger" at the head of a sentence as "Der
    // Rententräger". The literals are split after "\xC3\xA4" before "chste" because a hex escape
    // takes every following hex digit, and 'c' would otherwise be swallowed into the escape.
    EXPECT_EQ(NotaZelvo(CreaData(2013, 9, 1), "der Rententr\xC3\xA4ger", kTedesco),
              "Auch im Falle, dass der Rentner nur einige Monate Rente im Jahr bezogen hat, "
              "wurden keine Gemeinde- und Regionalzuschl\xC3\xA4ge abgezogen.\r\nDieser "
              "Rentner, der vorher gearbeitet hat, muss diese Steuern beim 730 ausgleichen.\r\n"
              "Der Rententr\xC3\xA4ger wird die Gemeinde- und Regionalzuschl\xC3\xA4ge des "
              "Jahres 2014 auf die Monatsraten neu berechnen.\r\nDemzufolge wird auch die "
              "n\xC3\xA4" "chste Rente um den Betrag der Gemeinde- und Regionalzuschl\xC3\xA4ge "
              "gek\xC3\xBCrzt.\r\nErst im n\xC3\xA4" "chsten Jahr wird die Rente definitiv "
              "berechnet.\r\nACHTUNG:\r\nHat "
              "der Rentner dieses Jahr gearbeitet, soll er das n\xC3\xA4" "chste Jahr die "
              "Steuererkl\xC3\xA4rung machen.");
}

// The model key appends "a" for a non-zero first argument (1 and 2 here) and "Tedesco" for German.
// The file prefixes add the year and a trailing underscore.
TEST(Modelli, KeysPrefixesAndPlaceholderLists) {
    EXPECT_EQ(ModelloZelvo(0, kItaliano), "ZELVO");
    EXPECT_EQ(ModelloZelvo(1, kTedesco), "ZELVOaTedesco");
    EXPECT_EQ(ModelloCud(2, kTedesco), "CUDaTedesco");
    EXPECT_EQ(ModelloCud(0, kItaliano), "CUD");
    EXPECT_EQ(PrefissoCud(1, 2014), "CUDa_2014_");
    EXPECT_EQ(PrefissoZelvo(0, 2013), "ZELVO_2013_");
    // The name twice: page 2 is headed by it.
    EXPECT_EQ(SegnapostiModello("ZELVOa").size(), 405u);
    // 145 is also the number of values ValoriZelvo fills for one pension, checked in the next test
    // group.
    EXPECT_EQ(SegnapostiModello("ZELVOTedesco").size(), 145u);
    // 22 in all: the 13 in the middle are the per-pension values of one pension.
    EXPECT_EQ(SegnapostiModello("CUD").size(), 7u + 13u + 2u);
    // 48 in all: 39 is 3 x 13, the same 13 per-pension values for each of three pensions.
    EXPECT_EQ(SegnapostiModello("CUDaTedesco").size(), 7u + 39u + 2u);
    // An unknown model name gives an empty list rather than an error.
    EXPECT_TRUE(SegnapostiModello("Altro").empty());
}

// d = 13 x 10.00 = 130.00: arrears 130.00, withholdings 29.90; a negative d gives nothing.
TEST(ArretratiCud, TwentyThreePerCentOfAPositiveDifference) {
    const Arretrati a = ArretratiDa(13 * 10.0);
    EXPECT_DOUBLE_EQ(a.arretrati, 130);
    EXPECT_DOUBLE_EQ(a.ritenute, 29.9);
    // The euro format puts the euro sign and a space before the amount and uses a decimal comma.
    EXPECT_EQ(FormatoEuroSemplice(a.ritenute), "\xE2\x82\xAC 29,90");
    // A negative difference gives zero arrears and zero withholdings, never negative amounts.
    const Arretrati b = ArretratiDa(-40);
    EXPECT_EQ(b.arretrati, 0);
    EXPECT_EQ(b.ritenute, 0);
}

// ---------------------------------------------------------------------------------------
// Whole certificates of computed year objects

class Certificati : public test::ConDatabase {
protected:
    // Builds a person with a fixed identity. The family settings lead to the "Coniuge a carico e 2
    // figli" text the certificates show. Category and number are set for all three slots ("VO1",
    // "12345671" and so on), even when fewer pensions are given.
    static clsInput Persona(std::initializer_list<PensioneProva> pensioni, const char* comune) {
        clsInput in = test::InputDi(pensioni, comune);
        in.SetCodiceFiscale("RSSNNA50A41D969X");
        in.SetCognome("Rossi");
        in.SetNome("Anna");
        in.SetSesso("F");
        in.SetDetFamConiuge(1, 1);
        in.SetDetFamFigli(1, 2);
        for (int n = 1; n <= 3; ++n) {
            in.SetZelvoCategoria(n, "VO" + std::to_string(n));
            in.SetZelvoNumero(n, "1234567" + std::to_string(n));
        }
        return in;
    }
    // Every value of pension n's column of month m, from the object.
    static void VerificaColonna(const ValoriCertificato& v, const clsPensioneBase& a, int n,
                                int etichetta, int m, std::int32_t lingua) {
        // The trace names both the pension and the column label, since one test checks several
        // columns of several pensions.
        SCOPED_TRACE("pension " + std::to_string(n) + " column " + std::to_string(etichetta));
        // Builds the placeholder of a value family for pension n under column label etichetta, and
        // reads its first filled value.
        auto f = [&](const char* fam) { return Valore(v, SegnapostoFamiglia(fam, n, etichetta)); };
        // The label names the template column and m is the month whose values fill it. They differ
        // for late starts: label 3 holds month 5 for a May start.
        EXPECT_EQ(Valore(v, SegnapostoNomeMese(n, etichetta)), NomeMeseCertificato(m, lingua));
        EXPECT_EQ(f("PENSIONELORDA"), FormatoEuroSegnato(a.vPensione(n, 1, m)));
        EXPECT_EQ(f("IndIntSpe"), FormatoEuroSegnato(a.vIndIntSpe(n, m)));
        // The total gross is recomputed here from its parts: gross plus IndIntSpe, less
        // IndIntSpeCon, plus ANF, MagSoc and IncMagSoc. A change in either side's formula shows up
        // as a mismatch.
        EXPECT_EQ(f("PENSIONELORDACOMPLESSIVA"),
                  FormatoEuroSegnato(a.vPensione(n, 1, m) + a.vIndIntSpe(n, m) -
                                     a.vIndIntSpeCon(n, m) + a.vANF(n, m) + a.vMagSoc(n, m) +
                                     a.vIncMagSoc(n, m)));
        EXPECT_EQ(f("PensioneNettaQNCM"), FormatoEuroSegnato(a.vPensioneNettaQNC(n, m)));
        EXPECT_EQ(f("IRPEF"), FormatoEuroSegnato(a.vImpostaNetta(n, m)));
        EXPECT_EQ(f("CONGUAGLIO01"), FormatoEuroSegnato(a.vConguaglio01(n, m)));
        EXPECT_EQ(f("ADDIZIONALEREGIONALE"), FormatoEuroSegnato(a.vAddizionaleRegionale(n, m)));
        // The provincial surtax column is always printed as zero euros, whatever the object holds.
        EXPECT_EQ(f("ADDIZIONALEPROVINCIALE"), "\xE2\x82\xAC 0,00");
        // The communal surtax column shows the value at index 2 less the value at index 1. The
        // advance column below shows index 3 alone.
        EXPECT_EQ(f("ADDIZIONALECOMUNALE"),
                  FormatoEuroSegnato(a.vAddizionaleComunale(n, 2, m) -
                                     a.vAddizionaleComunale(n, 1, m)));
        EXPECT_EQ(f("ACCONTOADDIZIONALECOMUNALE"),
                  FormatoEuroSegnato(a.vAddizionaleComunale(n, 3, m)));
        EXPECT_EQ(f("QUOTAASSOCIATIVA"), FormatoEuroSegnato(a.vQuotaAssociativa(n, m)));
        EXPECT_EQ(f("SOMMAAGGIUNTIVA"), FormatoEuroSegnato(a.vSommaAggiuntiva(n, m)));
        EXPECT_EQ(f("PENSIONENETTA"), FormatoEuroSegnato(a.vPensione(n, 2, m)));
        // The net in lire is the euro net times 1936,27, in the lire format.
        EXPECT_EQ(f("PENSIONENETTALIRE"), FormatoLire(a.vPensione(n, 2, m) * 1936.27));
        // Guards against a column that matches only because every value in it is zero.
        EXPECT_NE(f("PENSIONENETTA"), "\xE2\x82\xAC 0,00");
    }
    // A column is empty when its month name and all 24 family values are present and filled with
    // "". A missing placeholder reads "<absent>" and fails the check.
    static void VerificaColonnaVuota(const ValoriCertificato& v, int n, int etichetta) {
        EXPECT_EQ(Valore(v, SegnapostoNomeMese(n, etichetta)), "");
        for (const std::string& fam : FamiglieMesi())
            EXPECT_EQ(Valore(v, SegnapostoFamiglia(fam, n, etichetta)), "")
                << fam << " P" << n << " M" << etichetta;
    }
};

TEST_F(Certificati, OnePensionStartedLongAgoInItalian) {
    const clsInput in = Persona({{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2005, 3, 1),
                                  .Iscritto = true}},
                                "D969");
    // The computed 2013 object reaches the previous year through clsAnnoPrecedente, and the
    // certificate draws on both.
    auto a = test::Calcolato2013(in);
    const clsPensione2012& p = *a->clsAnnoPrecedente();
    const ValoriCertificato v = ValoriZelvo(in, *a, kItaliano);

    // The one-pension layout, with the same 145 placeholders as the ZELVOTedesco model.
    EXPECT_EQ(v.size(), 145u);
    // The order of the pairs matters: the tax code comes first.
    EXPECT_EQ(v[0], (std::pair<std::string, std::string>{"%CODICEFISCALE%", "RSSNNA50A41D969X"}));
    EXPECT_EQ(Valore(v, "%COGNOME%"), "Rossi");
    EXPECT_EQ(Valore(v, "%SESSO%"), "F");
    EXPECT_EQ(Valore(v, "%COMUNE%"), "GENOVA");
    EXPECT_EQ(Valore(v, "%COMUNEID%"), "D969");
    EXPECT_EQ(Valore(v, "%PROVINCIA%"), a->ProvinciaID(1));
    // Keeps the previous check from passing on two empty strings.
    EXPECT_FALSE(a->ProvinciaID(1).empty());
    EXPECT_EQ(Valore(v, "%CERTIFICATO%"), "Certificato INPS");
    EXPECT_EQ(Valore(v, "%ANNO%"), "2013");
    EXPECT_EQ(Valore(v, "%CATEGORIA_P1%"), "VO1");
    EXPECT_EQ(Valore(v, "%NUMERO_P1%"), "12345671");
    EXPECT_EQ(Valore(v, "%DECORRENZA_P1%"), "01/03/2005");
    // The monthly rise is this year's PensioneNettaQNC(1, 1, 2) less the previous year's.
    EXPECT_EQ(Valore(v, "%AUMENTOCOSTOVITAMENSILE%"),
              FormatoEuroSegnato(a->PensioneNettaQNC(1, 1, 2) - p.PensioneNettaQNC(1, 1, 2)));
    // The January adjustment comes from the previous year's object alone: index 1 less index 2. It
    // is required to be positive so the formatting is tested on a real amount. FormatoDecimale
    // writes no euro sign, as the "0,00" of the later tests shows.
    const double conguaglio = p.PensioneNettaQNC(1, 2, 1) - p.PensioneNettaQNC(1, 2, 2);
    EXPECT_GT(conguaglio, 0);
    EXPECT_EQ(Valore(v, "%CONGUAGLIO01ANNUALE%"), FormatoDecimale(conguaglio));
    EXPECT_EQ(Valore(v, "%DETRAZIONIPENSIONE%"), FormatoEuroSegnato(a->DetrazionePesione(1, 2)));
    EXPECT_EQ(Valore(v, "%DETRAZIONIFAMILIARI%"),
              FormatoEuroSegnato(a->DetrazioniFamiliari(1, 2)));
    EXPECT_EQ(Valore(v, "%IRPEFNETTA%"), FormatoEuroSegnato(a->ImpostaNetta(1, 2)));
    EXPECT_EQ(Valore(v, "%NUCLEOFAMILIARE%"), "\"Coniuge a carico e 2 figli\"");
    // A 2005 start lies outside the years NotaZelvo explains, so both the note and its heading are
    // empty.
    EXPECT_EQ(Valore(v, "%NOTE%"), "");
    EXPECT_EQ(Valore(v, "%TITOLONOTE%"), "");
    // A start before 2013 uses the full set of month columns, so each label holds its own month.
    const int mesi[] = {1, 3, 7, 12, 13};
    for (int c = 0; c < 5; ++c)
        VerificaColonna(v, *a, 1, kEtichetteMesi[c], mesi[c], kItaliano);
    // The names the template checker requires are exactly those filled.
    std::vector<std::string> nomi;
    // Both lists are sorted before comparing: the fill order differs from the template's, but the
    // sets must be equal, duplicates included.
    for (const auto& [k, t] : v) nomi.push_back(k);
    std::vector<std::string> richiesti = SegnapostiModello("ZELVO");
    std::sort(nomi.begin(), nomi.end());
    std::sort(richiesti.begin(), richiesti.end());
    EXPECT_EQ(nomi, richiesti);
}

TEST_F(Certificati, OnePensionStartedInMay2013InGerman) {
    const clsInput in =
        Persona({{.Tipo = 1, .Lordo = 1100, .Decorrenza = CreaData(2013, 5, 10)}}, "D969");
    auto a = test::Calcolato2013(in);
    // Both languages come from the same computed object, so they differ only in texts, not in
    // figures.
    const ValoriCertificato de = ValoriZelvo(in, *a, kTedesco);
    const ValoriCertificato it = ValoriZelvo(in, *a, kItaliano);
    EXPECT_EQ(Valore(de, "%CERTIFICATO%"), "INPS-Rentenbescheinigung - TE08");
    EXPECT_EQ(Valore(it, "%CERTIFICATO%"), "Certificato INPS - TE08");
    // Ties the certificate's note to the pure rule, with the German ente phrase chosen for type 1.
    EXPECT_EQ(Valore(de, "%NOTE%"), NotaZelvo(CreaData(2013, 5, 10), "das NISF/INPS", kTedesco));
    EXPECT_EQ(Valore(it, "%NOTE%").rfind(
                  "Essendo la pensione nata dopo il 1\xC2\xB0 gennaio 2013, l'INPS non", 0),
              0u);
    // A pension started in 2013 has no January adjustment, so the value is "0,00".
    EXPECT_EQ(Valore(de, "%CONGUAGLIO01ANNUALE%"), "0,00");
    EXPECT_EQ(Valore(de, "%NUCLEOFAMILIARE%"), "\"Ehepartner zu Lasten und 2 Kinder\"");
    // A May start leaves the first column empty. Label 3 holds month 5, and labels 7 and 12 keep
    // their months.
    VerificaColonnaVuota(de, 1, 1);
    VerificaColonna(de, *a, 1, 3, 5, kTedesco);
    VerificaColonna(de, *a, 1, 7, 7, kTedesco);
    VerificaColonna(de, *a, 1, 12, 12, kTedesco);
    // Label 3 shows the German name of May, confirming that labels and months are separate.
    EXPECT_EQ(Valore(de, "%P1_M3%"), "Mai");
    EXPECT_EQ(Valore(it, "%P1_M13%"), "Tredicesima");
    EXPECT_EQ(Valore(de, "%P1_M13%"), "13. Monatsrente");
}

// A type 3 pension started in March 2012 gets the INPDAP title and the 2012 note. As a start after
// 2011, it gets no January adjustment.
TEST_F(Certificati, OneInpdapPensionStartedInMarch2012InGerman) {
    const clsInput in =
        Persona({{.Tipo = 3, .Lordo = 1500, .Decorrenza = CreaData(2012, 3, 1)}}, "D969");
    auto a = test::Calcolato2013(in);
    const ValoriCertificato v = ValoriZelvo(in, *a, kTedesco);
    EXPECT_EQ(Valore(v, "%CERTIFICATO%"), "INPDAP-Rentenbescheinigung");
    EXPECT_EQ(Valore(v, "%NOTE%").substr(0, 15), "Das INPDAP hat ");
    EXPECT_EQ(Valore(v, "%CONGUAGLIO01ANNUALE%"), "0,00");
}

// Three pensions: two long running, one started in April 2013; the totals are those of all
// pensions, the year goes to each pension's block, and no note is written.
TEST_F(Certificati, ThreePensionsInBothLanguages) {
    // F205 gives MILANO. The third pension starts in April 2013.
    const clsInput in = Persona({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                                 {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1),
                                  .IndIntSpe = 50},
                                 {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2013, 4, 1)}},
                                "F205");
    auto a = test::Calcolato2013(in);
    const clsPensione2012& p = *a->clsAnnoPrecedente();
    for (std::int32_t lingua : {kItaliano, kTedesco}) {
        SCOPED_TRACE(lingua);
        const ValoriCertificato v = ValoriZelvo(in, *a, lingua);
        // The several-pensions layout fills the 405 placeholders of ZELVOa.
        EXPECT_EQ(v.size(), 405u);
        EXPECT_EQ(Valore(v, "%CERTIFICATO%"), lingua == kTedesco
                                                  ? "Bescheinigung mehrerer Renten"
                                                  : "Certificato di pi\xC3\xB9 pensioni");
        EXPECT_EQ(Valore(v, "%COMUNE%"), "MILANO");
        EXPECT_EQ(Volte(v, "%ANNO%"), 3);
        // Nothing to note: the Note box and its heading stay empty and take no room.
        EXPECT_EQ(Valore(v, "%NOTE%"), "");
    EXPECT_EQ(Valore(v, "%TITOLONOTE%"), "");
        EXPECT_EQ(Valore(v, "%TITOLONOTE%"), "");
        // Page 2 repeats the name: the second occurrences come last.
        EXPECT_EQ(Volte(v, "%COGNOME%"), 2);
        EXPECT_EQ(Volte(v, "%NOME%"), 2);
        const std::pair<std::string, std::string> cognome{"%COGNOME%", in.Cognome()},
            nome{"%NOME%", in.Nome()};
        // Valore sees only the first occurrence, so the repeated name on page 2 is checked by its
        // position at the end of the list.
        EXPECT_EQ(v[v.size() - 2], cognome);
        EXPECT_EQ(v.back(), nome);
        // Pension 3, new in 2013, is no rise: only pensions 1 and 2 were paid in 2012.
        const double aumento = a->PensioneNettaQNC(1, 1, 2) + a->PensioneNettaQNC(2, 1, 2) -
                               (p.PensioneNettaQNC(1, 1, 2) + p.PensioneNettaQNC(2, 1, 2));
        // Pension 3 does have a positive 2013 value, so leaving it out of the rise is a real
        // exclusion and not a zero term.
        EXPECT_GT(a->PensioneNettaQNC(3, 1, 2), 0);
        EXPECT_EQ(Valore(v, "%AUMENTOCOSTOVITAMENSILE%"), FormatoEuroSegnato(aumento));
        // Pension 3 started after 2011 and takes no part in the January adjustment.
        const double conguaglio = p.PensioneNettaQNC(1, 2, 1) + p.PensioneNettaQNC(2, 2, 1) -
                                  (p.PensioneNettaQNC(1, 2, 2) + p.PensioneNettaQNC(2, 2, 2));
        EXPECT_EQ(Valore(v, "%CONGUAGLIO01ANNUALE%"), FormatoDecimale(conguaglio));
        // Index -1 is used for the figure over all pensions, in line with the totals of this
        // layout.
        EXPECT_EQ(Valore(v, "%DETRAZIONIPENSIONE%"),
                  FormatoEuroSegnato(a->DetrazionePesione(-1, 2)));
        EXPECT_EQ(Valore(v, "%IRPEFNETTA%"), FormatoEuroSegnato(a->ImpostaNetta(-1, 2)));
        EXPECT_EQ(Valore(v, "%CATEGORIA_P2%"), "VO2");
        EXPECT_EQ(Valore(v, "%DECORRENZA_P3%"), "01/04/2013");
        VerificaColonna(v, *a, 1, 1, 1, lingua);
        VerificaColonna(v, *a, 2, 7, 7, lingua);
        // The 50 of IndIntSpe on pension 2 makes this family non-zero, so the family is compared
        // on a real amount.
        EXPECT_NE(Valore(v, SegnapostoFamiglia("IndIntSpe", 2, 7)), "\xE2\x82\xAC 0,00");
        // An April start gives columns 0, 4, 7, 12, 13: the first is empty and label 3 holds month
        // 4.
        VerificaColonnaVuota(v, 3, 1);
        VerificaColonna(v, *a, 3, 3, 4, lingua);
        VerificaColonna(v, *a, 3, 13, 13, lingua);
    }
}

// The second pension has gross 0, so all its columns are empty, like those of the unused third
// slot. The adjustment comes from pension 1 alone.
TEST_F(Certificati, SeveralPensionsWithoutAnAmountGetEmptyColumns) {
    clsInput in = Persona({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                           {.Tipo = 2, .Lordo = 0, .Decorrenza = CreaData(2005, 1, 1)}},
                          "F205");
    auto a = test::Calcolato2013(in);
    const ValoriCertificato v = ValoriZelvo(in, *a, kItaliano);
    for (int etichetta : kEtichetteMesi) {
        VerificaColonnaVuota(v, 2, etichetta);
        VerificaColonnaVuota(v, 3, etichetta);
    }
    const clsPensione2012& p = *a->clsAnnoPrecedente();
    EXPECT_EQ(Valore(v, "%CONGUAGLIO01ANNUALE%"),
              FormatoDecimale(p.PensioneNettaQNC(1, 2, 1) - p.PensioneNettaQNC(1, 2, 2)));
}

// ---------------------------------------------------------------------------------------
// The CUD

TEST_F(Certificati, CudAvailability) {
    const clsInput una =
        Persona({{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2013, 3, 15)}}, "D969");
    auto a = test::Calcolato2013(una);
    // A pension started in March 2013 was not paid the year before, so there is no 2013 CUD, only
    // a 2014 one.
    EXPECT_FALSE(CudDisponibile(una, *a, 2013));
    EXPECT_TRUE(CudDisponibile(una, *a, 2014));

    const clsInput piu = Persona({{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2013, 2, 1)},
                                  {.Tipo = 2, .Lordo = 0, .Decorrenza = CreaData(2010, 1, 1)}},
                                 "D969");
    auto b = test::Calcolato2013(piu);
    EXPECT_FALSE(CudDisponibile(piu, *b, 2013));  // the only older pension has no amount
    // The same computed object b serves both calls, so raising slot 2's amount in the input alone
    // makes the 2013 CUD available.
    clsInput piu2 = piu;
    piu2.SetPensione(2, 500);
    EXPECT_TRUE(CudDisponibile(piu2, *b, 2013));
}

TEST_F(Certificati, Cud2013OfOnePension) {
    const clsInput in = Persona({{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2005, 3, 1),
                                  .Iscritto = true}},
                                "D969");
    auto a = test::Calcolato2013(in);
    const clsPensione2012& p = *a->clsAnnoPrecedente();
    const ValoriCertificato v = ValoriCud(in, *a, p);
    // 22 values, the size of the CUD model list: 7 + 13 + 2.
    EXPECT_EQ(v.size(), 22u);
    EXPECT_EQ(Valore(v, "%TITOLONOTE%"), "");
    EXPECT_EQ(Valore(v, "%NOTE%"), "");
    EXPECT_EQ(Valore(v, "%TITOLONOTE%"), "");
    EXPECT_EQ(Valore(v, "%COMUNE%"), "GENOVA");
    EXPECT_EQ(Valore(v, "%GIORNIPENSIONE%"), std::to_string(p.NumeroGiorni(1)));
    // A pension running since 2005 was paid every day of 2012, a leap year, so 366 days.
    EXPECT_EQ(Valore(v, "%GIORNIPENSIONE%"), "366");
    EXPECT_EQ(Valore(v, "%PENSIONEANNUAPRECEDENTE%"),
              FormatoEuroSemplice(p.PensioneNettaQNC(1, 2, 2)));
    EXPECT_EQ(Valore(v, "%IMPOSTANETTAANNUAPRECEDENTE%"), FormatoEuroSemplice(p.ImpostaNetta(1, 2)));
    EXPECT_EQ(Valore(v, "%ADDIZIONALEREGIONALE%"),
              FormatoEuroSemplice(a->AddizionaleRegionale(1, 2)));
    // As in the month columns, the communal surtax is index 2 less index 1, and the advance is
    // index 3.
    EXPECT_EQ(Valore(v, "%ADDIZIONALECOMUNALE%"),
              FormatoEuroSemplice(a->AddizionaleComunale(1, 2, 2) - a->AddizionaleComunale(1, 2, 1)));
    EXPECT_EQ(Valore(v, "%ADDIZIONALECOMUNALEACCONTO%"),
              FormatoEuroSemplice(a->AddizionaleComunale(1, 2, 3)));
    EXPECT_EQ(Valore(v, "%DETRAZIONETOTALEPRECEDENTE%"),
              FormatoEuroSemplice(p.DetrazionePesione(1, 2) + p.DetrazioniFamiliari(1, 2)));
    // The arrears come from the previous year's object as a difference of two Pensione values. The
    // difference must be positive, or the CUD would show zeros. The withholdings are 23 % of it,
    // as in ArretratiDa.
    const double d = p.Pensione(1, 5, 1, 1) - p.Pensione(1, 5, 1, 2);
    ASSERT_GT(d, 0);
    EXPECT_EQ(Valore(v, "%TOTALEARRETRATIPRECEDENTE%"), FormatoEuroSemplice(d));
    EXPECT_EQ(Valore(v, "%TOTALERITENUTEPRECEDENTE%"), FormatoEuroSemplice(d * 23 / 100));
    std::vector<std::string> nomi;
    for (const auto& [k, t] : v) nomi.push_back(k);
    // Compared without sorting: the CUD values are filled in exactly the template's order.
    EXPECT_EQ(nomi, SegnapostiModello("CUD"));
}

// The 2014 CUD is computed on demand over the window's 2013 object: its previous year is
// that object, whose definitive indexation is never set, so no arrears are shown.
TEST_F(Certificati, Cud2014OfThreePensionsComputedOnDemand) {
    const clsInput in = Persona({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                                 {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1),
                                  .IndIntSpe = 50},
                                 {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2013, 4, 1)}},
                                "F205");
    auto a2013 = test::Calcolato2013(in);
    auto a2014 = std::make_shared<clsPensione2014>();
    // Fills the 2014 object from the 2013 one. Its previous year is the very same shared object,
    // compared here by pointer.
    PreparaCud2014(*a2014, a2013, in);
    EXPECT_EQ(a2014->clsAnnoPrecedente(), a2013);
    // The 2014 January gross of each pension starts from the 2013 value.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(a2014->vPensione(n, 1, 1), a2013->Pensione(n, 1, 1));
    ASSERT_TRUE(CudDisponibile(in, *a2013, 2014));

    const ValoriCertificato v = ValoriCud(in, *a2014, *a2013);
    // 48 values: 7 + 39 + 2, the per-pension block repeated for three pensions.
    EXPECT_EQ(v.size(), 48u);
    std::vector<std::string> nomi;
    for (const auto& [k, t] : v) nomi.push_back(k);
    EXPECT_EQ(nomi, SegnapostiModello("CUDaTedesco"));
    EXPECT_EQ(Valore(v, "%GIORNIPENSIONE3%"), std::to_string(a2013->NumeroGiorni(3)));
    // Pension 1 ran the whole of 2013, a common year, so 365 days.
    EXPECT_EQ(Valore(v, "%GIORNIPENSIONE1%"), "365");
    for (int n = 1; n <= 3; ++n) {
        const std::string s = std::to_string(n);
        EXPECT_EQ(Valore(v, "%PENSIONEANNUAPRECEDENTE" + s + "%"),
                  FormatoEuroSemplice(a2013->PensioneNettaQNC(n, 2, 2)));
        EXPECT_EQ(Valore(v, "%ADDIZIONALEREGIONALE" + s + "%"),
                  FormatoEuroSemplice(a2014->AddizionaleRegionale(n, 2)));
        EXPECT_EQ(Valore(v, "%TOTALEARRETRATIPRECEDENTE" + s + "%"), "\xE2\x82\xAC 0,00");
        EXPECT_EQ(Valore(v, "%TOTALERITENUTEPRECEDENTE" + s + "%"), "\xE2\x82\xAC 0,00");
    }
    // A second print computes again over the same 2013 object and gives the same values.
    PreparaCud2014(*a2014, a2013, in);
    // The whole list, order included, must be equal after a second PreparaCud2014.
    EXPECT_EQ(ValoriCud(in, *a2014, *a2013), v);
}

// The regional surtax of the total is due only when some pension of the previous year ran
// the whole year. An unused third slot keeps the form's default start date (2011) and must not
// pass for such a pension. Lazio taxes the whole base at 1,73 %. Worked by hand, the last
// case: the 2013 taxable amounts are 13 x 1000 = 13000,00 and 7 x 500 + 500 x 7 / 12 =
// 3791,67 (16791,67 in all), ex-ONPI 0,13 + 0,08; base 16791,46, surtax 290,49 after
// truncation; shares 290,49 x 312/403 = 224,89548 and 290,49 x 91/403 = 65,59451; elevenths
// truncated to five decimals 20,44504 and 5,96313, gathered into the larger INPS pension:
// 11 x 26,40817 = 290,48987.
TEST_F(Certificati, AnUnusedSlotDoesNotMakeTheRegionalSurtaxDue) {
    // The regional surtax expected over all pensions, and the text printed in pension 1's CUD
    // slot.
    struct Caso {
        const char* nome;
        Data inizio1, inizio2;
        int anno;
        double regionale;
        const char* cud1;
    };
    // In the first two cases every pension starts within the previous year, so none ran the whole
    // year and the surtax is zero.
    const Caso casi[] = {
        {"both started in 2013, 2014 CUD", CreaData(2013, 4, 1), CreaData(2013, 6, 1), 2014, 0,
         "\xE2\x82\xAC 0,00"},
        {"both started in 2012, 2013 CUD", CreaData(2012, 4, 1), CreaData(2012, 6, 1), 2013, 0,
         "\xE2\x82\xAC 0,00"},
        {"one ran the whole of 2013", CreaData(2012, 1, 1), CreaData(2013, 6, 1), 2014,
         11 * (20.44504 + 5.96313), "\xE2\x82\xAC 290,49"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const clsInput in = test::InputDi({{.Tipo = 1, .Lordo = 1000, .Decorrenza = c.inizio1},
                                           {.Tipo = 1, .Lordo = 500, .Decorrenza = c.inizio2}},
                                          "H501");
        // Pins the default start of the unused slot. Without this date the case would no longer
        // test an unused slot that looks like a whole-year pension.
        ASSERT_EQ(in.DataDecorrenza(3), CreaData(2011, 1, 1));
        auto a2013 = test::Calcolato2013(in);
        auto a2014 = std::make_shared<clsPensione2014>();
        PreparaCud2014(*a2014, a2013, in);
        // For the 2014 CUD the previous year is the 2013 object itself. For the 2013 CUD it is
        // that object's own previous year.
        const clsPensioneBase& anno =
            c.anno == 2014 ? static_cast<const clsPensioneBase&>(*a2014) : *a2013;
        const clsPensioneBase& precedente = c.anno == 2014
                                                ? static_cast<const clsPensioneBase&>(*a2013)
                                                : *a2013->clsAnnoPrecedente();
        // A positive net tax in the previous year shows that a zero surtax comes from the
        // whole-year rule, not from a lack of tax.
        EXPECT_GT(precedente.ImpostaNetta(-1, 2), 0);
        EXPECT_NEAR(anno.AddizionaleRegionale(-1, 2), c.regionale, 1e-9);
        // The whole surtax sits on pension 1, and pensions 2 and 3 carry none.
        EXPECT_NEAR(anno.AddizionaleRegionale(1, 2), c.regionale, 1e-9);
        EXPECT_EQ(anno.AddizionaleRegionale(2, 2), 0);
        EXPECT_EQ(anno.AddizionaleRegionale(3, 2), 0);
        const ValoriCertificato v = ValoriCud(in, anno, precedente);
        EXPECT_EQ(Valore(v, "%ADDIZIONALEREGIONALE1%"), c.cud1);
        // The third slot prints zero euros in every case.
        EXPECT_EQ(Valore(v, "%ADDIZIONALEREGIONALE3%"), "\xE2\x82\xAC 0,00");
    }
}

// The one-pension CUD of a person with three pension slots carries pension 1 only; a person
// with two pensions fills the third slot with zero days and zero amounts.
TEST_F(Certificati, CudOfTwoPensionsFillsTheThirdSlotWithZeros) {
    // One pension started in February 2013 and one running since 2010. Only the second was paid in
    // 2012.
    const clsInput in = Persona({{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2013, 2, 1)},
                                 {.Tipo = 2, .Lordo = 800, .Decorrenza = CreaData(2010, 1, 1)}},
                                "D969");
    auto a = test::Calcolato2013(in);
    // The 2013 CUD pairs the object with its own previous year.
    const ValoriCertificato v = ValoriCud(in, *a, *a->clsAnnoPrecedente());
    // The unused third slot prints zero days and zero euros, while pension 2, paid in 2012, has an
    // amount.
    EXPECT_EQ(Valore(v, "%GIORNIPENSIONE3%"), "0");
    EXPECT_EQ(Valore(v, "%PENSIONEANNUAPRECEDENTE3%"), "\xE2\x82\xAC 0,00");
    EXPECT_NE(Valore(v, "%PENSIONEANNUAPRECEDENTE2%"), "\xE2\x82\xAC 0,00");
}

}  // namespace
}  // namespace ambrix
