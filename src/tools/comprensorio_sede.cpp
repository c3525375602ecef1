/*
 * Reads and writes the single office-settings row of Tabella_Comprensorio (ID 1) through the
 * connection of DataBase(), and supplies the fixed key and text pairs the settings lists offer.
 * CaricaComprensorio and SalvaComprensorio handle the same nine columns, the eight texts followed
 * by Lingua. LinguaDaChiave turns a key chosen from LingueComprensorio into the language number to
 * store, falling back to ImpostaLingua(false).
 */
#include "tools/comprensorio_sede.h"

#include "core/lingua.h"
#include "core/servizi.h"

namespace ambrix {

const std::vector<std::pair<std::string, std::string>>& TipiComprensorio() {
    static const std::vector<std::pair<std::string, std::string>> v = {
        {"Patronato Dulp", "Patronato Dulp"}, {"Vekora", "Vekora"}};
    return v;
}

const std::vector<std::pair<std::string, std::string>>& LingueComprensorio() {
    static const std::vector<std::pair<std::string, std::string>> v = {{"1040", "ITALIANO"},
                                                                       {"1031", "TEDESCO"}};
    return v;
}

DatiComprensorio CaricaComprensorio() {
    db::Rows r = DataBase().Connessione.Query(
        "SELECT Lega, NomeVia, NumeroCivico, TipoVia, Comprensorio, Tipo, Citta, Telefono, Lingua "
        "FROM Tabella_Comprensorio WHERE ID = 1");
    DatiComprensorio d;
    if (r.rows.empty()) return d;
    const auto& f = r.rows[0];
    std::string* testi[] = {&d.Lega,         &d.NomeVia, &d.NumeroCivico, &d.TipoVia,
                            &d.Comprensorio, &d.Tipo,    &d.Citta,        &d.Telefono};
    // The first eight selected columns match testi one for one; index 8 is Lingua, read as a
    // number with 0 given as the fallback.
    for (size_t i = 0; i < 8; ++i) *testi[i] = f[i].ToText();
    d.Lingua = static_cast<std::int32_t>(f[8].ToInt(0));
    return d;
}

void SalvaComprensorio(const DatiComprensorio& d) {
    db::Connection& c = DataBase().Connessione;
    db::Params p = {d.Lega, d.NomeVia, d.NumeroCivico, d.TipoVia, d.Comprensorio,
                    d.Tipo, d.Citta,   d.Telefono,     db::Value(static_cast<int>(d.Lingua))};
    // Without the row the settings would be lost in silence: it is made.
    if (c.Execute("UPDATE Tabella_Comprensorio SET Lega = ?, NomeVia = ?, NumeroCivico = ?, "
                  "TipoVia = ?, Comprensorio = ?, Tipo = ?, Citta = ?, Telefono = ?, Lingua = ? "
                  "WHERE ID = 1",
                  p) == 0)
        c.Execute("INSERT INTO Tabella_Comprensorio (Lega, NomeVia, NumeroCivico, TipoVia, "
                  "Comprensorio, Tipo, Citta, Telefono, Lingua, ID) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
                  p);
}

std::int32_t LinguaDaChiave(const std::string& chiave) {
    // Only the two known languages are taken from the key; any other number falls through like a
    // key that is not a number.
    auto v = db::Value(chiave).Int();
    if (v && (*v == kItaliano || *v == kTedesco)) return static_cast<std::int32_t>(*v);
    return ImpostaLingua(false);
}

}  // namespace ambrix
