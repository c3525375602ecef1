#pragma once
// The vertical colour gradient of the titled frames.

#include <QColor>

class QPainter;

namespace ambrix {

// One channel of row `riga` of a gradient `altezza` rows high: the top value stepping in
// whole numbers toward the bottom one (the division truncates toward zero).
constexpr int CanaleGradiente(int alto, int basso, int riga, int altezza) {
    return alto + (riga * (basso - alto)) / altezza;
}

// Fills the rectangle (left, top, right, bottom, in pixels) with a vertical gradient from
// the top colour, on its first row, toward the bottom colour; nothing under one row.
void DisegnaGradiente(QPainter& p, int sinistra, int alto, int destra, int basso,
                      const QColor& coloreAlto, const QColor& coloreBasso);

}  // namespace ambrix
