#include "gui/HotKeyDialog.h"

#include "settings/ui/WindowPlacement.h"
#include "util/QuillonTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace hotkeys;

namespace {

struct RowInfo {
    const char *label, *list, *name; // caption (with its mnemonic), key list, check boxes' part
};
// In the order of hotkeys::Row.
const RowInfo kRows[RowCount] = {
    {QT_TRANSLATE_NOOP("THotKeyDef1", "&Import New"), "ComboBox1", "Import"},
    {QT_TRANSLATE_NOOP("THotKeyDef1", "&Speak Text"), "ComboBox2", "ReadWindow"},
    {QT_TRANSLATE_NOOP("THotKeyDef1", "&Pause / Resume Speaking"), "ComboBox4", "PauseResume"},
    {QT_TRANSLATE_NOOP("THotKeyDef1", "S&top Speaking"), "ComboBox3", "StopSpeak"},
    {QT_TRANSLATE_NOOP("THotKeyDef1", "P&roofread"), "ComboBox5", "Proofread"}};

} // namespace

THotKeyDef1::THotKeyDef1(const HotKey (&rows)[RowCount], const QString &unavailable, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HotKeyDef"));
    setWindowTitle(tr("HotKey Setup"));
    auto *column = new QVBoxLayout(this);
    if (!unavailable.isEmpty()) {
        auto *why =
            new QLabel(unavailable + tr(": this session does not let programs take keys for the whole desktop. "
                                        "The hotkeys set here are kept and work when Lectavox runs in an X11 session."),
                       this);
        why->setObjectName(QStringLiteral("HotKeysUnavailable"));
        why->setWordWrap(true);
        why->setAccessibleName(tr("Global hotkeys unavailable"));
        why->setAccessibleDescription(why->text());
        column->addWidget(why);
    }
    auto *grid = new QGridLayout;
    column->addLayout(grid);
    const QStringList names = KeyListNames();
    for (int r = 0; r < RowCount; ++r) {
        const QString caption = tr(kRows[r].label);
        const QString plain = QString(caption).remove(u'&');
        auto *label = new QLabel(caption, this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        RowControls &c = m_rows[r];
        c.keys = new QComboBox(this);
        c.keys->setObjectName(QLatin1String(kRows[r].list));
        c.keys->addItems(names);
        c.keys->setItemText(0, tr("None")); // no key; the others are the keys' names
        label->setBuddy(c.keys);
        auto box = [&](const char *which, const QString &shown) {
            auto *b = new QCheckBox(shown, this);
            b->setObjectName(QStringLiteral("ckbx") + QLatin1String(which) + QLatin1String(kRows[r].name));
            b->setAccessibleName(plain + u' ' + shown);
            return b;
        };
        c.ctrl = box("Ctrl", tr("Ctrl"));
        c.alt = box("Alt", tr("Alt"));
        c.shift = box("Shift", tr("Shift"));

        grid->addWidget(label, r, 0);
        grid->addWidget(c.ctrl, r, 1);
        grid->addWidget(c.alt, r, 2);
        grid->addWidget(c.shift, r, 3);
        grid->addWidget(c.keys, r, 4);

        const HotKey &h = rows[r];
        int position = KeyToListPosition(h.key);
        if (position == 0 && h.key != 0) {
            // A key set elsewhere that the list does not offer (Space, keypad, F13 …) is shown
            // and kept as it is.
            c.keys->addItem(KeyName(h.key), h.key);
            position = c.keys->count() - 1;
        }
        c.keys->setCurrentIndex(position);
        c.ctrl->setChecked(position && (h.modifiers & Control));
        c.alt->setChecked(position && (h.modifiers & Alt));
        c.shift->setChecked(position && (h.modifiers & Shift));
        auto enableBoxes = [c](int index) {
            for (QCheckBox *b : {c.ctrl, c.alt, c.shift})
                b->setEnabled(index != 0);
        };
        enableBoxes(position);
        connect(c.keys, &QComboBox::currentIndexChanged, this, enableBoxes);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("ButtonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &THotKeyDef1::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &THotKeyDef1::reject);
    column->addWidget(buttons);
    WindowPlacement::RestoreWindowPosition(this);
}

THotKeyDef1::~THotKeyDef1()
{
    WindowPlacement::SaveWindowPlacement(this);
}

HotKey THotKeyDef1::Row(int row) const
{
    const RowControls &c = m_rows[row];
    HotKey h;
    const QVariant own = c.keys->currentData(); // a key the list does not offer
    h.key = own.isValid() ? own.toInt() : ListPositionToKey(c.keys->currentIndex());
    if (h.key)
        h.modifiers = (c.ctrl->isChecked() ? Control : 0) | (c.alt->isChecked() ? Alt : 0) | (c.shift->isChecked() ? Shift : 0);
    return h;
}

void THotKeyDef1::accept()
{
    HotKey rows[RowCount];
    for (int r = 0; r < RowCount; ++r)
        rows[r] = Row(r);
    const QString error = CheckRows(rows);
    if (!error.isEmpty()) {
        QuillonTools::MessageDialog(error, windowTitle(), QuillonTools::mtCustom, QuillonTools::btn(QuillonTools::mbOK), this);
        return;
    }
    QDialog::accept();
}
