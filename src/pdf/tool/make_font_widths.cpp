// ambrix-fontwidths: writes the PDF writer's width tables (src/pdf/font_widths.cpp) from
// the Liberation fonts and the Symbol font metrics. Run by hand when the tables are to be
// made again; the build itself needs no fonts.
//
//   ambrix-fontwidths [LIBERATION_DIR [SYMBOL_METRICS [OUTPUT]]]
//
// Defaults: Debian's fonts-liberation (1.07, not fonts-liberation2), groff's description
// of the Symbol font, and the standard output.

#include <exception>
#include <fstream>
#include <iostream>

#include "pdf/tool/font_width_reader.h"

int main(int argc, char** argv) {
    std::filesystem::path liberation = "/usr/share/fonts/truetype/liberation";
    std::filesystem::path symbol = "/usr/share/groff/current/font/devps/S";
    if (argc > 1) liberation = argv[1];
    if (argc > 2) symbol = argv[2];
    try {
        std::string text = ambrix::pdf::tool::GenerateWidthTables(liberation, symbol);
        if (argc > 3) {
            std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
            out << text;
            if (!out.flush()) {
                std::cerr << "ambrix-fontwidths: cannot write " << argv[3] << "\n";
                return 1;
            }
        } else {
            std::cout << text;
        }
    } catch (const std::exception& e) {
        std::cerr << "ambrix-fontwidths: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
