/*
 * Checks the band that heads each printed page. Each test starts a ProgrammaDiProva, writes the
 * office row of Tabella_Comprensorio and logo pictures in T_IMMAGINI, then draws a one-cell
 * worksheet through a recording writer. The drawing reads those rows, so they must be written
 * before Disegnato or CreatePDF runs. The recorded images, text boxes and calls are then compared
 * with the logo and wording expected for each office kind and language, empty fields, a missing
 * office row, a missing logo and a writer fault.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/servizi.h"
#include "render/stampa.h"
#include "render/stampa_prova.h"
#include "support/cartella.h"

using namespace ambrix;
using ambrix::test::RecordedBox;
using namespace ambrix::test::stampa;

namespace {

// The band's text boxes take this table's width, so the tests compare them with TableWidth().
const std::string kFoglio = Cartella(
    "<Table ss:ExpandedColumnCount=\"2\" ss:ExpandedRowCount=\"1\">"
    "<Column ss:AutoFitWidth=\"0\" "
    "ss:Width=\"200\"/><Row><Cell><Data>x</Data></Cell></Row></Table>");

// Arial's "M" at 7.5 points in centimetres, as the recording writer measures it.
const double kRiga = 0.833 * 7.5 / 72 * 2.54;

// Rewrites office row 1. The lega is always "Centro" and the address always "Via Roma 12 Bolzano",
// which become the band's third and fourth lines.
void Sede(const db::Value& tipo, int lingua, const db::Value& comprensorio = "Val Verde",
          const db::Value& telefono = "0471 123456") {
    DataBase().Connessione.Execute(
        "UPDATE Tabella_Comprensorio SET Tipo = ?, Comprensorio = ?, Lega = ?, TipoVia = ?, "
        "NomeVia = ?, NumeroCivico = ?, Citta = ?, Telefono = ?, Lingua = ? WHERE ID = 1",
        {tipo, comprensorio, "Centro", "Via", "Roma", "12", "Bolzano", telefono, lingua});
}

// Stores a stand-in picture in place of the shipped logo of that key.
void Logo(const std::string& chiave) {
    // Deleting first keeps a single row under the key, whatever was stored there before.
    DataBase().Connessione.Execute("DELETE FROM T_IMMAGINI WHERE FileName = ?", {chiave});
    // The data starts with the bitmap signature "BM" followed by 60 zero bytes. The drawing is
    // expected to write it out beside the program as <key>.bmp.
    std::string bmp = "BM" + std::string(60, '\0');
    DataBase().Connessione.Execute("INSERT INTO T_IMMAGINI (FileName, ImgData) VALUES (?, ?)",
                                   {chiave, db::Blob(bmp.begin(), bmp.end())});
}

// Keeps the boxes recorded inside the Header object in drawing order, so index i is the band's
// i-th line.
std::vector<RecordedBox> Banda(const ambrix::test::WriterLog& log) {
    std::vector<RecordedBox> v;
    for (const auto& b : log.boxes)
        if (b.where == "Header") v.push_back(b);
    return v;
}

}  // namespace

TEST(HeaderBand, LogoAndWordingByOfficeAndLanguage) {
    struct Caso {
        const char* nome;
        db::Value tipo;
        int lingua;
        const char* logo;
        float w, h;
        const char* riga1;
        const char* riga3;
    };
    // Each case gives the logo key the band must pick, with its width and height in cm. A null
    // kind leaves the first line empty. A kind differing only in case falls back to LogoVEK and
    // "Lega di".
    const Caso casi[] = {
        {"Patronato", "Patronato Dulp", 1040, "LogoDULP", 1.41f, 1.585f, "Patronato Dulp",
         "Sede di Centro"},
        {"UnionGerman", "Vekora", 1031, "LogoPMX", 1.425f, 1.99f, "Vekora", "Lega di Centro"},
        {"EmptyItalian", db::Value(), 1040, "LogoVEK", 1.425f, 1.99f, "", "Lega di Centro"},
        // The office's kind is compared exactly.
        {"PatronatoLowerCase", "patronato dulp", 1040, "LogoVEK", 1.425f, 1.99f, "patronato dulp",
         "Lega di Centro"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ambrix::test::ProgrammaDiProva programma;
        Sede(c.tipo, c.lingua);
        // All three logos are stored, so only the office's kind and language decide which one is
        // drawn.
        for (const char* l : {"LogoDULP", "LogoPMX", "LogoVEK"}) Logo(l);
        Disegnato d(kFoglio);

        EXPECT_TRUE(std::filesystem::exists(programma.Path() / (std::string(c.logo) + ".bmp")));
        ASSERT_EQ(d.log->images.size(), 1u);
        const auto& img = d.log->images[0];
        EXPECT_EQ(img.name, c.logo);
        EXPECT_FLOAT_EQ(img.DestX, 1.0f);
        // DestY equals the paper's height less the 1 cm border and a further 0.8 cm.
        EXPECT_NEAR(img.DestY, d.log->paperHeight - 1.0 - 0.8, 1e-5);
        EXPECT_FLOAT_EQ(img.ImgWidth, c.w);
        EXPECT_FLOAT_EQ(img.ImgHeight, c.h);

        auto banda = Banda(*d.log);
        ASSERT_EQ(banda.size(), 5u);
        const std::vector<std::string> testi = {c.riga1, "Comprensorio di Val Verde", c.riga3,
                                                "Via Roma 12 Bolzano", "Telefono: 0471 123456"};
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const RecordedBox& b = banda[i];
            EXPECT_EQ(b.strTemp, testi[i]);
            EXPECT_EQ(b.FontName, i == 0 ? "Arial_B" : "Arial_N");
            EXPECT_FLOAT_EQ(b.FontSize, 7.5f);
            EXPECT_NEAR(b.X, 1.0 + c.w - 0.5, 1e-6);
            // Lines step down two line heights each. With kRiga ≈ 0.2204 cm, the third line (i =
            // 2) sits at −0.8 − 0.8816 = −1.6816 cm.
            EXPECT_NEAR(b.Y, -0.8 - 2 * kRiga * static_cast<double>(i), 1e-5);
            EXPECT_NEAR(b.H, kRiga, 1e-6);
            EXPECT_NEAR(b.W, d.stampa.TableWidth(), 1e-9);
            EXPECT_EQ(b.BackColor, -1);
            EXPECT_EQ(b.FontColor, 0);
            EXPECT_EQ(b.AlignO, 0);
            EXPECT_EQ(b.AlignV, 2);
            EXPECT_EQ(b.BUp + b.BDw + b.BSx + b.BDx, 0);
        }
        // The band is one object, made before the first page and drawn by the writer on each.
        const auto& calls = d.log->calls;
        auto at = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s); };
        EXPECT_LT(at("StartObject Header 7"), at("EndObject"));
        EXPECT_LT(at("EndObject"), at("BeginPage"));
    }
}

TEST(HeaderBand, EmptyFieldsLeaveTheirWordsAlone) {
    ambrix::test::ProgrammaDiProva programma;
    // Only the kind is set here. The other fields are expected to print as nothing.
    DataBase().Connessione.Execute("UPDATE Tabella_Comprensorio SET Tipo = 'Vekora' WHERE ID = 1");
    Logo("LogoVEK");
    Disegnato d(kFoglio);
    std::vector<std::string> testi;
    for (const auto& b : Banda(*d.log)) testi.push_back(b.strTemp);
    // Each label keeps nothing after it, and the address line keeps the three spaces that join its
    // four empty parts.
    EXPECT_EQ(testi, (std::vector<std::string>{"Vekora", "Comprensorio di ", "Lega di ", "   ",
                                               "Telefono: "}));
}

TEST(HeaderBand, WithoutOfficeRowThePagesHaveNoBandButKeepItsSpace) {
    ambrix::test::ProgrammaDiProva programma;
    DataBase().Connessione.Execute("DELETE FROM Tabella_Comprensorio");
    Disegnato d(kFoglio);
    EXPECT_TRUE(Banda(*d.log).empty());
    EXPECT_TRUE(d.log->images.empty());
    // No band object is started at all.
    for (const auto& c : d.log->calls) EXPECT_EQ(c.rfind("StartObject", 0), std::string::npos);
    ASSERT_FALSE(d.log->boxes.empty());
    // The first cell still ends 3 cm plus one 17 pt row (0.5997 cm) down, at −3.5997, so the
    // band's space stays reserved.
    EXPECT_NEAR(d.log->boxes[0].Y, -(3.0 + PointsToCm(17)), kCm);
}

TEST(HeaderBand, LogoThatCannotBeReadIsLeftOutAndTheLinesStay) {
    ambrix::test::ProgrammaDiProva programma;
    Sede("Vekora", 1040);
    // No picture stored under the key, and no older file beside the program.
    DataBase().Connessione.Execute("DELETE FROM T_IMMAGINI");
    Disegnato d(kFoglio);
    EXPECT_TRUE(d.log->images.empty());
    EXPECT_EQ(Banda(*d.log).size(), 5u);
    // The missing logo does not stop the print, which still makes its single page.
    EXPECT_EQ(d.log->pages, 1);
}

TEST(HeaderBand, AFaultInTheBandClosesTheObjectAndThePrintGoesOn) {
    ambrix::test::ProgrammaDiProva programma;
    Sede("Vekora", 1040);
    auto log = std::make_shared<ambrix::test::WriterLog>();
    // The recording writer fails at its image call, which comes inside the band.
    log->failAt = "DrawImg";
    Logo("LogoVEK");
    // Built by hand rather than through Disegnato, so the writer shares the log that carries
    // failAt.
    ambrix::test::RecordingWriter writer(log);
    ambrix::test::CartellaTemporanea dir;
    XMLDOC doc;
    doc.loadXML(kFoglio);
    mStampa s(&writer);
    s.CreatePDF(doc, dir / "x.pdf");
    EXPECT_TRUE(Banda(*log).empty());
    // After the fault the object is still ended exactly once, and closing the file remains the
    // last call.
    EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "EndObject"), 1);
    EXPECT_EQ(log->calls.back(), "ClosePDFFile");
}
