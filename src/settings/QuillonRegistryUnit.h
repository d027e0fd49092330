#pragma once
// Small registry helpers: self-persisting values, window placement, named
// values of the program and the first-run copy of data files.

#include <QString>
#include <QStringList>

// A value under "Software\QuillonTech\" + sub-key of the current user.
class TRegistryEntry {
public:
    TRegistryEntry(const QString &subKey, const QString &valueName);
    virtual ~TRegistryEntry() = default;
    const QString &KeyPath() const { return m_keyPath; }
    const QString &ValueName() const { return m_valueName; }

protected:
    QString m_keyPath;
    QString m_valueName;
};

// Reads its value when created (creating the key with the default when the
// key is missing) and writes it back when destroyed.
class TPrefInteger : public TRegistryEntry {
public:
    TPrefInteger(const QString &subKey, const QString &valueName, int defaultValue);
    ~TPrefInteger() override;
    int Value = 0;
};

class TPrefString : public TRegistryEntry {
public:
    TPrefString(const QString &subKey, const QString &valueName, const QString &defaultValue);
    ~TPrefString() override;
    QString Value;
};

// A list kept under "Software\QuillonTech\" + sub-key + "\" + name as the
// values "0", "1", …
class TPrefStringList : public TRegistryEntry {
public:
    TPrefStringList(const QString &subKey, const QString &name, const QStringList &defaultList = {});
    ~TPrefStringList() override;
    int Count() const { return static_cast<int>(m_items.size()); }
    void Add(const QString &text) { m_items << text; }
    QString Get(int index) const { return m_items.value(index); }
    void Delete(int index)
    {
        if (index >= 0 && index < m_items.size())
            m_items.removeAt(index);
    }
    const QStringList &Items() const { return m_items; }

private:
    QStringList m_items;
};

// A window's stored place.
struct TWindowPlacement {
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    bool Maximized = false;
};

namespace QuillonRegistry {
// "Software\QuillonTech\Windows\" + program file name + "\" + form name.
QString WindowKey(const QString &formName);
void SaveWindowPlacement(const QString &formName, const TWindowPlacement &placement);
TWindowPlacement ReadWindowPlacement(const QString &formName);
// Keeps a window on a screen of the given size: left at most screen width −
// width, top at most screen height − height, both at least 0 (not with two
// monitors, where the desktop is wider than one screen).
void ClampToScreen(TWindowPlacement &p, int screenWidth, int screenHeight, bool dualMonitors);

// Named values under "Software\QuillonTech\" + program file name.
void WriteAppValue(const QString &name, const QString &text);
QString ReadAppValue(const QString &name);

// Copies the user's data files from the program folder once per user.
void CopyLocalDataOnce();
} // namespace QuillonRegistry
