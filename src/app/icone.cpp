/*
 * Draws every picture of the program in code with QPainter, so no image files are loaded. The icon
 * drawings work on a 64 by 64 unit grid that Disegna scales to the side asked. IconaMenu and
 * IconaApplicazione wrap them in IconaPigra, a QIconEngine that draws a side only when a size
 * first needs it, and keeps both the drawn sides and the finished pixmaps for each size and mode.
 * LogoInfo and SfondoInfo instead paint fixed 400 by 90 and 800 by 600 pixmaps straight in pixel
 * coordinates.
 */
#include "app/icone.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "controls/aspetto.h"
#include "core/lingua.h"

namespace ambrix {

namespace {

// One palette for every picture of the program.
const QColor kVerdeScuro(27, 94, 32);
const QColor kVerde(67, 160, 71);
const QColor kVerdeChiaro(200, 230, 201);
const QColor kAmbra(249, 168, 37);
const QColor kAmbraScuro(191, 120, 10);
const QColor kBlu(30, 136, 229);
const QColor kBluChiaro(187, 222, 251);
const QColor kContorno(45, 55, 62);
const QColor kCarta(255, 255, 255);
const QColor kGrigio(176, 190, 197);

// Round joins and caps keep thick outlines smooth at corners and line ends; the default width of 3
// is in grid units, so it scales with the side (1.5 pixels at a side of 32).
QPen Tratto(const QColor& c, double spessore = 3) {
    QPen p(c, spessore);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// A fill with a light top, as if lit from above.
QBrush Riempimento(const QColor& c, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, c.lighter(115));
    g.setColorAt(1, c);
    return g;
}

// Cuts the top-right corner of the sheet by piega (10 units) and fills the fold with a grey
// triangle; it sets its own pen and brush, replacing the caller's.
void Foglio(QPainter& p, const QRectF& r) {
    p.setPen(Tratto(kContorno));
    p.setBrush(kCarta);
    QPainterPath path;
    const double piega = 10;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - piega, r.top());
    path.lineTo(r.right(), r.top() + piega);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(kGrigio);
    QPainterPath angolo;
    angolo.moveTo(r.right() - piega, r.top());
    angolo.lineTo(r.right() - piega, r.top() + piega);
    angolo.lineTo(r.right(), r.top() + piega);
    angolo.closeSubpath();
    p.drawPath(angolo);
}

// Like every drawing function here, it draws in the 64-unit grid, keeps no state and may leave the
// painter's pen and brush changed.
void Archivio(QPainter& p) {
    QRectF corpo(12, 6, 40, 52);
    p.setPen(Tratto(kContorno));
    p.setBrush(Riempimento(kVerde, corpo));
    p.drawRoundedRect(corpo, 4, 4);
    // Three drawers 16 units apart, their tops at 10, 26 and 42 and each 13 high, with a handle
    // inside each one.
    for (int i = 0; i < 3; ++i) {
        QRectF cassetto(16, 10 + i * 16, 32, 13);
        p.setBrush(Riempimento(kVerdeChiaro, cassetto));
        p.drawRoundedRect(cassetto, 2, 2);
        p.setBrush(kContorno);
        p.drawRoundedRect(QRectF(27, 14 + i * 16, 10, 4), 2, 2);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kContorno);
    p.drawRect(QRectF(15, 58, 6, 3));
    p.drawRect(QRectF(43, 58, 6, 3));
}

void InserimentoDati(QPainter& p) {
    Foglio(p, QRectF(10, 6, 36, 50));
    p.setPen(Tratto(kGrigio, 3));
    // The lines alternate long and short: i = 0 ends at 38, i = 1 at 30, i = 2 at 38 again.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(16, 18 + i * 8), QPointF(38 - (i % 2) * 8, 18 + i * 8));
    // The pencil, across the sheet's lower right corner.
    p.save();
    // The shaft is laid out along the vertical axis and then turned 45 degrees about (44, 40);
    // restore keeps the rotation from reaching the later drawings.
    p.translate(44, 40);
    p.rotate(45);
    QRectF fusto(-5, -22, 10, 30);
    p.setPen(Tratto(kContorno, 2.5));
    p.setBrush(Riempimento(kAmbra, fusto));
    p.drawRect(fusto);
    p.setBrush(QColor(239, 154, 154));
    p.drawRect(QRectF(-5, -27, 10, 5));
    QPainterPath punta;
    punta.moveTo(-5, 8);
    punta.lineTo(5, 8);
    punta.lineTo(0, 17);
    punta.closeSubpath();
    p.setBrush(QColor(255, 224, 178));
    p.drawPath(punta);
    p.setBrush(kContorno);
    p.setPen(Qt::NoPen);
    QPainterPath mina;
    mina.moveTo(-1.8, 14);
    mina.lineTo(1.8, 14);
    mina.lineTo(0, 17);
    mina.closeSubpath();
    p.drawPath(mina);
    p.restore();
}

void Utility(QPainter& p) {
    // A wrench across a screwdriver.
    p.save();
    // Both tools turn about the centre (32, 32), by +45 and -45 degrees, so they cross at right
    // angles; each save/restore pair undoes its own turn.
    p.translate(32, 32);
    p.rotate(45);
    // manico only sets the extent of the gradient; the handle drawn is the rectangle below.
    QRectF manico(-4, -6, 8, 34);
    p.setPen(Tratto(kContorno, 2.5));
    p.setBrush(Riempimento(kAmbra, manico));
    p.drawRoundedRect(QRectF(-5, 6, 10, 22), 3, 3);
    p.setBrush(kGrigio);
    p.drawRect(QRectF(-2, -26, 4, 32));
    p.restore();

    p.save();
    p.translate(32, 32);
    p.rotate(-45);
    QPainterPath chiave;
    chiave.addRoundedRect(QRectF(-4.5, -6, 9, 34), 4, 4);
    QPainterPath testa;
    testa.addEllipse(QPointF(0, -14), 12, 12);
    QPainterPath tacca;
    tacca.addRect(QRectF(-4.5, -30, 9, 16));
    // The wrench is its shaft joined to a round head, with a slot cut out of the head's top that
    // leaves the open jaw.
    QPainterPath forma = chiave.united(testa).subtracted(tacca);
    p.setPen(Tratto(kContorno, 2.5));
    p.setBrush(Riempimento(kBlu, QRectF(-12, -26, 24, 54)));
    p.drawPath(forma);
    p.restore();
}

void Statistiche(QPainter& p) {
    p.setPen(Tratto(kContorno, 3));
    p.drawLine(QPointF(8, 8), QPointF(8, 56));
    p.drawLine(QPointF(8, 56), QPointF(58, 56));
    struct Barra {
        double x, alto;
        QColor colore;
    };
    const Barra barre[] = {
        {14, 36, kVerde}, {26, 22, kBlu}, {38, 30, kAmbra}, {50, 12, kVerdeScuro}};
    for (const Barra& b : barre) {
        // Each bar runs from its top alto down to 1.5 units above the axis at 56: the first is at
        // x 13 with its top at 36, so it is 18.5 high.
        QRectF r(b.x - 1, b.alto, 9, 56 - b.alto - 1.5);
        p.setPen(Tratto(kContorno, 2.5));
        p.setBrush(Riempimento(b.colore, r));
        p.drawRoundedRect(r, 1.5, 1.5);
    }
}

void Comprensorio(QPainter& p) {
    // The office: a building with its door and windows.
    QRectF palazzo(10, 18, 36, 40);
    p.setPen(Tratto(kContorno, 3));
    p.setBrush(Riempimento(kBluChiaro, palazzo));
    p.drawRect(palazzo);
    QPainterPath tetto;
    tetto.moveTo(6, 19);
    tetto.lineTo(28, 5);
    tetto.lineTo(50, 19);
    tetto.closeSubpath();
    p.setBrush(Riempimento(kVerde, QRectF(6, 5, 44, 14)));
    p.drawPath(tetto);
    p.setBrush(kCarta);
    p.setPen(Tratto(kContorno, 2));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) p.drawRect(QRectF(14 + c * 10, 24 + r * 10, 6, 6));
    p.setBrush(kAmbraScuro);
    p.drawRect(QRectF(24, 44, 8, 14));
    // The gear of the settings.
    p.save();
    p.translate(48, 46);
    QPainterPath ingranaggio;
    ingranaggio.addEllipse(QPointF(0, 0), 9, 9);
    // Eight teeth, each a 5 by 6 rectangle above the centre turned by i * 45 degrees and joined
    // into one outline with the rim; the hole is subtracted afterwards, so the gear is drawn as a
    // ring.
    for (int i = 0; i < 8; ++i) {
        QPainterPath dente;
        dente.addRect(QRectF(-2.5, -13, 5, 6));
        ingranaggio = ingranaggio.united(QTransform().rotate(i * 45).map(dente));
    }
    QPainterPath foro;
    foro.addEllipse(QPointF(0, 0), 3.5, 3.5);
    p.setPen(Tratto(kContorno, 2));
    p.setBrush(Riempimento(kAmbra, QRectF(-13, -13, 26, 26)));
    p.drawPath(ingranaggio.subtracted(foro));
    p.restore();
}

// Draws a disc lit from the upper left by a radial gradient centred at (24, 20), with a darker
// outline and one white sign centred on it.
void Cerchio(QPainter& p, const QColor& colore, const QString& segno, bool corsivo) {
    QRectF r(6, 6, 52, 52);
    QRadialGradient g(QPointF(24, 20), 40);
    g.setColorAt(0, colore.lighter(135));
    g.setColorAt(1, colore);
    p.setPen(Tratto(colore.darker(150), 3));
    p.setBrush(g);
    p.drawEllipse(r);
    QFont f = Carattere("DejaVu Serif", 10, true, corsivo);
    // A pixel size in grid units replaces the size given to Carattere, so the sign scales with the
    // icon.
    f.setPixelSize(36);
    p.setFont(f);
    p.setPen(kCarta);
    p.drawText(r, Qt::AlignCenter, segno);
}

void Stampe(QPainter& p) {
    p.setPen(Tratto(kContorno, 3));
    Foglio(p, QRectF(18, 6, 28, 22));
    QRectF corpo(8, 24, 48, 22);
    p.setPen(Tratto(kContorno, 3));
    p.setBrush(Riempimento(kGrigio, corpo));
    p.drawRoundedRect(corpo, 4, 4);
    p.setBrush(kCarta);
    p.drawRect(QRectF(18, 40, 28, 18));
    p.setBrush(kVerde);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(49, 31), 2.5, 2.5);
}

// Used for the application icon and also, scaled to 72 pixels, inside the logo.
void Applicazione(QPainter& p) {
    QRectF fondo(2, 2, 60, 60);
    QLinearGradient g(fondo.topLeft(), fondo.bottomRight());
    g.setColorAt(0, kVerde);
    g.setColorAt(1, kVerdeScuro);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(fondo, 12, 12);
    // The statement being checked, and the check.
    QRectF foglio(14, 9, 30, 40);
    p.setPen(Tratto(kVerdeScuro.darker(130), 2));
    p.setBrush(kCarta);
    p.drawRoundedRect(foglio, 2, 2);
    p.setPen(Tratto(kGrigio, 3));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(19, 17 + i * 7), QPointF(39 - (i % 2) * 7, 17 + i * 7));
    QPointF centro(44, 44);
    p.setPen(Tratto(kAmbraScuro, 2.5));
    p.setBrush(Riempimento(kAmbra, QRectF(30, 30, 28, 28)));
    p.drawEllipse(centro, 14, 14);
    QFont f = Carattere("DejaVu Sans", 10, true);
    f.setPixelSize(19);
    p.setFont(f);
    p.setPen(kCarta);
    p.drawText(QRectF(30, 30, 28, 28), Qt::AlignCenter, QString::fromUtf8("\u20AC"));
}

// Gives a transparent lato by lato pixmap with the drawing scaled by lato / 64: at a side of 16
// the scale is 0.25, so a stroke of 3 becomes 0.75 pixel, which is why antialiasing is on.
QPixmap Disegna(int lato, void (*disegno)(QPainter&)) {
    QPixmap pm(lato, lato);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(lato / 64.0, lato / 64.0);
    disegno(p);
    return pm;
}

// An icon drawn at a set of sides, each the first time a size needs it rather than all at
// start. It answers as an icon holding every side would: for a size asked, the smallest
// side at least as large (or the largest), scaled down to fit, and the style's picture for
// a disabled or selected button.
class IconaPigra : public QIconEngine {
public:
    // lati_ must not be empty, as LatoPer begins from its first element.
    IconaPigra(std::function<QPixmap(int)> disegno, std::vector<int> lati)
        : disegno_(std::move(disegno)), lati_(std::move(lati)) {}

    // Results are cached by width, height and mode; state takes no part, so both states share one
    // entry.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const auto chiave = std::make_tuple(size.width(), size.height(), static_cast<int>(mode));
        if (auto it = pronte_.find(chiave); it != pronte_.end()) return it->second;
        QPixmap pm = Lato(LatoPer(size));
        QSize misura = pm.size();
        // A side is only ever scaled down. A 20 by 20 request picks side 24 and shrinks it to 20;
        // a request larger than the largest side gets that side at its own size.
        if (misura.width() > size.width() || misura.height() > size.height()) {
            misura.scale(size, Qt::KeepAspectRatio);
            pm = pm.scaled(misura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // Every mode other than Normal goes through the style's generatedIconPixmap, with the
        // application palette; if that gives a null pixmap the plain one is kept.
        if (mode != QIcon::Normal) {
            QStyleOption opzioni(0);
            opzioni.palette = QGuiApplication::palette();
            const QPixmap generata = QApplication::style()->generatedIconPixmap(mode, pm, &opzioni);
            if (!generata.isNull()) pm = generata;
        }
        (void)state;
        pronte_.emplace(chiave, pm);
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // rect is in logical pixels: at a device pixel ratio of 2 a 16 by 16 rect asks for a 32 by
        // 32 pixmap, which is drawn back into the rect so it stays sharp.
        const qreal dpr =
            painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * dpr, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Reports the size pixmap would give for this request without drawing anything.
        const int lato = LatoPer(size);
        QSize misura(lato, lato);
        if (lato > size.width() || lato > size.height()) misura.scale(size, Qt::KeepAspectRatio);
        return misura;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> out;
        for (int lato : lati_) out.append(QSize(lato, lato));
        return out;
    }

    // The copy carries the drawing function, the sides and both caches.
    QIconEngine* clone() const override { return new IconaPigra(*this); }
    QString key() const override { return QStringLiteral("IconaPigra"); }

private:
    // The side an icon holding every side would pick for this size.
    int LatoPer(const QSize& size) const {
        // Compares areas. When both candidates reach the requested area the smaller wins,
        // otherwise the larger. With sides 16 to 64 and a 20 by 20 request (400): 16 (256) is
        // below it, so 24 (576) replaces it; 32 and beyond are both above 400 and larger than 24,
        // so 24 stays.
        const long richiesta = static_cast<long>(size.width()) * size.height();
        int scelto = lati_.front();
        for (int lato : lati_) {
            const long a = static_cast<long>(lato) * lato, b = static_cast<long>(scelto) * scelto;
            if (std::min(a, b) >= richiesta ? a < b : a > b) scelto = lato;
        }
        return scelto;
    }

    // Draws each side at most once; the reference stays valid, because entries of a std::map do
    // not move when others are added.
    const QPixmap& Lato(int lato) {
        auto it = disegnate_.find(lato);
        if (it == disegnate_.end()) it = disegnate_.emplace(lato, disegno_(lato)).first;
        return it->second;
    }

    std::function<QPixmap(int)> disegno_;
    std::vector<int> lati_;
    // Drawn sides, keyed by side.
    std::map<int, QPixmap> disegnate_;
    // Finished pixmaps, scaled and in their mode, keyed by requested width, height and mode.
    std::map<std::tuple<int, int, int>, QPixmap> pronte_;
};

}  // namespace

QPixmap DisegnaIcona(Icona icona, int lato) {
    // An Icona value outside these cases gives a null pixmap.
    switch (icona) {
        case Icona::Archivio:
            return Disegna(lato, Archivio);
        case Icona::InserimentoDati:
            return Disegna(lato, InserimentoDati);
        case Icona::Utility:
            return Disegna(lato, Utility);
        case Icona::Statistiche:
            return Disegna(lato, Statistiche);
        case Icona::Comprensorio:
            return Disegna(lato, Comprensorio);
        case Icona::Info:
            // Info and Aiuto differ only in colour and sign; lambdas that capture nothing convert
            // to the function pointer Disegna takes.
            return Disegna(lato, [](QPainter& p) { Cerchio(p, kBlu, "i", false); });
        case Icona::Aiuto:
            return Disegna(lato, [](QPainter& p) { Cerchio(p, kVerde, "?", false); });
        case Icona::Stampe:
            return Disegna(lato, Stampe);
    }
    return {};
}

QIcon IconaMenu(Icona icona) {
    // Each call builds its own engine, and with it its own empty caches.
    return QIcon(new IconaPigra([icona](int lato) { return DisegnaIcona(icona, lato); },
                                {16, 24, 32, 48, 64}));
}

QIcon IconaApplicazione() {
    // Offers larger sides than the menu icons, up to 256.
    return QIcon(new IconaPigra([](int lato) { return Disegna(lato, Applicazione); },
                                {16, 24, 32, 48, 64, 128, 256}));
}

// The logo is painted in pixels without scaling; the application picture is placed at (12, 9) and
// scaled by 72 / 64 = 1.125, so it is 72 pixels across.
QPixmap LogoInfo(std::int32_t lingua) {
    QPixmap pm(400, 90);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.save();
    p.translate(12, 9);
    p.scale(72 / 64.0, 72 / 64.0);
    Applicazione(p);
    p.restore();

    QFont nome = Carattere("Arial", 10, true);
    nome.setPixelSize(44);
    nome.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(nome);
    p.setPen(kVerdeScuro);
    p.drawText(QRectF(98, 4, 300, 52), Qt::AlignLeft | Qt::AlignVCenter, "AMBRIX");

    QFont sotto = Carattere("Arial", 10, false, true);
    sotto.setPixelSize(17);
    p.setFont(sotto);
    p.setPen(QColor(84, 110, 122));
    // Any language other than kTedesco gets the Italian motto.
    const QString motto = lingua == kTedesco ? QString::fromUtf8("Kontrolle der Pensionen")
                                             : QString::fromUtf8("Controllo delle pensioni");
    p.drawText(QRectF(101, 56, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, motto);
    p.setPen(Tratto(kAmbra, 3));
    // The amber line runs along the top edge of the motto's rectangle, under the name.
    p.drawLine(QPointF(101, 56), QPointF(300, 56));
    return pm;
}

QPixmap SfondoInfo() {
    // No transparent fill is needed, as the gradient below covers every pixel.
    QPixmap pm(800, 600);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient cielo(0, 0, 0, 600);
    cielo.setColorAt(0, QColor(255, 255, 255));
    cielo.setColorAt(0.7, QColor(241, 248, 241));
    cielo.setColorAt(1, QColor(226, 240, 226));
    p.fillRect(pm.rect(), cielo);

    // A thin band under the logo.
    p.fillRect(QRectF(0, 100, 800, 3), kVerde);
    p.fillRect(QRectF(0, 103, 800, 1), kAmbra);

    // On the right, a pension statement being checked.
    p.save();
    p.translate(600, 280);
    p.rotate(-5);
    QRectF foglio(-130, -150, 260, 300);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    p.drawRoundedRect(foglio.translated(7, 9), 6, 6);
    p.setBrush(kCarta);
    p.setPen(QPen(QColor(207, 216, 220), 1.5));
    p.drawRoundedRect(foglio, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(kVerdeScuro);
    // The header's corners are all rounded; the rectangle drawn next covers its lower part and
    // squares off the bottom corners.
    p.drawRoundedRect(QRectF(-130, -150, 260, 38), 6, 6);
    p.drawRect(QRectF(-130, -126, 260, 14));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(-112, -137, 110, 12), 5, 5);
    // Nine rows 24 units apart from y -92, a shaded band behind every even row; the grey bar's
    // width 70 + (r * 37) % 40 varies from row to row: 70, 107, 104, 101.
    for (int r = 0; r < 9; ++r) {
        const double y = -92 + r * 24;
        if (r % 2 == 0) {
            p.setBrush(QColor(241, 248, 241));
            p.drawRect(QRectF(-124, y - 6, 248, 24));
        }
        p.setBrush(kGrigio);
        p.drawRoundedRect(QRectF(-112, y + 2, 70 + (r * 37) % 40, 8), 4, 4);
        // The last row's right-hand bar is green; the others are blue-grey.
        p.setBrush(r == 8 ? kVerde : QColor(144, 164, 174));
        p.drawRoundedRect(QRectF(50, y + 2, 60, 8), 4, 4);
    }
    p.setPen(QPen(kVerdeScuro, 2));
    p.drawLine(QPointF(-120, 108), QPointF(120, 108));
    p.restore();

    // The euro coin and the check.
    QRadialGradient oro(QPointF(470, 395), 70);
    // The gradient centre (470, 395) lies up and left of the coin's centre (485, 410), so the
    // highlight falls on that side.
    oro.setColorAt(0, QColor(255, 224, 130));
    oro.setColorAt(1, kAmbra);
    p.setPen(QPen(kAmbraScuro, 4));
    p.setBrush(oro);
    p.drawEllipse(QPointF(485, 410), 52, 52);
    p.setPen(QPen(kAmbraScuro.lighter(120), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(485, 410), 43, 43);
    QFont euro = Carattere("DejaVu Sans", 10, true);
    euro.setPixelSize(54);
    p.setFont(euro);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(433, 358, 104, 104), Qt::AlignCenter, QString::fromUtf8("\u20AC"));

    p.setPen(QPen(kCarta, 4));
    p.setBrush(kVerde);
    p.drawEllipse(QPointF(705, 150), 34, 34);
    QPen spunta(kCarta, 9);
    spunta.setCapStyle(Qt::RoundCap);
    spunta.setJoinStyle(Qt::RoundJoin);
    p.setPen(spunta);
    QPainterPath v;
    // The check mark: a short stroke down to (701, 163), then a long one up to the right, inside
    // the green disc centred at (705, 150).
    v.moveTo(689, 151);
    v.lineTo(701, 163);
    v.lineTo(722, 139);
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);

    // The band that carries the product name, credits and version.
    QLinearGradient banda(0, 455, 0, 600);
    banda.setColorAt(0, QColor(232, 245, 233));
    banda.setColorAt(1, QColor(200, 230, 201));
    p.fillRect(QRectF(0, 455, 800, 145), banda);
    p.fillRect(QRectF(0, 455, 800, 2), kVerde);
    p.fillRect(QRectF(0, 592, 800, 8), kVerdeScuro);
    return pm;
}

}  // namespace ambrix
