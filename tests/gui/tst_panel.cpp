// The titled frame: its gradient, the enabling of what it holds, the icon and title places.

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include "controls/gradiente.h"
#include "controls/panel.h"

using namespace ambrix;

class TestPanel : public QObject {
    Q_OBJECT
private slots:
    // The colour of row r out of n is top + r*(bottom - top)/n per channel in integer division, so
    // the bottom colour itself is never reached.
    void GradientSteps_data() {
        QTest::addColumn<QColor>("alto");
        QTest::addColumn<QColor>("basso");
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QColor>("atteso");
        QTest::newRow("first row is the top colour")
            << QColor(0, 0, 0) << QColor(255, 255, 255) << 18 << 0 << QColor(0, 0, 0);
        // 9*255/18 is 127.5, truncated to 127.
        QTest::newRow("black to white, row 9 of 18")
            << QColor(0, 0, 0) << QColor(255, 255, 255) << 18 << 9 << QColor(127, 127, 127);
        // 17*255/18 is 240.8, so the last row is 240, not 255.
        QTest::newRow("last row stops short of the bottom")
            << QColor(0, 0, 0) << QColor(255, 255, 255) << 18 << 17 << QColor(240, 240, 240);
        // Red falls by 9*37/18 = 18.5, truncated to 18, giving 237 rather than 236; green and blue
        // drop by 11 and 6 exactly.
        QTest::newRow("falling channels truncate toward zero")
            << QColor(255, 255, 255) << QColor(218, 233, 243) << 18 << 9 << QColor(237, 244, 249);
        // Each channel steps on its own: red 10 + 3*190/4 = 152, green 200 - 142 = 58, blue
        // 3*100/4 = 75.
        QTest::newRow("channels apart")
            << QColor(10, 200, 0) << QColor(200, 10, 100) << 4 << 3 << QColor(152, 58, 75);
    }
    void GradientSteps() {
        QFETCH(QColor, alto);
        QFETCH(QColor, basso);
        QFETCH(int, righe);
        QFETCH(int, riga);
        QFETCH(QColor, atteso);
        QImage img(7, righe + 4, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        {
            QPainter p(&img);
            // The arguments are left, top, right, bottom with right and bottom excluded: columns 2
            // to 5 and rows 1 to righe are painted.
            DisegnaGradiente(p, 2, 1, 6, 1 + righe, alto, basso);
        }
        QCOMPARE(QColor(img.pixel(3, 1 + riga)), atteso);
        QCOMPARE(QColor(img.pixel(5, 1 + riga)), atteso);
        // Only the rectangle is painted.
        QCOMPARE(QColor(img.pixel(1, 1 + riga)), QColor(Qt::magenta));
        QCOMPARE(QColor(img.pixel(6, 1 + riga)), QColor(Qt::magenta));
        QCOMPARE(QColor(img.pixel(3, 1 + righe)), QColor(Qt::magenta));
    }

    void NoRowsNothingDrawn() {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        {
            QPainter p(&img);
            // A bottom equal to the top, or above it, paints no row and does not fail.
            DisegnaGradiente(p, 0, 2, 4, 2, Qt::black, Qt::white);
            DisegnaGradiente(p, 0, 3, 4, 1, Qt::black, Qt::white);
        }
        for (int y = 0; y < 4; ++y) QCOMPARE(QColor(img.pixel(1, y)), QColor(Qt::magenta));
    }

    // The band and the body as painted on the frame.
    void BandAndBody() {
        Panel panel;
        panel.SetTitolo("");
        panel.SetColoreTop(Qt::black);
        panel.SetColoreBottom(Qt::white);
        panel.SetColoreBordo(QColor(255, 0, 0));
        panel.resize(60, 60);
        const QImage img = panel.grab().toImage();
        const int b = Panel::AltezzaBandaPixel();
        QCOMPARE(b, 18);
        // Inside the border: the band's rows, then the divider, then the body from its top.
        for (int i = 1; i < b - 1; ++i) {
            // Band row i counts from the frame's top edge over 18 steps, so row 9 is 127.
            const int v = i * 255 / b;
            QCOMPARE(QColor(img.pixel(30, i)), QColor(v, v, v));
        }
        // Row 18 is the divider, drawn in the border colour, red here.
        QCOMPARE(QColor(img.pixel(30, b)), QColor(255, 0, 0));
        // The body's gradient starts at row 17 and spans the remaining 43 rows: row 19 is 2*255/43
        // = 11, row 40 is 136, row 58 is 243.
        const int h = 60 - (b - 1);
        for (int y : {b + 1, 40, 58}) {
            const int v = (y - (b - 1)) * 255 / h;
            QCOMPARE(QColor(img.pixel(30, y)), QColor(v, v, v));
        }
        QCOMPARE(QColor(img.pixel(0, 40)), QColor(255, 0, 0));
        QCOMPARE(QColor(img.pixel(59, 40)), QColor(255, 0, 0));
        QCOMPARE(QColor(img.pixel(30, 59)), QColor(255, 0, 0));
    }

    // A frame only 10 high shows band steps of 255/18 in rows 1 to 8; no body gradient is squeezed
    // into what is left.
    void LowFrameShowsTheBandOnly() {
        Panel panel;
        panel.SetTitolo("");
        panel.SetColoreTop(Qt::black);
        panel.SetColoreBottom(Qt::white);
        panel.resize(40, 10);
        const QImage img = panel.grab().toImage();
        for (int i = 1; i < 9; ++i) {
            const int v = i * 255 / 18;  // the band's steps, not a body's
            QCOMPARE(QColor(img.pixel(20, i)), QColor(v, v, v));
        }
    }

    void DefaultsOfANewFrame() {
        Panel panel;
        QCOMPARE(panel.Titolo(), QString("Kestrel Frame"));
        QCOMPARE(panel.ColoreBordo(), QColor(0, 0, 0));
        QCOMPARE(panel.ColoreTitolo(), QColor(0, 0, 0));
        QCOMPARE(panel.ColoreTop(), QColor(255, 255, 255));
        QCOMPARE(panel.ColoreBottom(), QColor(218, 233, 243));
        QVERIFY(panel.Font().bold());
        QCOMPARE(panel.Font().pointSizeF(), 8.0);
        QCOMPARE(panel.Font().family(), QString("Tahoma"));
        QVERIFY(panel.Picture().isNull());
        QVERIFY(panel.RettangoloIcona().isEmpty());
        QCOMPARE(panel.SinistraTitolo(), 100.0);
        QVERIFY(panel.Enabled());
    }

    void IconPlaceAndTitle_data() {
        QTest::addColumn<QSize>("immagine");
        QTest::addColumn<QRectF>("icona");
        QTest::addColumn<double>("titolo");
        // The picture is scaled to fit a 220 square from (30, 30) keeping its shape, and the title
        // begins 130 past the icon's right edge: 30 + 220 + 130 = 380, 30 + 110 + 130 = 270.
        QTest::newRow("square") << QSize(32, 32) << QRectF(30, 30, 220, 220) << 380.0;
        QTest::newRow("twice as high") << QSize(16, 32) << QRectF(30, 30, 110, 220) << 270.0;
        QTest::newRow("twice as wide") << QSize(32, 16) << QRectF(30, 30, 220, 110) << 380.0;
        // With no picture the icon rectangle is empty and the title starts at 100.
        QTest::newRow("none") << QSize() << QRectF() << 100.0;
    }
    void IconPlaceAndTitle() {
        QFETCH(QSize, immagine);
        QFETCH(QRectF, icona);
        QFETCH(double, titolo);
        Panel panel;
        if (immagine.isValid()) {
            QPixmap pm(immagine);
            pm.fill(Qt::blue);
            panel.SetPicture(pm);
        }
        QCOMPARE(panel.RettangoloIcona(), icona);
        QCOMPARE(panel.SinistraTitolo(), titolo);
        // The icon is painted where it is placed.
        if (immagine.isValid()) {
            panel.resize(120, 40);
            const QImage img = panel.grab().toImage();
            // In a 120 by 40 frame, pixel (4, 4) lies inside the painted icon.
            QCOMPARE(QColor(img.pixel(4, 4)), QColor(Qt::blue));
        }
    }

    void EnabledReachesEveryControlInside() {
        Panel panel;
        auto* testo = new QLineEdit(&panel);
        auto* pulsante = new QPushButton("Ok", &panel);
        auto* casella = new QCheckBox(&panel);
        casella->setEnabled(false);  // disabled on its own beforehand

        panel.SetEnabled(false);
        QVERIFY(!panel.Enabled());
        for (QWidget* w : {static_cast<QWidget*>(testo), static_cast<QWidget*>(pulsante),
                           static_cast<QWidget*>(casella)})
            QVERIFY(!w->isEnabled());

        // Enabling again enables every child, including the check box that was disabled on its
        // own, so earlier disabled states are not kept.
        panel.SetEnabled(true);
        QVERIFY(panel.Enabled());
        for (QWidget* w : {static_cast<QWidget*>(testo), static_cast<QWidget*>(pulsante),
                           static_cast<QWidget*>(casella)})
            QVERIFY(w->isEnabled());
    }
};

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
