#pragma once
// "HotKey Setup": the five global hotkeys (Import New, Speak Text, Pause / Resume, Stop
// Speaking, Proofread), each a key of the key list with Ctrl, Alt and Shift, checked on OK.

#include "integration/HotKeyText.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

class THotKeyDef1 : public QDialog {
    Q_OBJECT
public:
    // `rows` are the hotkeys as they are; `unavailable` says why global hotkeys cannot work in
    // this session (empty when they can).
    THotKeyDef1(const hotkeys::HotKey (&rows)[hotkeys::RowCount], const QString &unavailable, QWidget *parent = nullptr);
    ~THotKeyDef1() override;

    // A row as the dialog shows it (no modifiers for "None").
    hotkeys::HotKey Row(int row) const;

    // The dialog's checks: on the first failure its message is shown and the dialog stays.
    void accept() override;

private:
    struct RowControls {
        QComboBox *keys = nullptr;
        QCheckBox *ctrl = nullptr, *alt = nullptr, *shift = nullptr;
    };
    RowControls m_rows[hotkeys::RowCount];
};
