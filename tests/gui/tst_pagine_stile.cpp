// The "Stile" pages without Designer: filled from the first selected control, written back
// in order on Apply, refusing a length or a default that is no number before writing
// anything. With $AMBRIX_SCHERMATE set it also leaves pictures of both pages there.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

#include "controls/mask_valuta.h"
#include "controls/pagine_stile.h"
#include "controls/panel.h"
#include "core/valuta.h"

using namespace ambrix;

class TestPagineStile : public QObject {
    Q_OBJECT
private slots:
    // Fixing the default locale to US English shows that the comma in "12,5" and "€ 12,50" below
    // comes from the page and the box themselves, since that locale would write a point.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Two boxes are selected but only the first is read: every expected value below is the first
    // box's, and the second box's "£" never reaches the page.
    void FillsFromTheFirstSelected() {
        MaskValuta primo, secondo;
        primo.SetTipo(MaskValuta::kNegativi);
        primo.SetPredefinito(12.5);
        primo.SetMaxLength(9);
        primo.SetLocked(true);
        primo.SetToolTipText("Importo lordo");
        primo.SetAlignmentCode(2);
        primo.SetAppearance(0);
        secondo.SetSimbolo(QString::fromUtf8("£"));
        ppMaskValuta pagina;
        pagina.SelectionChanged({&primo, &secondo});
        QCOMPARE(pagina.cmbTipo->currentText(), QString("Negativi"));
        QCOMPARE(pagina.txtPredefinito->text(), QString("12,5"));
        QCOMPARE(pagina.txtMaxLength->text(), QString("9"));
        QCOMPARE(pagina.txtToolTipText->text(), QString("Importo lordo"));
        // The first box never set a symbol, so "€" here is its own starting symbol, not the second
        // box's.
        QCOMPARE(pagina.txtSimbolo->text(), QString::fromUtf8("€"));
        QVERIFY(pagina.chkLocked->isChecked());
        QVERIFY(pagina.chkEnabled->isChecked());
        QVERIFY(pagina.chkVisible->isChecked());
        QCOMPARE(pagina.Opt_Allineamento->checkedId(), 2);
        QCOMPARE(pagina.Opt_Stile->checkedId(), 0);
        // The first box's border style was never set, so button 1 reflects a new box's starting
        // border.
        QCOMPARE(pagina.Opt_Bordo->checkedId(), 1);
        // Filling is no edit.
        QVERIFY(!pagina.Changed());
        // Any edit after filling, here the symbol, is enough to mark the page changed.
        pagina.txtSimbolo->setText("$");
        QVERIFY(pagina.Changed());

        // Apply changes only the first box.
        pagina.cmbTipo->setCurrentIndex(1);  // "Positivi"
        // An empty string from Apply means success; a refusal returns a message naming the field.
        QCOMPARE(pagina.Apply(), QString());
        QCOMPARE(primo.Tipo(), 1);
        QCOMPARE(primo.Simbolo(), QString("$"));
        // The second box keeps both its "£" and its Tipo 0, so Apply writes to the first selected
        // box only.
        QCOMPARE(secondo.Simbolo(), QString::fromUtf8("£"));
        QCOMPARE(secondo.Tipo(), 0);
        QVERIFY(!pagina.Changed());
    }

    // Applying a default also replaces the box's current amount, 99 here, and its shown text.
    void DefaultBecomesTheAmount() {
        MaskValuta box;
        box.SetValore(99);
        ppMaskValuta pagina;
        pagina.SelectionChanged({&box});
        pagina.txtPredefinito->setText("12,5");
        QCOMPARE(pagina.Apply(), QString());
        QCOMPARE(box.Predefinito(), 12.5);
        QCOMPARE(box.getValore(), 12.5);
        // The shown text is the symbol, one blank and the amount with two decimals after a comma:
        // 12.5 becomes "€ 12,50".
        QCOMPARE(box.Text1()->text(), QString::fromUtf8("€ 12,50"));

        // Without a symbol the amount stands behind a single blank.
        pagina.txtSimbolo->clear();
        // With the symbol emptied the leading blank stays, giving " 12,50".
        QCOMPARE(pagina.Apply(), QString());
        QCOMPARE(box.Text1()->text(), QString(" 12,50"));
    }

    // Each setting is written by name, in the order the box's own rules need.
    void WritesElevenSettingsInOrder() {
        MaskValuta box;
        ppMaskValuta pagina;
        QStringList scritti;
        // The writer sees each setting's name before the box does; forwarding to setProperty keeps
        // the box's real change, so the checks after Apply still hold.
        pagina.SetScrittore([&](QObject* o, const char* nome, const QVariant& v) {
            scritti << nome;
            o->setProperty(nome, v);
        });
        pagina.SelectionChanged({&box});
        // A partial check is written as false, as the check of Enabled below shows.
        pagina.chkEnabled->setCheckState(Qt::PartiallyChecked);  // counts as unchecked
        pagina.Opt_Bordo->button(0)->setChecked(true);
        QCOMPARE(pagina.Apply(), QString());
        // Eleven names, each once, in this exact order; a reordering in the page fails this
        // comparison even when every value ends up right.
        QCOMPARE(scritti, QStringList({"Enabled", "Visible", "Locked", "MaxLength", "ToolTipText",
                                       "Predefinito", "Appearance", "BorderStyle", "Alignment",
                                       "Tipo", "Simbolo"}));
        QVERIFY(!box.Enabled());
        QCOMPARE(box.BorderStyle(), 0);
        // Border style 0 takes the frame off the box's text field.
        QVERIFY(!box.Text1()->hasFrame());
    }

    // A length or a default that is no number stops Apply before anything is written.
    void RefusesTextsThatAreNoNumber_data() {
        QTest::addColumn<QString>("lunghezza");
        QTest::addColumn<QString>("predefinito");
        QTest::addColumn<QString>("campo");
        // An empty length is refused rather than read as zero.
        QTest::newRow("empty length") << ""
                                      << "0"
                                      << "Lunghezza Massima:";
        QTest::newRow("letters in the length") << "dieci"
                                               << "0"
                                               << "Lunghezza Massima:";
        // Each row spoils one field while the other holds a valid "0", so the message must name
        // the spoiled one.
        QTest::newRow("empty default") << "0"
                                       << ""
                                       << "Valore Predefinito:";
        QTest::newRow("letters in the default") << "0"
                                                << "12,5 euro"
                                                << "Valore Predefinito:";
    }
    void RefusesTextsThatAreNoNumber() {
        QFETCH(QString, lunghezza);
        QFETCH(QString, predefinito);
        QFETCH(QString, campo);
        MaskValuta box;
        // Locked goes from false to true so there is a real setting to write; the count of zero
        // then shows nothing was written, not that nothing changed.
        box.SetLocked(false);
        ppMaskValuta pagina;
        int scritture = 0;
        pagina.SetScrittore([&](QObject*, const char*, const QVariant&) { ++scritture; });
        pagina.SelectionChanged({&box});
        pagina.chkLocked->setChecked(true);
        pagina.txtMaxLength->setText(lunghezza);
        pagina.txtPredefinito->setText(predefinito);
        const QString errore = pagina.Apply();
        QVERIFY(errore.contains(campo));
        QCOMPARE(scritture, 0);
        // A refused Apply leaves the page changed, so the edit is not lost.
        QVERIFY(pagina.Changed());
    }

    void PanelTitle() {
        Panel primo, secondo;
        primo.SetTitolo("Dati generali");
        ppPanel pagina;
        pagina.SelectionChanged({&primo, &secondo});
        QCOMPARE(pagina.txtTitolo->text(), QString("Dati generali"));
        QVERIFY(!pagina.Changed());
        pagina.txtTitolo->setText("Pensioni");
        QVERIFY(pagina.Changed());
        QCOMPARE(pagina.Apply(), QString());
        QCOMPARE(primo.Titolo(), QString("Pensioni"));
        // The second frame keeps a new frame's title, so Apply writes only to the first selected
        // frame.
        QCOMPARE(secondo.Titolo(), QString("Kestrel Frame"));
    }

    void Pictures() {
        const QString cartella = qEnvironmentVariable("AMBRIX_SCHERMATE");
        if (cartella.isEmpty()) QSKIP("no picture folder");
        // mkpath creates the folder and any missing parents, so the variable may name a folder
        // that does not exist yet.
        QDir().mkpath(cartella);
        MaskValuta box;
        box.SetPredefinito(12.5);
        ppMaskValuta pagina;
        pagina.SelectionChanged({&box});
        pagina.show();
        // Grabbing waits until the window is exposed, so the picture is of the page as laid out on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&pagina));
        QVERIFY(pagina.grab().save(QDir(cartella).filePath("ppMaskValuta.png")));
        Panel panel;
        ppPanel titolo;
        titolo.SelectionChanged({&panel});
        titolo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&titolo));
        QVERIFY(titolo.grab().save(QDir(cartella).filePath("ppPanel.png")));
    }
};

QTEST_MAIN(TestPagineStile)
#include "tst_pagine_stile.moc"
