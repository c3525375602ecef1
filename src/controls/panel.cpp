/*
 * Implements the titled frame. Each setter stores its value and calls update(), so all drawing
 * happens in paintEvent. Icon and title positions are worked out in twips and turned into pixels
 * only while painting. paintEvent draws, in order, the band and body gradients, the title, the
 * icon with its separator line, the band's bottom line and the border. The two NuovoPanelFinestra
 * overloads create and place a frame; the pixel one builds on the twip one.
 */
#include "controls/panel.h"

#include <QPaintEvent>
#include <QPainter>

#include "controls/aspetto.h"
#include "controls/gradiente.h"

namespace ambrix {

namespace {

constexpr double kLatoIcona = 220;      // twips: the box the icon fits into
constexpr double kMargineIcona = 30;    // twips: the icon's left and top
constexpr double kSinistraTesto = 100;  // twips: the title's left without an icon
constexpr double kDopoIcona = 130;      // twips between the icon and the title

double TwipsToPixel(double tw) {
    return tw / kTwipsPerPixel;
}

}  // namespace

// With WA_OpaquePaintEvent Qt does not clear the background first, so paintEvent must cover every
// pixel; the two gradients together span the whole widget.
Panel::Panel(QWidget* parent) : QWidget(parent), font_(Carattere("Tahoma", 8, true)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only direct child widgets that are not windows get the new state, so SetEnabled(true) re-enables
// a child that was disabled on its own before.
void Panel::SetEnabled(bool abilitato) {
    for (QObject* figlio : children())
        if (auto* w = qobject_cast<QWidget*>(figlio); w && !w->isWindow()) w->setEnabled(abilitato);
    setEnabled(abilitato);
    update();
}

void Panel::SetTitolo(const QString& titolo) {
    titolo_ = titolo;
    update();
}
void Panel::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}
void Panel::SetFont(const QFont& font) {
    font_ = font;
    update();
}
void Panel::SetColoreBordo(const QColor& c) {
    coloreBordo_ = c;
    update();
}
void Panel::SetColoreTitolo(const QColor& c) {
    coloreTitolo_ = c;
    update();
}
void Panel::SetColoreTop(const QColor& c) {
    coloreTop_ = c;
    update();
}
void Panel::SetColoreBottom(const QColor& c) {
    coloreBottom_ = c;
    update();
}

// The result is stored as an int, so any fraction of a pixel is dropped.
int Panel::AltezzaBandaPixel() {
    return kAltezzaBanda / kTwipsPerPixel;
}

// Example: a 440×220 picture is wider than tall and fits as (30, 30, 220, 110); a 110×220 one
// gives (30, 30, 110, 220).
QRectF Panel::RettangoloIcona() const {
    if (picture_.isNull() || picture_.width() <= 0 || picture_.height() <= 0) return {};
    const double w = picture_.width(), h = picture_.height();
    // The picture fits a square box, keeping its proportions.
    if (w < h) return QRectF(kMargineIcona, kMargineIcona, kLatoIcona / h * w, kLatoIcona);
    return QRectF(kMargineIcona, kMargineIcona, kLatoIcona, kLatoIcona / w * h);
}

// With a 220-twip-wide icon the title starts at 30 + 220 + 130 = 380 twips; without an icon it
// starts at 100.
double Panel::SinistraTitolo() const {
    QRectF icona = RettangoloIcona();
    return icona.isEmpty() ? kSinistraTesto : icona.left() + icona.width() + kDopoIcona;
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int b = AltezzaBandaPixel();
    const int w = width(), h = height();
    // The band, then the body from the band's last row to the bottom.
    DisegnaGradiente(p, 0, 0, w, b, coloreTop_, coloreBottom_);
    DisegnaGradiente(p, 0, b - 1, w, h, coloreTop_, coloreBottom_);

    p.setFont(font_);
    p.setPen(coloreTitolo_);
    QFontMetrics fm(font_);
    const double yDivisore = b;
    // Centres the font's height in the band, then moves it down 10 twips; drawText places text by
    // its baseline, so the ascent is added below.
    const double altoTesto = yDivisore / 2 - fm.height() / 2.0 + TwipsToPixel(10);
    const double sinistraTesto = TwipsToPixel(SinistraTitolo());
    p.drawText(QPointF(sinistraTesto, altoTesto + fm.ascent()), titolo_);

    QRectF icona = RettangoloIcona();
    p.setPen(coloreBordo_);
    if (!icona.isEmpty()) {
        QRectF px(TwipsToPixel(icona.left()), TwipsToPixel(icona.top()),
                  TwipsToPixel(icona.width()), TwipsToPixel(icona.height()));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(px, picture_, QRectF(picture_.rect()));
        // The separator stands 30 twips right of the icon and runs the band's full height.
        const double xLinea = TwipsToPixel(icona.left() + icona.width() + kMargineIcona);
        p.drawLine(QPointF(xLinea, 0), QPointF(xLinea, b));
    }
    p.drawLine(0, b, w, b);
    // The border is drawn at w-1 and h-1 so its right and bottom edges stay inside the widget.
    p.drawRect(0, 0, w - 1, h - 1);
}

Panel* NuovoPanelFinestra(QWidget* padre, const char* nome, const QString& titolo, int sinistra,
                          int alto, int larghezza, int altezza) {
    auto* p = new Panel(padre);
    p->setObjectName(nome);
    p->SetTitolo(titolo);
    p->SetFont(Carattere("Tahoma", 8.25, true));
    p->setGeometry(RettangoloTwips(sinistra, alto, larghezza, altezza));
    return p;
}

Panel* NuovoPanelFinestra(QWidget* padre, const char* nome, const QString& titolo,
                          const QRect& dove, const QColor& colore) {
    // The frame is first built with zero geometry to get the title font, then placed at `dove` in
    // pixels.
    Panel* p = NuovoPanelFinestra(padre, nome, titolo, 0, 0, 0, 0);
    p->SetColoreTitolo(colore);
    p->SetColoreBordo(colore);
    p->setGeometry(dove);
    return p;
}

}  // namespace ambrix
