#pragma once
// A typed settings registry: named items with defaults, loaded from and saved
// to the program's registry key as text values.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// Item types of Register.
enum TRegType { rtInteger = 0, rtReal = 1, rtBool = 2, rtString = 3, rtList = 4 };

class BaseRegClass {
public:
    explicit BaseRegClass(QString name) : Name(std::move(name)) {}
    virtual ~BaseRegClass() = default;
    QString Name;

    virtual void SetFromText(const QString &text) = 0;
    virtual QString AsText() const = 0;
    virtual QString DefaultAsText() const = 0;
    virtual QVariant GetValue() const = 0;
    virtual void SetValue(const QVariant &value) = 0;
    // Changes the default (a later registration of the same name).
    virtual void SetDefault(const QVariant &value) = 0;
    virtual bool IsList() const { return false; }
};

class regInt : public BaseRegClass {
public:
    regInt(QString name, int def) : BaseRegClass(std::move(name)), Value(def), Default(def) {}
    int Value;
    int Default;
    // Settings with a closed set of values map every other value into it, whichever way it
    // arrives (typed setter, SetValue by name, the stored text).
    int (*Normalize)(int) = nullptr;
    void Set(int v) { Value = Normalize ? Normalize(v) : v; }
    void SetFromText(const QString &text) override;
    QString AsText() const override { return QString::number(Value); }
    QString DefaultAsText() const override { return QString::number(Default); }
    QVariant GetValue() const override { return Value; }
    void SetValue(const QVariant &value) override { Set(value.toInt()); }
    void SetDefault(const QVariant &value) override { Default = value.toInt(); }
};

class regReal : public BaseRegClass {
public:
    regReal(QString name, double def) : BaseRegClass(std::move(name)), Value(def), Default(def) {}
    double Value;
    double Default;
    void SetFromText(const QString &text) override;
    QString AsText() const override;
    QString DefaultAsText() const override;
    QVariant GetValue() const override { return Value; }
    void SetValue(const QVariant &value) override { Value = value.toDouble(); }
    void SetDefault(const QVariant &value) override { Default = value.toDouble(); }
};

class regBool : public BaseRegClass {
public:
    regBool(QString name, bool def) : BaseRegClass(std::move(name)), Value(def), Default(def) {}
    bool Value;
    bool Default;
    void SetFromText(const QString &text) override;
    QString AsText() const override { return Value ? QStringLiteral("true") : QStringLiteral("false"); }
    QString DefaultAsText() const override { return Default ? QStringLiteral("true") : QStringLiteral("false"); }
    QVariant GetValue() const override { return Value; }
    void SetValue(const QVariant &value) override { Value = value.toBool(); }
    void SetDefault(const QVariant &value) override { Default = value.toBool(); }
};

class regString : public BaseRegClass {
public:
    regString(QString name, QString def) : BaseRegClass(std::move(name)), Value(def), Default(std::move(def)) {}
    QString Value;
    QString Default;
    void SetFromText(const QString &text) override { Value = text; }
    QString AsText() const override { return Value; }
    QString DefaultAsText() const override { return Default; }
    QVariant GetValue() const override { return Value; }
    void SetValue(const QVariant &value) override { Value = value.toString(); }
    void SetDefault(const QVariant &value) override { Default = value.toString(); }
};

class regList : public BaseRegClass {
public:
    explicit regList(QString name) : BaseRegClass(std::move(name)) {}
    QStringList List;
    void SetFromText(const QString &) override {}
    QString AsText() const override { return QString(); }
    QString DefaultAsText() const override { return QString(); }
    QVariant GetValue() const override { return 0; }
    void SetValue(const QVariant &) override {}
    void SetDefault(const QVariant &) override {}
    bool IsList() const override { return true; }
};

class TBaseRegistryClass {
public:
    TBaseRegistryClass();
    virtual ~TBaseRegistryClass();
    TBaseRegistryClass(const TBaseRegistryClass &) = delete;
    TBaseRegistryClass &operator=(const TBaseRegistryClass &) = delete;

    virtual QString GetVersion() const { return QStringLiteral("0.0"); }

    // Registers a setting (type: TRegType). Registering a name again keeps
    // the item and its value and takes the new default.
    BaseRegClass *Register(const QString &name, const QVariant &defaultValue, int type);
    bool IsRegistered(const QString &name) const;
    // An unregistered name is reported in a message box and gives no value.
    QVariant GetValue(const QString &name);
    void SetValue(const QString &name, const QVariant &value);
    // The list of a list setting; reported (and empty) for other names.
    QStringList &GetList(const QString &name);

    virtual void Load();
    virtual void Save();
    void MarkStartupSaved();

    // "Software\QuillonTech\" + the program key name.
    QString ProgramKey() const;
    const QString &ProgramKeyName() const { return m_programKeyName; }
    // The key of a list setting.
    QString ListKey(const QString &name) const;

    int ItemCount() const { return static_cast<int>(m_items.size()); }
    BaseRegClass *Item(int i) const { return m_items.at(i).get(); }
    BaseRegClass *Find(const QString &name) const;

protected:
    QString m_programKeyName = QStringLiteral("change this");

    void loadItem(BaseRegClass *item);
    template <typename T> T *registerTyped(const QString &name, const QVariant &def, int type)
    {
        return static_cast<T *>(Register(name, def, type));
    }

private:
    std::vector<std::unique_ptr<BaseRegClass>> m_items;
    QHash<QString, int> m_index; // case-folded name -> item
    QStringList m_emptyList;
    bool m_loaded = false; // a Load ran: later registrations read their stored value at once
};
