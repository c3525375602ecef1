/*
 * Paints the drop-down button's face into a given rectangle. It draws a flat fill and a one-pixel
 * outline without antialiasing, then an antialiased two-pixel chevron through the rectangle's
 * centre, in the colour set the face selects.
 */
#include "controls/bottone_tendina.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace ambrix {

void DisegnaBottoneTendina(QPainter& p, const QRect& r, FacciaTendina faccia) {
    QColor fondo, bordo, freccia;
    switch (faccia) {
        case FacciaTendina::Normale:
            fondo = QColor(193, 211, 251);
            bordo = QColor(152, 180, 226);
            freccia = QColor(77, 97, 133);
            break;
        case FacciaTendina::Premuta:
            fondo = QColor(152, 180, 238);
            bordo = QColor(111, 140, 200);
            freccia = QColor(40, 58, 96);
            break;
        case FacciaTendina::Disabilitata:
            fondo = QColor(245, 244, 234);
            bordo = QColor(226, 222, 205);
            freccia = QColor(201, 199, 186);
            break;
    }
    // save and restore leave the caller's pen and render hints as they were once the face is
    // drawn.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, fondo);
    p.setPen(bordo);
    // Shrinking by one pixel keeps the outline inside r, since a one-pixel pen's drawRect covers
    // width + 1 pixels.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // A chevron two pixels thick, centred.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen penna(freccia, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(penna);
    const QPointF c = QRectF(r).center();
    QPolygonF v;
    // For a 17-pixel square at the origin the centre is 8.5, so the chevron runs from x 5 to 12
    // and from y 7 down to 10.5.
    v << QPointF(c.x() - 3.5, c.y() - 1.5) << QPointF(c.x(), c.y() + 2.0)
      << QPointF(c.x() + 3.5, c.y() - 1.5);
    p.drawPolyline(v);
    p.restore();
}

}  // namespace ambrix
