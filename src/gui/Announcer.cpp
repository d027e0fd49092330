#include "gui/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>

namespace {

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const Announcer *>(widget())->Said();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *announcerFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("Announcer") && object && object->isWidgetType())
        return new AnnouncerAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(announcerFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("Announcer"));
    setFixedSize(1, 1); // nothing to see: the words are for screen readers
    setFocusPolicy(Qt::NoFocus);
    hide();
    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    connect(m_delay, &QTimer::timeout, this, &Announcer::present);
}

void Announcer::Say(const QString &text, int delayMs)
{
    if (m_delay->isActive() && !m_text.isEmpty()) {
        m_text += QStringLiteral(". ") + text;
        delayMs = qMin(delayMs, m_delay->remainingTime());
    } else {
        m_text = text;
    }
    // Usually said a moment later: a result comes with a burst of other changes (buttons
    // enabled, the status line), and a screen reader drops what comes in such a flood of events.
    m_delay->start(qMax(0, delayMs));
}

void Announcer::present()
{
    // Shown anew each time: that is what a screen reader presents.
    hide();
    show();
    if (QAccessible::isActive()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    Q_EMIT presented(m_text);
}
