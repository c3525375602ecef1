/*
 * Sets the application's style, icon and names, and makes fonts. Font substitutions are registered
 * before the first font or style is made, so a missing family falls back to the listed ones in
 * order.
 */
#include "app/aspetto.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>

#include "app/icone.h"

namespace ambrix {

namespace {

// The static flag lets both callers run this while registering the lists only once.
void Sostituzioni() {
    static bool fatto = false;
    if (fatto) return;
    fatto = true;
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo", "DejaVu Sans"});
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "Liberation Sans"});
}

}  // namespace

QFont Carattere(const QString& nome, double punti, bool grassetto, bool corsivo) {
    Sostituzioni();
    QFont f(nome);
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    f.setItalic(corsivo);
    return f;
}

QString TestoEtichetta(const std::string& testo) {
    QString t = QString::fromStdString(testo);
    t.replace("\r\n", "\n");
    return t;
}

void ImpostaAspetto(QApplication& app) {
    Sostituzioni();
    if (QStyle* stile = QStyleFactory::create("Fusion")) app.setStyle(stile);
    app.setWindowIcon(IconaApplicazione());
    app.setApplicationName("Ambrix");
    app.setApplicationDisplayName("Ambrix");
}

}  // namespace ambrix
