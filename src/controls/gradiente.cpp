/*
 * Paints a vertical gradient by filling a one-pixel-wide image, one row per pixel, through
 * CanaleGradiente, then letting drawImage stretch it across the rectangle.
 */
#include "controls/gradiente.h"

#include <QImage>
#include <QPainter>

namespace ambrix {

void DisegnaGradiente(QPainter& p, int sinistra, int alto, int destra, int basso,
                      const QColor& coloreAlto, const QColor& coloreBasso) {
    const int h = basso - alto;
    const int w = destra - sinistra;
    if (h < 1 || w < 1) return;
    // One pixel column is enough: the rows are stretched across the rectangle.
    QImage righe(1, h, QImage::Format_RGB32);
    // With a top channel of 0, a bottom one of 100 and h of 4, the rows run 0, 25, 50, 75, so the
    // last row stays one step short of the bottom colour.
    for (int i = 0; i < h; ++i) {
        righe.setPixel(0, i,
                       qRgb(CanaleGradiente(coloreAlto.red(), coloreBasso.red(), i, h),
                            CanaleGradiente(coloreAlto.green(), coloreBasso.green(), i, h),
                            CanaleGradiente(coloreAlto.blue(), coloreBasso.blue(), i, h)));
    }
    p.drawImage(QRect(sinistra, alto, w, h), righe);
}

}  // namespace ambrix
