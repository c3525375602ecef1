#include "controls/aspetto.h"

#include <QFontDatabase>

namespace ambrix {

void SostituzioniCaratteri() {
    static bool fatto = false;
    if (fatto) return;
    fatto = true;
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo", "DejaVu Sans"});
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "Liberation Sans"});
    // The old bitmap face of the date boxes is narrow: a wide one crowds the day names.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arimo", "DejaVu Sans"});
}

QFont Carattere(const QString& nome, double punti, bool grassetto, bool corsivo) {
    SostituzioniCaratteri();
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

}  // namespace ambrix
