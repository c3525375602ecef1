#pragma once
// The look shared by the windows: positions given in twips, colours written as the
// program's colour values, the fonts the windows name.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>

namespace ambrix {

// The windows are laid out in twips, at 15 twips a pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) {
    return (twips + (twips >= 0 ? kTwipsPerPixel / 2 : -(kTwipsPerPixel / 2))) / kTwipsPerPixel;
}
inline QRect RettangoloTwips(int sinistra, int alto, int larghezza, int altezza) {
    return QRect(Px(sinistra), Px(alto), Px(larghezza), Px(altezza));
}

// A colour value with red in the lowest byte, then green, then blue.
inline QColor ColoreRGB(std::uint32_t valore) {
    return QColor(static_cast<int>(valore & 0xFF), static_cast<int>((valore >> 8) & 0xFF),
                  static_cast<int>((valore >> 16) & 0xFF));
}

// Tahoma and Arial name fonts a Linux desktop lacks: map them, once, to the metric-
// compatible ones.
void SostituzioniCaratteri();

// A font by the name and size the windows give; Tahoma and Arial fall back to the
// system's metric-compatible fonts.
QFont Carattere(const QString& nome, double punti, bool grassetto = false, bool corsivo = false);

// Text of the program (UTF-8, CR LF between lines) for a label.
QString TestoEtichetta(const std::string& testo);

}  // namespace ambrix
