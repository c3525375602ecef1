#pragma once
// The program's pictures, drawn in code so that they scale cleanly: the menu icons, the
// application icon, and the information screen's logos and background.

#include <QIcon>
#include <QPixmap>
#include <cstdint>

namespace ambrix {

enum class Icona {
    Archivio,
    InserimentoDati,
    Utility,
    Statistiche,
    Comprensorio,
    Info,
    Aiuto,
    Stampe
};

// An icon drawn on a transparent square of the given side.
QPixmap DisegnaIcona(Icona icona, int lato);
QIcon IconaMenu(Icona icona);
QIcon IconaApplicazione();

// The information screen's logo (400 × 90) in a language, and its background (800 × 600).
QPixmap LogoInfo(std::int32_t lingua);
QPixmap SfondoInfo();

}  // namespace ambrix
