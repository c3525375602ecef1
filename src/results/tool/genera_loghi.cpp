// ambrix-genloghi: draws the three logos of the header band as 24-bit bitmaps into a data
// folder's images/ (default: the source tree's data/): LogoVEK and LogoPMX for the union
// (1.425 x 1.99 cm), LogoDULP for the patronato (1.41 x 1.585 cm), at about 300 dpi. The
// committed bitmaps are its output; run it after changing a mark and commit them.
//
//   ambrix-genloghi [DATA_FOLDER]

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace ambrix {
namespace {

struct Colore {
    std::uint8_t r, g, b;
};

struct Immagine {
    int w, h;
    std::vector<Colore> px;
    Immagine(int w_, int h_, Colore fondo) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), fondo) {}
    void Punto(int x, int y, Colore c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y * w + x)] = c;
    }
    // A rectangle with rounded corners of radius r (y grows downward).
    void Rettangolo(int x0, int y0, int x1, int y1, int r, Colore c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const int cx = x < x0 + r ? x0 + r : (x >= x1 - r ? x1 - r - 1 : x);
                const int cy = y < y0 + r ? y0 + r : (y >= y1 - r ? y1 - r - 1 : y);
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Punto(x, y, c);
            }
    }
    void Cerchio(int cx, int cy, int r, Colore c) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Punto(x, y, c);
    }
};

// A 5 x 7 face of the capitals the marks spell.
const char* Glifo(char c) {
    switch (c) {
        case 'A': return " ### #   ##   #######   ##   ##   #";
        case 'D': return "#### #   ##   ##   ##   ##   ##### ";
        case 'E': return "######    #    #### #    #    #####";
        case 'K': return "#   ##  # # #  ##   # #  #  # #   #";
        case 'L': return "#    #    #    #    #    #    #####";
        case 'M': return "#   ### ### # ##   ##   ##   ##   #";
        case 'N': return "#   ###  ## # ## # ##  ###   ##   #";
        case 'O': return " ### #   ##   ##   ##   ##   # ### ";
        case 'P': return "#### #   ##   ##### #    #    #    ";
        case 'R': return "#### #   ##   ##### # #  #  # #   #";
        case 'T': return "#####  #    #    #    #    #    #  ";
        case 'U': return "#   ##   ##   ##   ##   ##   # ### ";
        case 'V': return "#   ##   ##   ##   ##   # # #   #  ";
        case 'X': return "#   ##   # # #   #   # # #   ##   #";
        default: return "                                   ";
    }
}

// Writes the text centred on row y (its top), each face pixel a square of side s.
void Scritta(Immagine& im, const std::string& testo, int y, int s, Colore c) {
    const int larghezza = static_cast<int>(testo.size()) * 6 * s - s;
    int x = (im.w - larghezza) / 2;
    for (char ch : testo) {
        const char* g = Glifo(ch);
        for (int r = 0; r < 7; ++r)
            for (int k = 0; k < 5; ++k)
                if (g[r * 5 + k] == '#')
                    for (int dy = 0; dy < s; ++dy)
                        for (int dx = 0; dx < s; ++dx) im.Punto(x + k * s + dx, y + r * s + dy, c);
        x += 6 * s;
    }
}

void ScriviBmp(const fs::path& file, const Immagine& im) {
    const int riga = (im.w * 3 + 3) / 4 * 4;
    const std::uint32_t dati = static_cast<std::uint32_t>(riga * im.h);
    std::vector<std::uint8_t> b(54 + dati, 0);
    auto u32 = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    u32(2, 54 + dati);
    u32(10, 54);
    u32(14, 40);
    u32(18, static_cast<std::uint32_t>(im.w));
    u32(22, static_cast<std::uint32_t>(im.h));
    b[26] = 1;
    b[28] = 24;
    u32(34, dati);
    u32(38, 11811);  // 300 dpi
    u32(42, 11811);
    for (int y = 0; y < im.h; ++y)  // bottom row first
        for (int x = 0; x < im.w; ++x) {
            const Colore& c = im.px[static_cast<size_t>((im.h - 1 - y) * im.w + x)];
            const size_t at = 54 + static_cast<size_t>(y * riga + x * 3);
            b[at] = c.b;
            b[at + 1] = c.g;
            b[at + 2] = c.r;
        }
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!out) throw std::runtime_error("Impossibile scrivere " + file.string());
    std::cout << file.string() << "\n";
}

const Colore kBianco{255, 255, 255};

// The union's mark: a shield of the office colour with three rising bars, the name below.
Immagine Sindacato(Colore colore, const std::string& nome) {
    Immagine im(168, 235, kBianco);
    im.Rettangolo(14, 6, 154, 146, 22, colore);
    for (int i = 0; i < 3; ++i) {
        const int x = 38 + i * 32, alto = 100 - i * 22;
        im.Rettangolo(x, alto, x + 22, 124, 4, kBianco);
    }
    im.Cerchio(84, 40, 10, kBianco);
    const int s = nome.size() > 4 ? 4 : 6;
    Scritta(im, nome, 162 + (s == 6 ? 0 : 8), s, colore);
    return im;
}

// The patronato's mark: a ring holding a sheltering roof, the name below.
Immagine Patronato() {
    const Colore verde{0, 110, 80};
    Immagine im(167, 187, kBianco);
    im.Cerchio(83, 62, 56, verde);
    im.Cerchio(83, 62, 46, kBianco);
    for (int y = 0; y < 30; ++y)  // the roof
        for (int x = -y - 4; x <= y + 4; ++x)
            if (y > 12 || std::abs(x) > y - 6) im.Punto(83 + x, 34 + y, verde);
    im.Rettangolo(66, 64, 100, 92, 3, verde);
    im.Rettangolo(78, 74, 88, 92, 1, kBianco);
    Scritta(im, "DULP", 126, 5, verde);
    Scritta(im, "PATRONATO", 170, 2, Colore{60, 60, 60});
    return im;
}

}  // namespace

void GeneraLoghi(const fs::path& dati) {
    const fs::path d = dati / "images";
    ScriviBmp(d / "LogoVEK.bmp", Sindacato(Colore{31, 58, 95}, "VEKORA"));
    ScriviBmp(d / "LogoPMX.bmp", Sindacato(Colore{140, 30, 45}, "PMX"));
    ScriviBmp(d / "LogoDULP.bmp", Patronato());
}

}  // namespace ambrix

#ifndef AMBRIX_GENLOGHI_LIBRERIA
int main(int argc, char** argv) {
    try {
        ambrix::GeneraLoghi(argc > 1 ? fs::path(argv[1]) : fs::path(AMBRIX_DATA_DIR));
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
#endif
