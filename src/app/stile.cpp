/*
 * Sets the application's font substitutions, style, window icon and name.
 */
#include "app/stile.h"

#include <QApplication>
#include <QStyleFactory>

#include "app/icone.h"
#include "controls/aspetto.h"

namespace ambrix {

void ImpostaAspetto(QApplication& app) {
    SostituzioniCaratteri();
    // When Fusion cannot be created, the default style stays.
    if (QStyle* stile = QStyleFactory::create("Fusion")) app.setStyle(stile);
    app.setWindowIcon(IconaApplicazione());
    app.setApplicationName("Ambrix");
}

}  // namespace ambrix
