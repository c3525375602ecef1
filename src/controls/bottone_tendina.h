#pragma once
// The face of the drop-down button shared by the lookup list and the date box: a dark
// chevron pointing down on a pale blue square, a deeper blue while pressed, tan on beige
// while disabled.

#include <QRect>

class QPainter;

namespace ambrix {

enum class FacciaTendina { Normale, Premuta, Disabilitata };

// The button's side in pixels (255 twips).
inline constexpr int kLatoBottoneTendina = 17;

void DisegnaBottoneTendina(QPainter& p, const QRect& r, FacciaTendina faccia);

}  // namespace ambrix
