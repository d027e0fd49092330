#include "gui/ArticleListAccessible.h"

#include "articles/MemoListBoxUnit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>

namespace gui {

namespace {

const TMemoListBox *listOf(const QWidget *panel)
{
    return panel ? qobject_cast<const TMemoListBox *>(panel->parentWidget()) : nullptr;
}

bool multi(const QWidget *panel)
{
    const TMemoListBox *list = listOf(panel);
    return list && list->MultiArticle;
}

// The panel that holds the articles' frames.
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Client) {}
    QAccessible::Role role() const override { return multi(widget()) ? QAccessible::List : QAccessible::Client; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && multi(widget()))
            return QCoreApplication::translate("ArticleListAccessible", "Articles");
        return QAccessibleWidget::text(t);
    }
};

// One article's frame.
class ArticleAccessible : public QAccessibleWidget {
public:
    explicit ArticleAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Border) {}
    QAccessible::Role role() const override { return multi(panel()) ? QAccessible::ListItem : QAccessible::Border; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && multi(panel()))
            return entry()->Title;
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (const TMemoListBox *list = listOf(panel()); list && list->MultiArticle) {
            s.selectable = true;
            s.selected = list->CurrentEntry == entry();
        }
        return s;
    }

private:
    TMemoEntry *entry() const { return static_cast<TMemoEntry *>(widget()); }
    QWidget *panel() const { return widget()->parentWidget(); }
};

QAccessibleInterface *factory(const QString &key, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    if (key == QLatin1String("TMemoEntry") && listOf(w->parentWidget()))
        return new ArticleAccessible(w);
    if (key == QLatin1String("QWidget") && w->objectName() == QLatin1String("ArticlePanel") && listOf(w))
        return new PanelAccessible(w);
    return nullptr;
}

} // namespace

void InstallArticleListAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void ReportShownArticle(QWidget *previous, QWidget *current)
{
    if (!QAccessible::isActive() || previous == current)
        return;
    QAccessible::State selected;
    selected.selected = true;
    for (QWidget *w : {previous, current})
        if (w) {
            QAccessibleStateChangeEvent event(w, selected);
            QAccessible::updateAccessibility(&event);
        }
}

} // namespace gui
