#include "gui/Announcer.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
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

class ComboBoxChanges : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo || combo->isEditable() || combo->property(kFollowed).toBool())
            return false;
        combo->setProperty(kFollowed, true);
        auto *out = new Announcer(combo);
        QObject::connect(combo, &QComboBox::currentIndexChanged, out, [combo, out] {
            // A choice in the open list is said by the list itself.
            if (combo->hasFocus() && !(combo->view() && combo->view()->isVisible()))
                out->Say(combo->currentText(), Announcer::kComboDelayMs);
        });
        return false;
    }

private:
    static constexpr const char *kFollowed = "lectavoxSaysChoice";
};

} // namespace

void Announcer::FollowComboBoxes(QCoreApplication *app)
{
    static const char *const installed = "lectavoxFollowsComboBoxes";
    if (app->property(installed).toBool())
        return;
    app->setProperty(installed, true);
    app->installEventFilter(new ComboBoxChanges(app));
}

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
