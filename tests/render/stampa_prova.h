#pragma once
// Workbooks for the print module's tests, and a print into a recording writer.

#include <memory>
#include <string>
#include <vector>

#include "render/stampa.h"
#include "support/cartella.h"
#include "support/recording_writer.h"

namespace ambrix::test::stampa {

inline constexpr double kCm = 5e-5;  // the worked figures are given to four decimals

inline std::string Cartella(const std::string& tabella, const std::string& dopo = "",
                            const std::string& stili = "") {
    return "<?xml version=\"1.0\"?>\r\n<Workbook>" + stili + "<Worksheet>" + tabella + dopo +
           "</Worksheet></Workbook>";
}

// Pass 1 only: the layout of a workbook.
struct Impaginato {
    explicit Impaginato(const std::string& testo) {
        doc.loadXML(testo);
        stampa.WalkDocument(doc, 1);
    }
    XMLDOC doc;
    mStampa stampa;
};

// The whole print into a recording writer (no database: no header band).
struct Disegnato {
    explicit Disegnato(const std::string& testo) : writer(log) {
        doc.loadXML(testo);
        stampa.CreatePDF(doc, dir / "prova.pdf");
    }
    std::vector<RecordedBox> Celle() const {  // mode 1 boxes: no text, no font
        std::vector<RecordedBox> v;
        for (const auto& b : log->boxes)
            if (b.FontName.empty()) v.push_back(b);
        return v;
    }
    std::vector<RecordedBox> Testi() const {
        std::vector<RecordedBox> v;
        for (const auto& b : log->boxes)
            if (!b.FontName.empty()) v.push_back(b);
        return v;
    }
    CartellaTemporanea dir;
    std::shared_ptr<WriterLog> log = std::make_shared<WriterLog>();
    RecordingWriter writer;
    XMLDOC doc;
    mStampa stampa{&writer};
};

}  // namespace ambrix::test::stampa
