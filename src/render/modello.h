#pragma once
// A template print: the worksheet stored in T_MODELLI under a model key (and a year for the
// certificates), its placeholders filled, rendered to the first free numbered PDF file of
// the program folder and opened. Every print of the program goes through PrintTemplate;
// a caller states only its model key, year, file prefix and placeholder values.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ambrix {

// How far a print has gone, for a window that names in its own message the step a failure
// stopped at.
enum class PrintStep {
    Reading,    // the numbered file is chosen and the template row is being read
    Read,       // read; the workbook is being cut out of it
    Filling,    // cut; the values are being filled in
    Rendering,  // filled; the worksheet is being drawn and written
};

struct TemplatePrint {
    std::string ModelKey;     // "Statistiche", "CUDa", ...
    std::optional<int> Year;  // only the certificates are stored by year
    std::string FilePrefix;   // "Statistiche_", "CUD_2013_", ...
    // Placeholder ("%NOME%") and its formatted value, in the order they are filled.
    std::vector<std::pair<std::string, std::string>> Placeholders;
    // The certificates' own change to the template text before it is filled (the rows of a
    // pension the person does not have); none for the other prints.
    std::function<void(std::string&)> PrepareText = nullptr;
    // The certificates' own step once the template is found and before it is filled (the
    // year check, the operator's confirmation of the personal data, the calculation the
    // values need): false ends the print there, without a message and without a file. Its
    // result may add the values worked out by it, filled after Placeholders.
    std::function<std::optional<std::vector<std::pair<std::string, std::string>>>()> BeforeFill =
        nullptr;
    // A window's own report of a failure (the database, the rendering, the writing), told
    // instead of the common message, with the step the print had reached.
    std::function<void(const std::exception&, PrintStep)> OnFailure = nullptr;
};

struct PrintOutcome {
    enum Status {
        Printed,     // written and opened
        FilesInUse,  // all nine numbered files held open by other programs
        NoTemplate,  // no template row, or more than one, for the key (and year)
        Damaged,     // the stored text is not a workbook
        Failed,      // the worksheet could not be rendered
        Stopped,     // the caller's step before the filling ended the print
    };
    Status status = Failed;
    std::filesystem::path file;  // the file written when printed
    explicit operator bool() const { return status == Printed; }
};

// Runs the whole print. Every outcome but Printed has been told to the user in the
// program's message box, and no numbered file is left behind by a failed print.
PrintOutcome PrintTemplate(const TemplatePrint& print);

// The pieces of the print.

// The stored text of the one template row for the key (and year), decoded from UTF-8; the
// number of rows found goes to *rows.
std::optional<std::string> LoadTemplateText(const std::string& modelKey, std::optional<int> year,
                                            long* rows = nullptr);
// The workbook inside the stored text: from the XML declaration to the end of the last
// "</Workbook>"; nullopt when either is missing.
std::optional<std::string> CutTemplate(std::string_view text);
// Puts the value, made safe for the markup, in place of the first occurrence of the
// placeholder; false when the text lacks it.
bool ReplacePlaceholder(std::string& text, std::string_view placeholder, std::string_view value);

// A template being filled value by value. A placeholder is looked for in the template's own
// text only, never in a value put in before it: a value is printed as it is, even one that
// reads like a placeholder (a category typed as "%NOME%", a name with "%ANNO%" in it).
class TemplateFill {
public:
    explicit TemplateFill(std::string text);
    // The value, made safe for the markup, in place of the first occurrence of the
    // placeholder in the template's own text; false when there is none left.
    bool Replace(std::string_view placeholder, std::string_view value);
    std::string Text() const;

private:
    struct Piece {
        std::string text;
        bool value = false;  // a value put in, never searched
    };
    std::vector<Piece> pieces_;
};

}  // namespace ambrix
