#include "gui/PrefDialog.h"

#include "settings/PreferenceUnit.h"
#include "util/QuillonTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char *const kSetting = "setting";
const char *const kValue = "settingValue";

// The controls of a panel bound to a setting: its direct children with a `setting`.
QList<QWidget *> boundControls(const QWidget *panel)
{
    QList<QWidget *> out;
    for (QWidget *w : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->property(kSetting).toString().isEmpty())
            out << w;
    return out;
}

// Loading and saving by control type; other types are not bound.
void load(QWidget *w, const QVariant &v, TPreferences &prefs, const QString &name)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(v.toString());
    else if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setChecked(v.toBool());
    else if (auto *s = qobject_cast<QSlider *>(w))
        s->setValue(v.toInt());
    else if (auto *n = qobject_cast<QSpinBox *>(w))
        n->setValue(v.toInt());
    else if (auto *l = qobject_cast<QListWidget *>(w)) {
        l->clear();
        l->addItems(prefs.GetList(name));
    } else if (auto *b = qobject_cast<QComboBox *>(w)) {
        // The last item of that text; none when no item has it.
        int found = -1;
        for (int i = 0; i < b->count(); ++i)
            if (b->itemText(i) == v.toString())
                found = i;
        b->setCurrentIndex(found);
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        for (QRadioButton *r : g->findChildren<QRadioButton *>())
            r->setChecked(r->property(kValue).toString() == v.toString());
    }
}

void save(QWidget *w, TPreferences &prefs, const QString &name)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        prefs.SetValue(name, e->text());
    else if (auto *c = qobject_cast<QCheckBox *>(w))
        prefs.SetValue(name, c->isChecked());
    else if (auto *s = qobject_cast<QSlider *>(w))
        prefs.SetValue(name, s->value());
    else if (auto *n = qobject_cast<QSpinBox *>(w))
        prefs.SetValue(name, n->value());
    else if (auto *l = qobject_cast<QListWidget *>(w)) {
        QStringList &list = prefs.GetList(name);
        list.clear();
        for (int i = 0; i < l->count(); ++i)
            list << l->item(i)->text();
    } else if (auto *b = qobject_cast<QComboBox *>(w))
        prefs.SetValue(name, b->currentText());
    else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        for (QRadioButton *r : g->findChildren<QRadioButton *>())
            if (r->isChecked())
                prefs.SetValue(name, r->property(kValue));
    }
}

} // namespace

TBasePrefForm::TBasePrefForm(TPreferences &prefs, QWidget *parent) : QDialog(parent), m_prefs(prefs)
{
    setWindowTitle(tr("Setting Preferences"));
    auto *column = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl"));
    Pages->setAccessibleName(tr("Option pages"));
    column->addWidget(Pages);
    auto *buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton(QDialogButtonBox::Ok);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    column->addWidget(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TBasePrefForm::okButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(Pages, &QTabWidget::currentChanged, this, &TBasePrefForm::pageChanging);
}

QWidget *TBasePrefForm::AddPanel(int tab, const QString &caption, const char *objectName)
{
    // Owned by the window until a page takes it.
    auto *panel = new QWidget(this);
    panel->hide();
    panel->setObjectName(QLatin1String(objectName));
    panel->setProperty("tab", tab);
    panel->setProperty("caption", caption);
    panel->setAccessibleName(caption);
    Panels << panel;
    return panel;
}

void TBasePrefForm::Bind(QWidget *control, const char *name) { control->setProperty(kSetting, QLatin1String(name)); }

void TBasePrefForm::SetRadioValue(QRadioButton *button, const QVariant &value) { button->setProperty(kValue, value); }

QStringList TBasePrefForm::BoundSettings() const
{
    QStringList names;
    for (const QWidget *panel : Panels)
        for (const QWidget *w : boundControls(panel))
            names << w->property(kSetting).toString();
    return names;
}

int TBasePrefForm::Execute()
{
    Prepare();
    return exec();
}

void TBasePrefForm::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    LoadValues();
    // The panels in the order of their tabs.
    QList<QWidget *> ordered = Panels;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QWidget *a, const QWidget *b) { return a->property("tab").toInt() < b->property("tab").toInt(); });
    {
        const QSignalBlocker quiet(Pages);
        for (QWidget *panel : ordered)
            if (panel->property("tab").toInt() > 0) {
                // The controls stay together at the top of a page taller than they need.
                if (auto *column = qobject_cast<QBoxLayout *>(panel->layout()))
                    column->addStretch(1);
                Pages->addTab(panel, panel->property("caption").toString());
            }
        Pages->setCurrentIndex(0);
    }
    // Every tab's caption in view.
    setMinimumWidth(Pages->tabBar()->sizeHint().width() + 40);
    m_shownPage = 0;
}

void TBasePrefForm::LoadValues()
{
    m_prefs.Load();
    CustomLoadValues();
    for (QWidget *panel : std::as_const(Panels)) {
        if (panel->property("tab").toInt() == 0)
            continue;
        for (QWidget *w : boundControls(panel)) {
            const QString name = w->property(kSetting).toString();
            const QSignalBlocker quiet(w);
            load(w, m_prefs.IsRegistered(name) ? m_prefs.GetValue(name) : QVariant(), m_prefs, name);
        }
    }
}

void TBasePrefForm::SaveValues()
{
    for (QWidget *panel : std::as_const(Panels))
        if (panel->property("tab").toInt() != 0)
            for (QWidget *w : boundControls(panel))
                save(w, m_prefs, w->property(kSetting).toString());
    CustomSaveValues();
    m_prefs.Save();
    m_prefs.MarkStartupSaved();
    m_prefs.Load();
}

bool TBasePrefForm::ValidateControl(QWidget *) { return true; }

bool TBasePrefForm::Refuse(QWidget *control, const QString &message)
{
    QuillonTools::MessageDialog(message, windowTitle(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK), this);
    control->setFocus();
    return false;
}

bool TBasePrefForm::ValidatePanel(QWidget *panel)
{
    for (QWidget *w : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!ValidateControl(w))
            return false;
    return true;
}

void TBasePrefForm::pageChanging(int index)
{
    // The page being left must pass its checks; else it comes back.
    QWidget *left = Pages->widget(m_shownPage);
    if (left && m_shownPage != index && !ValidatePanel(left)) {
        const QSignalBlocker quiet(Pages);
        Pages->setCurrentIndex(m_shownPage);
        return;
    }
    m_shownPage = index;
}

void TBasePrefForm::okButtonClick()
{
    if (QWidget *page = Pages->currentWidget(); page && !ValidatePanel(page))
        return;
    SaveValues();
    accept();
}
