/*
 * Checks how the program picks its words: CaricaStringaRisorsa looks a text up by number and
 * language, TestoInLingua fills numbered texts with values in the language held in gblLingua,
 * LinguaUtente derives the user's language from the locale variables, and ImpostaLingua takes the
 * office's language from Tabella_Comprensorio and reports the caption through the handler set with
 * ImpostaGestoreTitolo. Two pieces of shared state run through all of it: the user's language set
 * by ImpostaLinguaUtente and the global gblLingua. Each test puts back what it changed, as later
 * tests read the same globals.
 */
#include <gtest/gtest.h>

#include "core/lingua.h"
#include "core/servizi.h"
#include "support/cartella.h"

using namespace ambrix;
using namespace ambrix::test;

// A number the table lacks gives an empty string, and a language with no table of its own falls
// back to the user's language, which is set to Italian just above; the last case relies on that
// order.
TEST(StringTable, BothLanguages) {
    ImpostaLinguaUtente(kItaliano);
    struct Caso {
        int numero;
        std::int32_t lingua;
        const char* atteso;
    } casi[] = {
        {101, kItaliano, "Ambrix"},
        {109, kTedesco, "Ja"},
        {109, kItaliano, "Sì"},
        {110, kTedesco, "Nein"},
        {111, kItaliano, "Personalizzazione Sede"},
        {111, kTedesco, "Siehe Anpassen"},
        {112, kTedesco, "Bezirk"},
        {112, kItaliano, "Comprensorio"},
        {104, kTedesco, "DRUCK VON CUD"},
        {105, kItaliano, "CALCOLO DELLA\r\n\"SOMMA AGGIUNTIVA (14^)\""},
        {102, kTedesco,
         "VERFAHREN ZUR AUTOMATISCHEN KONTROLLE:\r\n- DIE HÖHE DER PENSION\r\n- "
         "FAMILIENZULAGE-FAMILIENGELD"},
        {113, kItaliano, "Salvare le modifiche apportate al comprensorio?"},
        {113, kTedesco, "Änderungen am Bezirk speichern?"},
        {114, kItaliano, "Annulla"},
        {114, kTedesco, "Abbrechen"},
        {115, kItaliano, ""},  // no such text
        {100, kTedesco, ""},
        {112, 1033, "Comprensorio"},  // no English table: the user's language
    };
    // The number and language streamed after a failure name the case that broke.
    for (const auto& c : casi)
        EXPECT_EQ(CaricaStringaRisorsa(c.numero, c.lingua), c.atteso)
            << c.numero << "/" << c.lingua;
    // Text 106 is only checked to exist in Italian and to differ from the German one, not for its
    // wording.
    EXPECT_FALSE(CaricaStringaRisorsa(106, kItaliano).empty());
    EXPECT_NE(CaricaStringaRisorsa(106, kItaliano), CaricaStringaRisorsa(106, kTedesco));

    // With German as the user's language, a request in Italian still gets Italian, as that table
    // exists, while the tableless language now falls back to German, so 110 gives Nein.
    ImpostaLinguaUtente(kTedesco);
    EXPECT_EQ(CaricaStringaRisorsa(112, kItaliano), "Comprensorio");
    EXPECT_EQ(CaricaStringaRisorsa(110, 1033), "Nein");
    // Puts the user's language back to 0 so later tests do not inherit German.
    ImpostaLinguaUtente(0);
}

// TestoInLingua follows gblLingua, not the user's language, so the test sets the global directly
// and restores the saved value at the end.
TEST(StringTable, RefusalsFollowTheLanguageInForce) {
    const auto salva = gblLingua;
    gblLingua = kItaliano;
    EXPECT_EQ(TestoInLingua(kTestoComuneNonTrovato, {"BOZEN"}), "Comune \"BOZEN\" non trovato.");
    EXPECT_EQ(TestoInLingua(kTestoNonTrovatoTitolo), "Non trovato");
    // A value is put in as it stands, also when it holds a placeholder itself.
    EXPECT_EQ(TestoInLingua(kTestoNonNellElenco, {"100% %2"}), "\"100% %2\" non è nell'elenco.");
    gblLingua = kTedesco;
    EXPECT_EQ(TestoInLingua(kTestoStatoNonTrovato, {"ATLANTIS"}),
              "Staat „ATLANTIS“ nicht gefunden.");
    EXPECT_EQ(TestoInLingua(kTestoNonTrovatoTitolo), "Nicht gefunden");
    gblLingua = salva;
}

// The program's own words around an archive's reason speak the office's language, as the
// reason does; the Italian wording is the one operators know.
TEST(StringTable, CaptionsAroundAReasonFollowTheLanguageInForce) {
    const struct {
        int numero;
        const char* italiano;
        const char* tedesco;
    } casi[] = {
        {kTestoUtenteNonSalvato, "Impossibile salvare l'utente: <R>",
         "Die Person kann nicht gespeichert werden: <R>"},
        {kTestoUtenteNonEliminato,
         "Impossibile eliminare l'utente: <R>\r\nNessun dato è stato eliminato.",
         "Die Person kann nicht gelöscht werden: <R>\r\nEs wurden keine Daten gelöscht."},
        {kTestoLuoghiNascitaIlleggibili, "Impossibile leggere l'elenco dei luoghi di nascita: <R>",
         "Die Liste der Geburtsorte kann nicht gelesen werden: <R>"},
        {kTestoProvinciaIlleggibile, "Impossibile leggere la provincia: <R>",
         "Die Provinz kann nicht gelesen werden: <R>"},
        {kTestoErroreCalcolo, "Errore nel calcolo: <R>", "Fehler bei der Berechnung: <R>"},
        {kTestoTabelleANFIlleggibili, "Impossibile leggere le tabelle ANF: <R>",
         "Die ANF-Tabellen können nicht gelesen werden: <R>"},
        {kTestoFinestraNonAperta, "Impossibile aprire la finestra:\r\n<R>",
         "Das Fenster kann nicht geöffnet werden:\r\n<R>"},
        {kTestoFinestraElenchiIlleggibili,
         "Impossibile aprire la finestra: i suoi elenchi non si possono leggere dall'archivio.\r\n"
         "<R>\r\n\r\nL'archivio potrebbe essere danneggiato o incompleto.",
         "Das Fenster kann nicht geöffnet werden: seine Listen können nicht aus dem Archiv "
         "gelesen werden.\r\n<R>\r\n\r\nDas Archiv könnte beschädigt oder unvollständig sein."},
        {kTestoSedeIlleggibile, "Impossibile leggere la personalizzazione della sede.\n<R>",
         "Die Anpassung der Geschäftsstelle kann nicht gelesen werden.\n<R>"},
        {kTestoSedeNonSalvata, "Impossibile salvare la personalizzazione della sede.\n<R>",
         "Die Anpassung der Geschäftsstelle kann nicht gespeichert werden.\n<R>"},
        {kTestoPdfNonCreato, "Impossibile creare il file PDF.\n<R>",
         "Die PDF-Datei kann nicht erstellt werden.\n<R>"},
    };
    // A reason that holds a placeholder of its own stays as it is.
    const std::string motivo = "<Zelvo.mdb: 100% %2>";
    // Puts the reason at the first <R>, which every case's text holds; the expected text keeps the
    // reason's own 100% %2 exactly as written, so the function under test must not expand it.
    const auto conMotivo = [&motivo](std::string testo) {
        testo.replace(testo.find("<R>"), 3, motivo);
        return testo;
    };
    const auto salva = gblLingua;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.italiano);
        gblLingua = kItaliano;
        EXPECT_EQ(TestoInLingua(c.numero, {motivo}), conMotivo(c.italiano));
        gblLingua = kTedesco;
        const std::string tedesco = TestoInLingua(c.numero, {motivo});
        EXPECT_EQ(tedesco, conMotivo(c.tedesco));
        // No Italian words before or after a German reason.
        for (const auto& altro : casi) {
            // Every case's Italian text is split around <R>, and each part longer than two
            // characters must be absent from the German result; the size filter skips empty tails
            // and bare line breaks, such as the empty part after <R> in the first case.
            const std::string it = altro.italiano;
            const size_t r = it.find("<R>");
            for (const std::string& parte : {it.substr(0, r), it.substr(r + 3)})
                if (parte.size() > 2) EXPECT_EQ(tedesco.find(parte), std::string::npos) << parte;
        }
    }
    gblLingua = salva;
}

// LC_MESSAGES is unset so only LC_ALL and LANG decide; LC_ALL wins over LANG when both are set,
// any de_ locale gives German whatever its country, as de_IT shows, and every other locale, or
// none, gives Italian.
TEST(LinguaUtente, GermanOnlyForAGermanLocale) {
    VariabileAmbiente messaggi("LC_MESSAGES", std::nullopt);
    struct Caso {
        const char* lcAll;
        const char* lang;
        std::int32_t attesa;
    } casi[] = {
        {nullptr, "de_DE.UTF-8", kTedesco},
        {nullptr, "de_IT.UTF-8", kTedesco},
        {nullptr, "it_IT.UTF-8", kItaliano},
        {nullptr, "en_US.UTF-8", kItaliano},
        {"de_AT.UTF-8", "it_IT.UTF-8", kTedesco},
        {"it_IT.UTF-8", "de_DE.UTF-8", kItaliano},
        {nullptr, nullptr, kItaliano},
    };
    for (const auto& c : casi) {
        VariabileAmbiente all("LC_ALL",
                              c.lcAll ? std::optional<std::string>(c.lcAll) : std::nullopt);
        VariabileAmbiente lang("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
        EXPECT_EQ(LinguaUtente(), c.attesa)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
    }
}

namespace {

// SetUp routes every caption the program sets into titolo, and TearDown removes the handler and
// puts gblLingua back to Italian; titolo starts as a marker text so a test can tell whether the
// handler ran at all.
class ImpostaLinguaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImpostaGestoreTitolo([this](const std::string& t) { titolo = t; });
    }
    void TearDown() override {
        ImpostaGestoreTitolo(nullptr);
        gblLingua = kItaliano;
    }
    // Writes the same Lingua value into every row of Tabella_Comprensorio, whatever type the value
    // has.
    void Lingua(const db::Value& v) {
        DataBase().Connessione.Execute("UPDATE Tabella_Comprensorio SET Lingua = ?", {v});
    }
    ProgrammaDiProva programma;
    std::string titolo = "(nessuno)";
};

}  // namespace

// The office's value decides, not the user's language: 1031 gives German, while null, empty text,
// zero, a negative number or a word each give Italian, and the caption is set in every case.
TEST_F(ImpostaLinguaTest, OfficeSettingsRuleTheLanguage) {
    Lingua(db::Value(1031));
    ImpostaLinguaUtente(kTedesco);
    EXPECT_EQ(ImpostaLingua(false), kTedesco);
    EXPECT_EQ(titolo, "Ambrix");

    for (const db::Value& v :
         {db::Value(), db::Value(""), db::Value(0), db::Value(-5), db::Value("tedesco")}) {
        Lingua(v);
        titolo.clear();
        EXPECT_EQ(ImpostaLingua(false), kItaliano) << v.ToText();
        EXPECT_EQ(titolo, "Ambrix");
    }
    // With no office row at all the language is Italian too.
    DataBase().Connessione.Execute("DELETE FROM Tabella_Comprensorio");
    EXPECT_EQ(ImpostaLingua(false), kItaliano);
    ImpostaLinguaUtente(0);
}

// With the connection closed the office cannot be read: the result is Italian and the handler is
// not called, so titolo keeps the text set just before.
TEST_F(ImpostaLinguaTest, ClosedConnectionGivesItalianAndLeavesTheCaption) {
    Lingua(db::Value(1031));
    DataBaseDisconetti();
    titolo = "(com'era)";
    EXPECT_EQ(ImpostaLingua(false), kItaliano);
    EXPECT_EQ(titolo, "(com'era)");
}

// CambiaLingua returns 1, sets gblLingua and reports the caption through the handler from SetUp.
TEST_F(ImpostaLinguaTest, CambiaLinguaSwitchesLanguageAndCaption) {
    EXPECT_EQ(CambiaLingua(kTedesco), 1);
    EXPECT_EQ(gblLingua, kTedesco);
    EXPECT_EQ(titolo, "Ambrix");
}
