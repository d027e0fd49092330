// Every window as it first opens, at the screen's scale (run at 100 % and again at 200 %,
// QT_SCALE_FACTOR=2, by CTest): on the screen, no control outside its window or smaller than
// its text needs, labels beside or just above their fields, and a title the window is wide
// enough to show. A picture of each goes to test-artifacts/windows-<scale>/.

#include "ProgramWindows.h"
#include "SpeakingFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

QString nameOf(const QWidget *w)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Inside something that scrolls or lists: laid out by its view, not by the window.
bool insideAView(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QTabBar *>(p) ||
            qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p))
            return true;
    return false;
}

// The width a control's words need; 0 for controls that may be narrower than their text.
int neededWidth(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull() ? 0 : l->sizeHint().width();
    if (qobject_cast<const QAbstractButton *>(w) && !static_cast<const QAbstractButton *>(w)->text().isEmpty())
        return w->minimumSizeHint().width();
    // A field shows a path or a phrase whole, not a dozen characters of it.
    if (qobject_cast<const QLineEdit *>(w))
        return w->sizeHint().width();
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return w->minimumSizeHint().width();
    return 0;
}

// What is wrong with the layout of `window` as shown.
QStringList problemsOf(QWidget *window)
{
    QStringList problems;
    const QRect screen = window->screen()->availableGeometry();
    if (!screen.contains(window->frameGeometry()))
        problems << QStringLiteral("the window (%1,%2 %3×%4) is not all on the screen (%5×%6)")
                        .arg(window->frameGeometry().x())
                        .arg(window->frameGeometry().y())
                        .arg(window->frameGeometry().width())
                        .arg(window->frameGeometry().height())
                        .arg(screen.width())
                        .arg(screen.height());
    // Title bars show the title (with the program's name after it) in about the program's font
    // made bold, beside an icon and three buttons.
    QString title = window->windowTitle();
    if (!title.endsWith(QLatin1String("Lectavox")))
        title += QStringLiteral(" \u2014 Lectavox");
    QFont bold = window->font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(title) + 5 * QFontMetrics(bold).height();
    if (window->width() < titleWidth)
        problems << QStringLiteral("the title \"%1\" needs %2 px, the window is %3 wide").arg(title).arg(titleWidth).arg(window->width());
    const QRect inside = window->rect();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || insideAView(w, window))
            continue;
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(at))
            problems << QStringLiteral("%1 lies outside the window").arg(nameOf(w));
        if (const int need = neededWidth(w); w->width() < need)
            problems << QStringLiteral("%1 is %2 px wide of the %3 its text needs").arg(nameOf(w)).arg(w->width()).arg(need);
        if (w->height() < w->minimumSizeHint().height() && neededWidth(w) > 0)
            problems << QStringLiteral("%1 is %2 px high of %3").arg(nameOf(w)).arg(w->height()).arg(w->minimumSizeHint().height());
        // A path or phrase field is not outdone by the button beside it ("Browse").
        if (qobject_cast<QLineEdit *>(w))
            for (QPushButton *b : window->findChildren<QPushButton *>()) {
                const QRect r(b->mapTo(window, QPoint(0, 0)), b->size());
                if (b->isVisibleTo(window) && r.left() > at.right() && r.left() - at.right() < 2 * at.height() &&
                    r.center().y() >= at.top() && r.center().y() <= at.bottom() && r.width() > at.width())
                    problems << QStringLiteral("%1 is narrower (%2 px) than the button beside it (%3 px)").arg(nameOf(w)).arg(at.width()).arg(r.width());
            }
        // A label names the field beside it or just below it.
        auto *label = qobject_cast<QLabel *>(w);
        QWidget *field = label ? label->buddy() : nullptr;
        if (field && field->isVisibleTo(window)) {
            const QRect f(field->mapTo(window, QPoint(0, 0)), field->size());
            const bool beside = at.right() < f.left() && std::abs(at.center().y() - f.center().y()) <= f.height() / 2;
            const bool above = at.bottom() < f.top() && f.top() - at.bottom() <= at.height() &&
                               at.left() < f.right() && f.left() < at.right() + at.width();
            // A label stretched higher than its lines puts its words away from the field.
            const int lines = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            if ((!beside && !above) || (!beside && label->height() > lines + label->fontMetrics().height()))
                problems << QStringLiteral("%1 is far from its field %2").arg(nameOf(w), nameOf(field));
        }
    }
    return problems;
}

class WindowsFit : public SpeakingFixture {};

TEST_F(WindowsFit, EveryWindowFitsItsControlsAndTheScreen)
{
    const int scale = qRound(form->devicePixelRatioF() * 100);
    const QString pictures = testsupport::buildDir() + QStringLiteral("/test-artifacts/windows-%1").arg(scale);
    QDir().mkpath(pictures);
    QTemporaryDir work;
    testsupport::WindowInputs inputs;
    auto windows = testsupport::programWindows(*form, inputs, work.path());
    windows.insert(windows.begin(), nullptr); // the main window, owned by the fixture
    QStringList problems;
    for (auto &owned : windows) {
        QWidget *window = owned ? owned.get() : form.get();
        if (owned) {
            if (auto *options = qobject_cast<TBasePrefForm *>(window))
                options->Prepare(); // as opening it does
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << nameOf(window).toStdString();
        }
        const QString name = QString::fromLatin1(window->metaObject()->className());
        // Each page of a window with pages.
        auto *pages = window->findChild<QTabWidget *>();
        for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
            if (pages)
                pages->setCurrentIndex(page);
            QTest::qWait(50);
            const QString shot = pages ? name + QStringLiteral("-%1").arg(page + 1) : name;
            EXPECT_TRUE(window->grab().save(pictures + u'/' + shot + QStringLiteral(".png"))) << shot.toStdString();
            for (const QString &p : problemsOf(window))
                problems << shot + QStringLiteral(": ") + p;
        }
        if (owned)
            window->hide();
    }
    EXPECT_TRUE(problems.isEmpty()) << "at " << scale << " %:\n" << problems.join(u'\n').toStdString();
}

} // namespace
