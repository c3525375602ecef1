// The controls' Designer plugin: it loads as Designer loads it and creates each control,
// with the settings a window is designed with among its properties.

#include <QPluginLoader>
#include <QtTest>

#ifdef AMBRIX_DESIGNER_PLUGIN
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#endif

class TestPluginDesigner : public QObject {
    Q_OBJECT
private slots:
    void LoadsAndCreatesEachControl() {
#ifndef AMBRIX_DESIGNER_PLUGIN
        QSKIP("Qt Designer's development files are missing: the plugin is not built");
#else
        QPluginLoader loader(QStringLiteral(AMBRIX_DESIGNER_PLUGIN));
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        auto* collezione = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
        QVERIFY(collezione);
        struct Atteso {
            const char* classe;
            const char* proprieta;  // one of the settings the pages or the windows use
        };
        const Atteso attesi[] = {{"ambrix::Panel", "Titolo"},
                                 {"ambrix::MaskValuta", "Predefinito"},
                                 {"ambrix::DBCombo", "DBTable"},
                                 {"ambrix::DatePicker", "FirstDayOfWeek"}};
        const auto controlli = collezione->customWidgets();
        QCOMPARE(controlli.size(), int(std::size(attesi)));
        QWidget forma;
        for (const Atteso& a : attesi) {
            QDesignerCustomWidgetInterface* c = nullptr;
            for (auto* i : controlli)
                if (i->name() == QLatin1String(a.classe)) c = i;
            QVERIFY2(c, a.classe);
            QVERIFY(c->domXml().contains(QLatin1String(a.classe)));
            QVERIFY(c->includeFile().startsWith("controls/"));
            QWidget* w = c->createWidget(&forma);
            QVERIFY2(w, a.classe);
            QCOMPARE(w->metaObject()->className(), a.classe);
            QVERIFY2(w->metaObject()->indexOfProperty(a.proprieta) >= 0, a.proprieta);
            QCOMPARE(w->parentWidget(), &forma);
        }
        QCOMPARE(controlli[0]->isContainer(), true);
        // The date box's date is a date in Designer's sheet.
        QWidget* data = controlli[3]->createWidget(&forma);
        QVERIFY(data->setProperty("DateSelected", QDate(2008, 1, 1)));
        QCOMPARE(data->property("DateSelected").toDate(), QDate(2008, 1, 1));
#endif
    }
};

QTEST_MAIN(TestPluginDesigner)
#include "tst_plugin_designer.moc"
