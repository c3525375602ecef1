/*
 * Runs a template print: it reads the one stored worksheet for a model key and optional year, cuts
 * the workbook out of it, fills the placeholders, renders through StartUpPDF into the first free
 * numbered file, and then warns about characters that could not be printed. PrintTemplate drives
 * these steps in order and keeps the PrintStep it has reached, so a failure handler can name it.
 * Each early stop sets a status and, except Stopped, tells the user. TemplateFill keeps the text
 * as pieces and marks the inserted values, so later placeholders are looked for in template text
 * only.
 */
#include "render/modello.h"

#include "core/caratteri_stampa.h"
#include "core/file.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "render/stampa.h"
#include "render/xml.h"

namespace ambrix {

namespace {

constexpr const char* kTitolo = "Ambrix";

// The model key quoted, then the year if there is one: "\"CUDa\" 2013".
std::string NomeModello(const TemplatePrint& p) {
    return "\"" + p.ModelKey + "\"" + (p.Year ? " " + std::to_string(*p.Year) : std::string());
}

// "%COGNOME%" -> "COGNOME": the field as the operator's notice names it.
std::string NomeCampo(std::string_view segnaposto) {
    while (!segnaposto.empty() && segnaposto.front() == '%') segnaposto.remove_prefix(1);
    while (!segnaposto.empty() && segnaposto.back() == '%') segnaposto.remove_suffix(1);
    // Every leading and trailing '%' is stripped: "%%ANNO%" gives "ANNO".
    return std::string(segnaposto);
}

// The office settings the header band of every page prints, by their columns: a value
// stored before the settings window refused such characters is named too.
void AggiungiIntestazione(std::vector<std::pair<std::string, std::string>>& stampati) {
    // Only database errors are swallowed; any other error ends the print.
    try {
        const db::Rows rs = DataBase().Connessione.Query(
            "SELECT Tipo, Comprensorio, Lega, TipoVia, NomeVia, NumeroCivico, Citta, Telefono "
            "FROM Tabella_Comprensorio ORDER BY ID LIMIT 1");
        if (rs.rows.empty()) return;
        // Each column name is paired with the text of the first office row.
        for (std::size_t i = 0; i < rs.columns.size(); ++i)
            stampati.emplace_back(rs.columns[i], rs.rows[0][i].ToText());
    } catch (const db::DbError&) {
        // The band is an ornament: the print has gone on without it.
    }
}

}  // namespace

std::optional<std::string> LoadTemplateText(const std::string& modelKey, std::optional<int> year,
                                            long* rows) {
    db::Rows rs =
        year ? DataBase().Connessione.Query(
                   "SELECT Testo FROM T_MODELLI WHERE Modello = ? AND Anno = ?", {modelKey, *year})
             : DataBase().Connessione.Query("SELECT Testo FROM T_MODELLI WHERE Modello = ?",
                                            {modelKey});
    // The count is reported before the check so the caller can tell "not found" (0) from
    // "duplicated" (2 or more).
    if (rows) *rows = static_cast<long>(rs.rows.size());
    if (rs.rows.size() != 1) return std::nullopt;
    return BytesToStringUTF8(rs.rows[0][0].ToBlob());
}

std::optional<std::string> CutTemplate(std::string_view text) {
    constexpr std::string_view declaration = "<?xml version=\"1.0\"?>";
    constexpr std::string_view end = "</Workbook>";
    // The first declaration and the last closing tag are used, so anything before the declaration
    // or after the closing tag is dropped.
    std::size_t from = text.find(declaration);
    std::size_t last = text.rfind(end);
    if (from == std::string_view::npos || last == std::string_view::npos || last < from)
        return std::nullopt;
    return std::string(text.substr(from, last + end.size() - from));
}

bool ReplacePlaceholder(std::string& text, std::string_view placeholder, std::string_view value) {
    // An empty placeholder would match at position 0 of any text.
    if (placeholder.empty()) return false;
    std::size_t p = text.find(placeholder);
    if (p == std::string::npos) return false;
    // A value is text of the worksheet, never markup: a name typed with "<" or "&" prints
    // as typed.
    text.replace(p, placeholder.size(), XMLEscape(value));
    return true;
}

TemplateFill::TemplateFill(std::string text) {
    pieces_.push_back({std::move(text), false});
}

// The first template piece holding the placeholder is split into before, value and after.
// Replacing "%X%" in "A %X% B" with "%Y%" gives "A ", "%Y%" (marked), " B", so a later
// Replace("%Y%") finds nothing.
bool TemplateFill::Replace(std::string_view placeholder, std::string_view value) {
    if (placeholder.empty()) return false;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (pieces_[i].value) continue;
        const std::size_t p = pieces_[i].text.find(placeholder);
        if (p == std::string::npos) continue;
        std::string after = pieces_[i].text.substr(p + placeholder.size());
        pieces_[i].text.resize(p);
        pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                       {Piece{XMLEscape(value), true}, Piece{std::move(after), false}});
        return true;
    }
    return false;
}

std::string TemplateFill::Text() const {
    std::string text;
    for (const Piece& piece : pieces_) text += piece.text;
    return text;
}

PrintOutcome PrintTemplate(const TemplatePrint& print) {
    PrintOutcome outcome;
    // Updated as each stage completes, so a failure reports the last stage reached.
    PrintStep step = PrintStep::Reading;
    try {
        // No free numbered file means every candidate is in use; the user is told and nothing is
        // read.
        std::optional<std::filesystem::path> file = FileNumerato(print.FilePrefix, ".pdf");
        if (!file) {
            Interaction().Message(MessaggioFileNumeratiEsauriti(print.FilePrefix, ".pdf"),
                                  kIconaInfo, kTitolo);
            outcome.status = PrintOutcome::FilesInUse;
            return outcome;
        }
        long rows = 0;
        std::optional<std::string> stored = LoadTemplateText(print.ModelKey, print.Year, &rows);
        step = PrintStep::Read;
        if (!stored) {
            Interaction().Message(
                rows == 0 ? "Modello di stampa " + NomeModello(print) + " non trovato nel database."
                          : "Modello di stampa " + NomeModello(print) + " presente " +
                                std::to_string(rows) + " volte nel database.",
                kIconaAttenzione, kTitolo);
            outcome.status = PrintOutcome::NoTemplate;
            return outcome;
        }
        std::optional<std::string> text = CutTemplate(*stored);
        if (!text) {
            Interaction().Message("Il modello di stampa " + NomeModello(print) +
                                      " è danneggiato: non contiene un foglio di lavoro.",
                                  kIconaErrore, kTitolo);
            outcome.status = PrintOutcome::Damaged;
            return outcome;
        }
        step = PrintStep::Filling;
        // PrepareText runs before the pieces are made, so its changes count as template text and
        // are searched.
        if (print.PrepareText) print.PrepareText(*text);
        TemplateFill fill(std::move(*text));
        // The values that went onto the page, each with its field.
        std::vector<std::pair<std::string, std::string>> stampati;
        // Only values actually placed are recorded for the unprintable-character check; a
        // placeholder the template lacks adds nothing.
        auto riempi = [&](const std::string& placeholder, const std::string& value) {
            if (fill.Replace(placeholder, value))
                stampati.emplace_back(NomeCampo(placeholder), value);
        };
        for (const auto& [placeholder, value] : print.Placeholders) riempi(placeholder, value);
        if (print.BeforeFill) {
            auto late = print.BeforeFill();
            // A false result from BeforeFill ends the print silently; the callback has done its
            // own telling.
            if (!late) {
                outcome.status = PrintOutcome::Stopped;
                return outcome;
            }
            for (const auto& [placeholder, value] : *late) riempi(placeholder, value);
        }
        step = PrintStep::Rendering;
        outcome.file = StartUpPDF(fill.Text(), "", file->filename().string());
        outcome.status = PrintOutcome::Printed;
        // A value stored before the entry windows refused what no print can show is printed
        // with "?" in its place: the operator is told which, never left to find it on paper.
        AggiungiIntestazione(stampati);
        const std::string avviso = AvvisoCaratteriNonStampati(stampati);
        if (!avviso.empty())
            Interaction().Message(avviso, kIconaAttenzione, TitoloCarattereNonStampabile());
    } catch (const std::exception& e) {
        // A caller's OnFailure replaces the common message entirely.
        if (print.OnFailure) {
            print.OnFailure(e, step);
        } else {
            // The template or a logo the archive could not give, in the office's words.
            Interaction().Message(TestoInLingua(kTestoPdfNonCreato, {MotivoErrore(e)}),
                                  kIconaErrore, kTitolo);
        }
        outcome.status = PrintOutcome::Failed;
        // The path is cleared so a failed outcome names no file.
        outcome.file.clear();
    }
    return outcome;
}

}  // namespace ambrix
