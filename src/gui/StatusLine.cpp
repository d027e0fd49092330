#include "gui/StatusLine.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// A label, with a text interface so that text-changed events can be sent.
class StatusLineAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit StatusLineAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value)
            return label()->text();
        return QAccessibleWidget::text(t);
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Read-only text without selection or caret.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return label()->text().mid(start, end - start); }
    int characterCount() const override { return int(label()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QLabel *label() const { return static_cast<QLabel *>(widget()); }
};

QAccessibleInterface *statusLineFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("StatusLine") && object && object->isWidgetType())
        return new StatusLineAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

StatusLine::StatusLine(QWidget *parent) : QLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(statusLineFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void StatusLine::setText(const QString &text)
{
    QLabel::setText(text);
    // Changes made in one go (cleared, then set) are reported once, as the net change.
    if (QAccessible::isActive() && !m_reportPending) {
        m_reportPending = true;
        QMetaObject::invokeMethod(this, &StatusLine::reportChange, Qt::QueuedConnection);
    }
}

void StatusLine::Announce(const QString &text)
{
    QLabel::setText(text);
    reportChange();
    Q_EMIT announced(text);
}

void StatusLine::reportChange()
{
    m_reportPending = false;
    if (!QAccessible::isActive())
        return;
    const QString now = QLabel::text();
    if (now == m_reported)
        return;
    QAccessibleTextUpdateEvent event(this, 0, m_reported, now);
    m_reported = now;
    QAccessible::updateAccessibility(&event);
}
