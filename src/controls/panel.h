#pragma once
// The program's titled frame: a container with a title band at the top, a vertical colour
// gradient, an optional icon left of the title and a thin border. The windows place their
// content in such frames and change the title and the colours at run time.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace ambrix {

class Panel : public QWidget {
    Q_OBJECT
    // The settings a window is designed with (Designer's property sheet and the "Stile"
    // page).
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QString Titolo READ Titolo WRITE SetTitolo)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(QColor ColoreBordo READ ColoreBordo WRITE SetColoreBordo)
    Q_PROPERTY(QColor ColoreTitolo READ ColoreTitolo WRITE SetColoreTitolo)
    Q_PROPERTY(QColor ColoreTop READ ColoreTop WRITE SetColoreTop)
    Q_PROPERTY(QColor ColoreBottom READ ColoreBottom WRITE SetColoreBottom)
public:
    // The title band's height in twips.
    static constexpr int kAltezzaBanda = 270;

    explicit Panel(QWidget* parent = nullptr);

    // Enables or disables the frame and every control placed in it; enabling enables them
    // all, whatever each one's state was before.
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool abilitato);

    QString Titolo() const { return titolo_; }
    void SetTitolo(const QString& titolo);
    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);
    QFont Font() const { return font_; }
    void SetFont(const QFont& font);
    QColor ColoreBordo() const { return coloreBordo_; }
    void SetColoreBordo(const QColor& c);
    QColor ColoreTitolo() const { return coloreTitolo_; }
    void SetColoreTitolo(const QColor& c);
    QColor ColoreTop() const { return coloreTop_; }
    void SetColoreTop(const QColor& c);
    QColor ColoreBottom() const { return coloreBottom_; }
    void SetColoreBottom(const QColor& c);

    // Where the icon is shown, in twips (empty without an icon), and where the title starts.
    QRectF RettangoloIcona() const;
    double SinistraTitolo() const;
    // The band's height in pixels.
    static int AltezzaBandaPixel();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString titolo_ = QStringLiteral("Kestrel Frame");
    QPixmap picture_;
    QFont font_;
    QColor coloreBordo_{0, 0, 0};
    QColor coloreTitolo_{0, 0, 0};
    QColor coloreTop_{255, 255, 255};
    QColor coloreBottom_{218, 233, 243};
};

// A titled frame of a working window, placed in twips, with the windows' bold title font.
Panel* NuovoPanelFinestra(QWidget* padre, const char* nome, const QString& titolo, int sinistra,
                          int alto, int larghezza, int altezza);
// The same, placed in pixels, with its title and border in one colour.
Panel* NuovoPanelFinestra(QWidget* padre, const char* nome, const QString& titolo,
                          const QRect& dove, const QColor& colore);

}  // namespace ambrix
