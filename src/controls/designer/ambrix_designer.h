#pragma once
// The program's controls offered to Qt Designer: their settings are properties in the
// property sheet, and a task-menu entry "Stile…" opens the settings page of the currency
// box and of the titled frame.

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <QDesignerTaskMenuExtension>
#include <QExtensionFactory>
#include <QIcon>
#include <QObject>
#include <functional>

class QAction;
class QDesignerFormEditorInterface;

namespace ambrix {

// One control in Designer's widget box.
class ControlloDesigner : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    using Fabbrica = std::function<QWidget*(QWidget*)>;
    ControlloDesigner(const QString& nome, const QString& include, const QString& descrizione,
                      bool contenitore, const QString& proprieta, Fabbrica fabbrica,
                      QObject* parent);

    QString name() const override { return nome_; }
    QString group() const override { return QStringLiteral("Ambrix"); }
    QIcon icon() const override { return {}; }
    QString toolTip() const override { return descrizione_; }
    QString whatsThis() const override { return descrizione_; }
    bool isContainer() const override { return contenitore_; }
    QWidget* createWidget(QWidget* parent) override { return fabbrica_(parent); }
    QString includeFile() const override { return include_; }
    QString domXml() const override;
    bool isInitialized() const override { return inizializzato_; }
    void initialize(QDesignerFormEditorInterface* core) override;

private:
    QString nome_, include_, descrizione_, proprieta_;
    bool contenitore_;
    Fabbrica fabbrica_;
    bool inizializzato_ = false;
};

// The plugin: the collection of the program's controls.
class ControlliAmbrix : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit ControlliAmbrix(QObject* parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return controlli_; }

private:
    QList<QDesignerCustomWidgetInterface*> controlli_;
};

// "Stile…" in the task menu of a currency box or a titled frame.
class MenuStile : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    MenuStile(QWidget* controllo, QObject* parent);
    QAction* preferredEditAction() const override { return azione_; }
    QList<QAction*> taskActions() const override { return {azione_}; }

private:
    void Apri();
    QWidget* controllo_;
    QAction* azione_;
};

class FabbricaMenuStile : public QExtensionFactory {
    Q_OBJECT
public:
    explicit FabbricaMenuStile(QExtensionManager* parent) : QExtensionFactory(parent) {}

protected:
    QObject* createExtension(QObject* oggetto, const QString& iid, QObject* parent) const override;
};

}  // namespace ambrix
