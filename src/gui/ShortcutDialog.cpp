#include "gui/ShortcutDialog.h"

#include "util/GrabBaseClassUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/os/Exception.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using keymapping::Shortcut;

namespace {

QString captionHeader()
{
    return TShortCutKeyMapping::tr("Menu Selection");
}
QString mappingHeader()
{
    return TShortCutKeyMapping::tr("ShortCut");
}
enum Role { CodeRole = Qt::UserRole, GroupRole, ModifiersRole, MappingRole };

// Every leaf item below `menu`, depth first.
void forEachLeaf(const QMenu *menu, const std::function<void(QAction *)> &f)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            forEachLeaf(a->menu(), f);
        else
            f(a);
    }
}

void forEachLeaf(const QMenuBar *bar, const std::function<void(QAction *)> &f)
{
    for (QAction *top : bar->actions())
        if (top->menu())
            forEachLeaf(top->menu(), f);
}

Shortcut fromSequence(const QKeySequence &k)
{
    Shortcut s;
    if (k.isEmpty())
        return s;
    const QKeyCombination c = k[0];
    const Qt::KeyboardModifiers m = c.keyboardModifiers();
    s.code = keymapping::CodeOfQtKey(c.key(), m & Qt::KeypadModifier);
    s.ctrl = m & Qt::ControlModifier;
    s.alt = m & Qt::AltModifier;
    s.shift = m & Qt::ShiftModifier;
    return s;
}

Shortcut rowShortcut(const QTreeWidgetItem *row)
{
    Shortcut s;
    s.code = row->data(0, CodeRole).toInt();
    const int m = row->data(0, ModifiersRole).toInt();
    s.ctrl = m & 1;
    s.alt = m & 2;
    s.shift = m & 4;
    return s;
}

void setRowShortcut(QTreeWidgetItem *row, const Shortcut &s)
{
    row->setData(0, CodeRole, s.code);
    row->setData(0, ModifiersRole, (s.ctrl ? 1 : 0) | (s.alt ? 2 : 0) | (s.shift ? 4 : 0));
    row->setText(1, keymapping::MappingText(s));
}

class MenuShortcutsFirst : public QObject {
public:
    MenuShortcutsFirst(QMenuBar *menu, std::function<bool(const QObject *)> inEditor)
        : QObject(menu), m_menu(menu), m_inEditor(std::move(inEditor))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::ShortcutOverride || !m_inEditor(watched))
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        const QKeySequence pressed(k->keyCombination());
        bool ours = false;
        forEachLeaf(m_menu, [&](QAction *a) {
            ours = ours || (a->isEnabled() && a->isVisible() && a->shortcut() == pressed);
        });
        if (!ours)
            return false;
        // Not taken by the editor: the shortcut runs.
        e->ignore();
        return true;
    }

private:
    QMenuBar *m_menu;
    std::function<bool(const QObject *)> m_inEditor;
};

// The row of buttons at the foot of both windows: `first` on the left, then "Ok" and "Cancel"
// on the right. Returns Ok.
QPushButton *addButtonRow(QWidget *dialog, QVBoxLayout *column, QPushButton *first, QPushButton **cancelOut)
{
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(TShortCutKeyMapping::tr("Ok"), dialog);
    ok->setObjectName(QStringLiteral("OkButton"));
    auto *cancel = new QPushButton(TShortCutKeyMapping::tr("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(first);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    *cancelOut = cancel;
    return ok;
}

} // namespace

namespace menushortcuts {

QString ItemName(const QAction *a)
{
    const QString hint = a->statusTip().trimmed();
    return hint.isEmpty() ? QString(a->text()).remove(u'&') : a->statusTip();
}

QString MappingName(const QAction *a)
{
    const QVariant name = a->property("mappingName");
    return name.isValid() ? name.toString() : ItemName(a);
}

void SetMappingName(QAction *a, const QString &name)
{
    a->setProperty("mappingName", name);
}

QKeySequence ToSequence(const Shortcut &s)
{
    const int key = keymapping::QtKeyOf(s.code);
    if (!key)
        return QKeySequence();
    int m = 0;
    if (s.ctrl)
        m |= Qt::ControlModifier;
    if (s.alt)
        m |= Qt::AltModifier;
    if (s.shift)
        m |= Qt::ShiftModifier;
    return QKeySequence(key | m);
}

bool ApplyToMenu(QMenuBar *menu, GrabBaseClass &store, const QString &mappingFile)
{
    QHash<QString, Shortcut> map;
    QStringList bad;
    if (!keymapping::Read(store, &map, &bad)) {
        UtilsClass::LogMessageW(QStringLiteral("SetShortCuts: Mapping File ") + mappingFile + QStringLiteral(" holds no shortcuts"));
        return false;
    }
    for (const QString &name : std::as_const(bad))
        UtilsClass::LogMessageW(QStringLiteral("SetShortCuts: no key for ") + name);
    forEachLeaf(menu, [&](QAction *a) {
        const QString name = MappingName(a);
        if (bad.contains(name))
            return; // a damaged entry leaves the item as it is
        const auto it = map.constFind(name);
        a->setShortcut(it == map.constEnd() ? QKeySequence() : ToSequence(*it));
    });
    return true;
}

bool ApplyToMenu(QMenuBar *menu, const QString &mappingFile)
{
    if (!QFile::exists(mappingFile)) {
        UtilsClass::LogMessageW(QStringLiteral("SetShortCuts: Mapping File ") + mappingFile + QStringLiteral(" not found"));
        return false;
    }
    GrabBaseClass store;
    try {
        store.LoadFromFile(mappingFile);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("SetShortCuts: ") + ExceptionText(e));
        return false;
    }
    return ApplyToMenu(menu, store, mappingFile);
}

void PreferMenuShortcuts(QMenuBar *menu, std::function<bool(const QObject *)> inEditor)
{
    qApp->installEventFilter(new MenuShortcutsFirst(menu, std::move(inEditor)));
}

} // namespace menushortcuts

// ---- the edit window --------------------------------------------------------------------

TKeyMappingEditForm::TKeyMappingEditForm(const QString &name, const QString &mappingText, int keyCode,
                                         std::function<QString(const QString &)> conflict, QWidget *parent)
    : QDialog(parent), m_conflict(std::move(conflict))
{
    setObjectName(QStringLiteral("KeyMappingEditForm"));
    setWindowTitle(tr("Shortcut Edit"));
    // Only Ok, Cancel and Escape close it.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *column = new QVBoxLayout(this);
    auto *instructions = new QLabel(tr("Press the combination of keys that you would like to assign to this %1.  "
                                       "For example, press Ctrl+Shift+F1")
                                        .arg(captionHeader()),
                                    this);
    instructions->setWordWrap(true);
    column->addWidget(instructions);
    auto *caption = new QLabel(tr("%1: %2").arg(captionHeader(), name), this);
    caption->setObjectName(QStringLiteral("CaptionLabel"));
    column->addWidget(caption);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(mappingHeader() + u':', this);
    m_field = new QLineEdit(mappingText, this);
    m_field->setObjectName(QStringLiteral("MappingEdit"));
    m_field->setReadOnly(true);
    m_field->setAccessibleName(tr("Shortcut of %1").arg(name));

    m_field->setAccessibleDescription(instructions->text());
    label->setBuddy(m_field);
    row->addWidget(label);
    row->addWidget(m_field, 1);
    column->addLayout(row);
    auto *clear = new QPushButton(tr("Clear"), this);
    clear->setObjectName(QStringLiteral("ClearButton"));
    QPushButton *cancel = nullptr;
    QPushButton *ok = addButtonRow(this, column, clear, &cancel);
    ok->setDefault(true);
    connect(clear, &QPushButton::clicked, this, [this] {
        m_field->clear();
        m_shortcut = Shortcut{};
    });
    connect(ok, &QPushButton::clicked, this, &TKeyMappingEditForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TKeyMappingEditForm::reject);
    // The row as it is, so that Ok without a key press changes nothing.
    m_shortcut.code = keyCode;
    m_shortcut.ctrl = mappingText.contains(QStringLiteral("Ctrl"));
    m_shortcut.alt = mappingText.contains(QStringLiteral("Alt"));
    m_shortcut.shift = mappingText.contains(QStringLiteral("Shift"));
    // Every key combination is seen here before the controls see it.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    m_field->setFocus();
}


bool TKeyMappingEditForm::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, e);
    auto *k = static_cast<QKeyEvent *>(e);
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return false;
    case Qt::Key_Space:
        if (!m_field->hasFocus())
            return false;
        break;
    default:
        break;
    }
    if (e->type() == QEvent::ShortcutOverride) {
        // Taken as a key press here, never as a mnemonic or shortcut.
        e->accept();
        return true;
    }
    const Qt::KeyboardModifiers m = k->modifiers();
    Shortcut s;
    s.code = keymapping::CodeOfQtKey(k->key(), m & Qt::KeypadModifier);
    if (!s.code) {
        QApplication::beep();
        return true;
    }
    s.ctrl = m & Qt::ControlModifier;
    s.alt = m & Qt::AltModifier;
    s.shift = m & Qt::ShiftModifier;
    m_shortcut = s;
    m_field->setText(keymapping::MappingText(s));
    return true;
}

void TKeyMappingEditForm::accept()
{
    const QString text = m_field->text();
    if (!text.trimmed().isEmpty()) {
        const QString other = m_conflict(text);
        if (!other.isEmpty()) {
            QuillonTools::MessageDialog(
                tr("%1 %2 is already assigned to %3 %4").arg(mappingHeader(), text, captionHeader(), other),
                windowTitle(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK), this);
            return;
        }
    }
    QDialog::accept();
}

// ---- the list ---------------------------------------------------------------------------

TShortCutKeyMapping::TShortCutKeyMapping(QMenuBar *menu, const QString &mappingFile, QWidget *parent)
    : QDialog(parent), m_menu(menu), m_file(mappingFile)
{
    setObjectName(QStringLiteral("ShortCutKeyMapping"));
    setWindowTitle(tr("%1 + Shortcuts").arg(QApplication::applicationDisplayName()));
    UtilsClass::LogMessageW(QStringLiteral("Key Mapping File: ") + m_file);
    auto *column = new QVBoxLayout(this);
    auto *label = new QLabel(tr("&Commands and their shortcuts:"), this);
    column->addWidget(label);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ShortcutList"));
    m_list->setHeaderLabels({captionHeader(), mappingHeader()});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setColumnWidth(0, 250);
    m_list->setColumnWidth(1, 100);
    m_list->setMinimumSize(380, 360);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    label->setBuddy(m_list);
    m_list->setAccessibleName(tr("Commands and their shortcuts"));
    column->addWidget(m_list, 1);
    m_popupEdit = new QAction(tr("Edit"), m_list);
    m_popupClear = new QAction(tr("Clear"), m_list);
    m_popupClear->setObjectName(QStringLiteral("ClearItem"));
    m_popupClear->setShortcut(QKeySequence(Qt::Key_Delete));
    m_popupClear->setShortcutContext(Qt::WidgetShortcut);
    m_list->addAction(m_popupEdit);
    m_list->addAction(m_popupClear);
    m_edit = new QPushButton(tr("&Edit"), this);
    m_edit->setObjectName(QStringLiteral("EditButton"));
    QPushButton *cancel = nullptr;
    QPushButton *ok = addButtonRow(this, column, m_edit, &cancel);
    connect(m_edit, &QPushButton::clicked, this, &TShortCutKeyMapping::EditRow);
    connect(m_popupEdit, &QAction::triggered, this, &TShortCutKeyMapping::EditRow);
    connect(m_popupClear, &QAction::triggered, this, &TShortCutKeyMapping::ClearRow);
    connect(m_list, &QTreeWidget::itemActivated, this, [this] {
        if (m_list->currentItem() && m_list->currentItem()->data(0, GroupRole).toBool())
            QApplication::beep();
        else
            EditRow();
    });
    connect(m_list, &QTreeWidget::currentItemChanged, this, &TShortCutKeyMapping::rowChanged);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (SaveMapping())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &TShortCutKeyMapping::reject);
}

void TShortCutKeyMapping::addItems(QMenu *menu)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || m_excluded.contains(a) || !a->isVisible())
            continue;
        if (a->menu()) {
            addItems(a->menu());
            continue;
        }
        auto *row = new QTreeWidgetItem(m_list, {menushortcuts::ItemName(a)});
        row->setData(0, GroupRole, false);
        row->setData(0, MappingRole, menushortcuts::MappingName(a));
        setRowShortcut(row, fromSequence(a->shortcut()));
    }
}

int TShortCutKeyMapping::EditMenuShortcuts()
{
    m_list->clear();
    for (QAction *top : m_menu->actions()) {
        if (!top->menu() || m_excluded.contains(top))
            continue;
        auto *group = new QTreeWidgetItem(m_list, {QString(top->text()).remove(u'&')});
        group->setData(0, GroupRole, true);
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        addItems(top->menu());
    }
    if (m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    rowChanged();
    m_list->setFocus();
    return exec();
}

void TShortCutKeyMapping::rowChanged()
{
    const QTreeWidgetItem *row = m_list->currentItem();
    const bool editable = row && !row->data(0, GroupRole).toBool();
    m_edit->setEnabled(editable);
    m_popupEdit->setEnabled(editable);
    m_popupClear->setEnabled(editable);
}

QString TShortCutKeyMapping::conflictOf(const QString &text, const QTreeWidgetItem *row) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *other = m_list->topLevelItem(i);
        if (other != row && !other->data(0, GroupRole).toBool() &&
            other->data(0, MappingRole) != row->data(0, MappingRole) && other->text(1) == text)
            return other->text(0);
    }
    // Alt and a letter open a menu by its underlined letter.
    for (QAction *top : m_menu->actions()) {
        const QString caption = top->text();
        const qsizetype amp = caption.indexOf(u'&');
        if (amp >= 0 && amp + 1 < caption.size() && text == QStringLiteral("Alt+") + caption.at(amp + 1).toUpper())
            return QString(caption).remove(u'&');
    }
    return QString();
}

void TShortCutKeyMapping::EditRow()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row || row->data(0, GroupRole).toBool())
        return;
    TKeyMappingEditForm edit(row->text(0), row->text(1), row->data(0, CodeRole).toInt(),
                             [this, row](const QString &text) { return conflictOf(text, row); }, this);
    if (edit.exec() == QDialog::Accepted)
        setRowShortcut(row, edit.Result());
    m_list->setFocus();
}

void TShortCutKeyMapping::ClearRow()
{
    if (QTreeWidgetItem *row = m_list->currentItem(); row && !row->data(0, GroupRole).toBool())
        setRowShortcut(row, Shortcut{});
}

bool TShortCutKeyMapping::SaveMapping()
{
    QList<keymapping::Row> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_list->topLevelItem(i);
        if (!row->data(0, GroupRole).toBool())
            rows.append({row->data(0, MappingRole).toString(), rowShortcut(row)});
    }
    GrabBaseClass store;
    try {
        if (QFile::exists(m_file))
            store.LoadFromFile(m_file);
        keymapping::Write(store, rows);
        store.SaveToFile(m_file);
        // The tree just written is what the menu takes.
        menushortcuts::ApplyToMenu(m_menu, store, m_file);
    } catch (const std::exception &e) {
        QuillonTools::MessageDialog(tr("The shortcuts could not be saved to %1:\n%2").arg(m_file, ExceptionText(e)),
                                    windowTitle(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK), this);
        return false;
    }
    return true;
}
