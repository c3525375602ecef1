/*
 * Registers the program's own controls with Qt Designer. ControlliAmbrix builds one
 * ControlloDesigner per control, each holding its class name, header, description, default
 * property XML and a lambda that creates the widget. domXml hands Designer the XML it places on a
 * form. The first initialize registers, once per process, a FabbricaMenuStile that gives
 * MaskValuta and Panel a task-menu entry; its MenuStile opens a style page on the selected control
 * and writes the changes back through the form.
 */
#include "controls/designer/ambrix_designer.h"

#include <QAction>
#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QExtensionManager>
#include <memory>

#include "controls/date_picker.h"
#include "controls/dbcombo.h"
#include "controls/mask_valuta.h"
#include "controls/pagine_stile.h"
#include "controls/panel.h"

namespace ambrix {

ControlloDesigner::ControlloDesigner(const QString& nome, const QString& include,
                                     const QString& descrizione, bool contenitore,
                                     const QString& proprieta, Fabbrica fabbrica, QObject* parent)
    : QObject(parent),
      nome_(nome),
      include_(include),
      descrizione_(descrizione),
      proprieta_(proprieta),
      contenitore_(contenitore),
      fabbrica_(std::move(fabbrica)) {}

QString ControlloDesigner::domXml() const {
    // The object name is the class name after its last "::" with the first letter lowered, so
    // "ambrix::DBCombo" gives "dBCombo".
    QString oggetto = nome_.section("::", -1);
    oggetto[0] = oggetto[0].toLower();
    return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\">%3</widget></ui>")
        .arg(nome_, oggetto, proprieta_);
}

void ControlloDesigner::initialize(QDesignerFormEditorInterface* core) {
    // inizializzato_ belongs to each instance, while registrato is shared by all of them, so the
    // four controls register a single factory between them.
    if (inizializzato_) return;
    inizializzato_ = true;
    // One factory serves both pages; registering it once is enough.
    static bool registrato = false;
    if (core && !registrato) {
        registrato = true;
        QExtensionManager* manager = core->extensionManager();
        manager->registerExtensions(new FabbricaMenuStile(manager), Q_TYPEID(QDesignerTaskMenuExtension));
    }
}

namespace {

// Places the new control at the form's origin with the given size; DBCombo, for example, starts at
// 160 by 21 pixels.
QString Geometria(int larghezza, int altezza) {
    return QStringLiteral(
               "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>%1</width>"
               "<height>%2</height></rect></property>")
        .arg(larghezza)
        .arg(altezza);
}

}  // namespace

ControlliAmbrix::ControlliAmbrix(QObject* parent) : QObject(parent) {
    // Panel is the only one passed true for contenitore, so it alone can hold other controls on a
    // form.
    controlli_.append(new ControlloDesigner(
        "ambrix::Panel", "controls/panel.h", QString::fromUtf8("Cornice con titolo"), true,
        Geometria(200, 120), [](QWidget* p) { return new Panel(p); }, this));
    controlli_.append(new ControlloDesigner(
        "ambrix::MaskValuta", "controls/mask_valuta.h", QString::fromUtf8("Casella importo"),
        false, Geometria(120, 21), [](QWidget* p) { return new MaskValuta(p); }, this));
    controlli_.append(new ControlloDesigner(
        "ambrix::DBCombo", "controls/dbcombo.h", QString::fromUtf8("Elenco di ricerca"), false,
        Geometria(160, 21), [](QWidget* p) { return new DBCombo(p); }, this));
    controlli_.append(new ControlloDesigner(
        "ambrix::DatePicker", "controls/date_picker.h",
        QString::fromUtf8("Casella data con calendario"), false, Geometria(89, 21),
        [](QWidget* p) { return new DatePicker(p); }, this));
}

MenuStile::MenuStile(QWidget* controllo, QObject* parent)
    : QObject(parent), controllo_(controllo), azione_(new QAction(QString::fromUtf8("Stile…"), this)) {
    connect(azione_, &QAction::triggered, this, &MenuStile::Apri);
}

void MenuStile::Apri() {
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(controllo_);
    // The page works on the first selected control of this kind.
    QWidget* bersaglio = controllo_;
    if (form && form->cursor()) {
        QDesignerFormWindowCursorInterface* cursore = form->cursor();
        for (int i = 0; i < cursore->selectedWidgetCount(); ++i) {
            QWidget* w = cursore->selectedWidget(i);
            if (w && w->metaObject() == controllo_->metaObject()) {
                bersaglio = w;
                break;
            }
        }
    }
    std::unique_ptr<PaginaStile> pagina;
    // Any target that is not a MaskValuta gets the Panel page; the factory below builds menus only
    // for these two classes.
    if (qobject_cast<MaskValuta*>(bersaglio))
        pagina = std::make_unique<ppMaskValuta>(form);
    else
        pagina = std::make_unique<ppPanel>(form);
    if (form && form->cursor()) {
        // Through the property sheet, so that Designer records each change for undo.
        pagina->SetScrittore([form](QObject* o, const char* nome, const QVariant& v) {
            // Objects that are not widgets are skipped, since the cursor sets properties only on
            // widgets.
            if (auto* w = qobject_cast<QWidget*>(o)) form->cursor()->setWidgetProperty(w, nome, v);
        });
    }
    pagina->SelectionChanged({bersaglio});
    pagina->exec();
}

QObject* FabbricaMenuStile::createExtension(QObject* oggetto, const QString& iid,
                                            QObject* parent) const {
    // Any other extension kind gets nothing, and DBCombo and DatePicker get no style menu.
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension)) return nullptr;
    if (auto* m = qobject_cast<MaskValuta*>(oggetto)) return new MenuStile(m, parent);
    if (auto* p = qobject_cast<Panel*>(oggetto)) return new MenuStile(p, parent);
    return nullptr;
}

}  // namespace ambrix
