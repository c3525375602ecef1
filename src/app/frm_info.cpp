/*
 * Builds the information screen: a white widget with a background picture, one logo per language,
 * and labels. The label texts come from the string resources in the current language, joined with
 * year constants and the program version. ImmaginePigra draws the pictures on their first paint.
 * Labels start in fixed rectangles, and some are then fitted to their text. The scroll bars are
 * set up once, refitted on every resize, and move the contents on their Change and Scroll signals.
 */
#include "app/frm_info.h"

#include <QLabel>
#include <QResizeEvent>

#include <functional>
#include <utility>

#include "controls/aspetto.h"
#include "app/icone.h"
#include "core/anni_lavoro.h"
#include "core/lingua.h"
#include "core/versione.h"

namespace ambrix {

namespace {

// A picture drawn when the label is first painted, not while the window is built: the
// start does not wait for the background, and a logo that stays hidden is never drawn.
class ImmaginePigra : public QLabel {
public:
    ImmaginePigra(QWidget* parent, std::function<QPixmap()> disegno)
        : QLabel(parent), disegno_(std::move(disegno)) {}

protected:
    void paintEvent(QPaintEvent* evento) override {
        if (disegno_) {
            // std::exchange empties disegno_ before drawing, so the picture is made once and later
            // paints only show the stored pixmap.
            auto disegno = std::exchange(disegno_, nullptr);
            setPixmap(disegno());
        }
        QLabel::paintEvent(evento);
    }

private:
    // This is null once used; a null function given at construction never sets a picture.
    std::function<QPixmap()> disegno_;
};

// The years the program is made for.
constexpr int kAnnoCUD = kAnniCertificati.back();
constexpr int kPrimoAnno = 2007;

const QColor kRossoScuro(192, 0, 0);

QString Testo(int numero) {
    return TestoEtichetta(CaricaStringaRisorsa(numero, gblLingua));
}

// Makes a word-wrapped, plain-text label owned by finestra, with its font and text colour set; the
// caller supplies the text.
QLabel* NuovaEtichetta(QWidget* finestra, const char* nome, const QRect& dove, const QFont& font,
                       const QColor& colore,
                       Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignTop) {
    auto* l = new QLabel(finestra);
    l->setObjectName(nome);
    l->setGeometry(dove);
    l->setFont(font);
    l->setAlignment(allineamento);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colore);
    l->setPalette(pal);
    return l;
}

}  // namespace

FrmInfo::FrmInfo(QWidget* parent) : QWidget(parent) {
    setObjectName("frmInfo");
    setWindowTitle("Info");
    // The design size: the scrolling lets a smaller window show all of it.
    resize(Px(12075), Px(9075));
    // Without autoFillBackground, the white Window colour would not be painted.
    setAutoFillBackground(true);
    QPalette bianco = palette();
    bianco.setColor(QPalette::Window, Qt::white);
    setPalette(bianco);

    auto* picClient = new QWidget(this);
    picClient->setObjectName("picClient");
    picClient->setAutoFillBackground(true);
    picClient->setPalette(bianco);

    // It is made before the labels, so they are stacked above it.
    auto* sfondo = new ImmaginePigra(this, [] { return SfondoInfo(); });
    sfondo->setObjectName("Img_Sfondo");
    sfondo->setGeometry(RettangoloTwips(0, 0, 12000, 9000));
    // The picture is stretched to fill the rectangle, whatever its own size.
    sfondo->setScaledContents(true);

    for (auto [nome, lingua] : {std::pair{"Img_Logo_IT", kItaliano}, {"Img_Logo_DE", kTedesco}}) {
        // The init-capture copies the structured binding, which a lambda cannot capture directly
        // before C++20.
        auto* logo = new ImmaginePigra(this, [lingua = lingua] { return LogoInfo(lingua); });
        logo->setObjectName(nome);
        logo->setGeometry(RettangoloTwips(0, 0, 6000, 1350));
        logo->setScaledContents(true);
        logo->hide();
    }

    const QColor nero(0, 0, 0);
    NuovaEtichetta(this, "lblProcedura", RettangoloTwips(60, 2640, 6135, 1035),
                   Carattere("Arial", 12.75, true), kRossoScuro)
        ->setText(Testo(102));
    NuovaEtichetta(this, "lblZelvo", RettangoloTwips(60, 3720, 6135, 375),
                   Carattere("Arial", 14.25, true), nero)
        ->setText(Testo(103));
    NuovaEtichetta(this, "lblCUD", RettangoloTwips(60, 4140, 6135, 375),
                   Carattere("Arial", 14.25, true), nero)
        ->setText(Testo(104) + " " + QString::number(kAnnoCorrente) + " / " +
                  QString::number(kAnnoCUD));
    NuovaEtichetta(this, "lblSommaAggiuntiva", RettangoloTwips(60, 4560, 6135, 735),
                   Carattere("Arial", 14.25, true), nero)
        ->setText(Testo(105) + " - " + QString::number(kPrimoAnno) + " / " +
                  QString::number(kAnnoCorrente));

    // The product line is sized to its text and stays centred under the screen's middle.
    QLabel* prodotto =
        NuovaEtichetta(this, "lblProductName", RettangoloTwips(1125, 7020, 9750, 630),
                       Carattere("Arial", 27.75, true, true), nero, Qt::AlignCenter);
    prodotto->setText(Testo(101).toUpper() + " " + QString::number(kAnnoCorrente));
    // The centre is kept and the width comes from the hint. For example, x 100 and width 400 give
    // centre 299, so a needed width of 200 moves the label to x 199.
    const QSize serve = prodotto->sizeHint();
    const int centro = prodotto->geometry().center().x();
    prodotto->setGeometry(centro - serve.width() / 2, prodotto->y(), serve.width(), serve.height());

    NuovaEtichetta(this, "lblRealizzato", RettangoloTwips(0, 7740, 12000, 615),
                   Carattere("Arial", 12, true), kRossoScuro, Qt::AlignHCenter | Qt::AlignTop)
        ->setText(Testo(106));
    // The label is made with an empty rectangle and sized to its hint once the text is set.
    QLabel* versione = NuovaEtichetta(this, "lblVersion", RettangoloTwips(60, 8520, 0, 0),
                                      Carattere("Arial", 12, true), nero);
    versione->setText(Testo(107) + " " + QString::fromStdString(VersioneProgramma()));
    versione->resize(versione->sizeHint());

    // A line longer than its label (the German texts) widens the label over the picture
    // rather than being cut or wrapped out of sight.
    for (const char* nome : {"lblProcedura", "lblZelvo", "lblCUD", "lblSommaAggiuntiva"}) {
        QLabel* l = this->Etichetta(nome);
        // With wrap off, sizeHint gives the text's one-line width. The label only grows, its
        // height is kept, and wrap is restored afterwards.
        l->setWordWrap(false);
        l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
        l->setWordWrap(true);
    }

    // The German logo shows for kTedesco, and the Italian one for any other language.
    this->Etichetta(gblLingua == kTedesco ? "Img_Logo_DE" : "Img_Logo_IT")->show();

    InitFormScroll(*this, m_cScroll);
    auto scorri = [this](int barra) { ScorriForm(*this, m_cScroll, barra); };
    // Both signals go to the same handler, passing the int they carry.
    connect(&m_cScroll, &BarreScorrimento::Change, this, scorri);
    connect(&m_cScroll, &BarreScorrimento::Scroll, this, scorri);
}

// Searches the children at any depth by object name and gives nullptr when no QLabel has that
// name. The logos are found this way too.
QLabel* FrmInfo::Etichetta(const char* nome) const {
    return findChild<QLabel*>(nome);
}

void FrmInfo::resizeEvent(QResizeEvent* evento) {
    // The base handler runs first; the scroll bars are then refitted to the new size.
    QWidget::resizeEvent(evento);
    ResizeFormScroll(*this, m_cScroll);
}

}  // namespace ambrix
