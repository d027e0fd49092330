#pragma once
// An object on the session bus described by a table: methods, properties and signals with their
// D-Bus types and parameter names, on the object's interface or others beside it, the introspection data made from the table, property Get, Set and
// GetAll, arguments checked against the declared types, and only callers of this user served.
// A handler that throws DBusObject::Failure (or any std::exception) answers with the object's
// error name and the message. A call that arrives while a handler still runs (one that waits
// for the engine and lets the event loop run) is refused as busy, never run inside it.

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QHash>
#include <QVariantList>

#include <functional>
#include <stdexcept>
#include <vector>

class DBusObject : public QDBusVirtualObject {
    Q_OBJECT
public:
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    struct Method {
        QString name;
        QString in;              // D-Bus signature of the arguments, "" for none
        QStringList inNames;     // one per argument
        QString out;             // the results' signature
        QStringList outNames;
        std::function<QVariantList(const QVariantList &args)> run;
        QString interfaceName;   // empty: the object's own
    };
    struct Property {
        QString name;
        QString type;            // D-Bus signature
        std::function<QVariant()> get;
        std::function<void(const QVariant &)> set; // empty: read-only
        QString interfaceName;   // empty: the object's own
    };

    DBusObject(QString interfaceName, QString errorName, QObject *parent = nullptr);

    void AddMethod(Method m);
    void AddProperty(Property p);
    // A signal, for the introspection data: its interface, and its arguments' signature and names.
    void AddSignal(const QString &interfaceName, const QString &name, const QString &signature = {},
                   const QStringList &argNames = {});

    // Registers the object at `path` on `connection` and then claims `service`, so that clients
    // find the name only once the object answers. False when the path is taken (nothing is
    // registered); a name another program holds is logged and the object stays.
    bool Register(const QDBusConnection &connection, const QString &path, const QString &service = {});
    // Leaves the bus: the object and its name go at once, not when the process ends.
    void Withdraw();
    // Emits a signal without arguments on the interface given to AddSignal.
    void Emit(const QString &interfaceName, const QString &name);
    // Tells listeners the new values of properties of `interfaceName` (PropertiesChanged).
    void EmitPropertiesChanged(const QString &interfaceName, const QStringList &names);

    // The unique bus name of the program whose call is being answered (empty outside a call).
    const QString &Caller() const { return m_caller; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
    QString introspect(const QString &path) const override;

    // Whether the unique bus name `sender` belongs to a process of this user (asked of the bus
    // once per name: unique names are never given out again).
    bool CallerIsOurs(const QString &sender, const QDBusConnection &connection);

private:
    QDBusMessage callMethod(const QDBusMessage &message);
    QDBusMessage callProperties(const QDBusMessage &message);

    QString m_interface, m_error, m_path, m_caller, m_service;
    // A method or property Set of any of the program's bus objects is being carried out (the
    // media player's Stop inside the automation's PlayText is as dangerous as its own).
    static inline bool s_handling = false;
    QDBusConnection m_connection{QString()};
    std::vector<Method> m_methods;
    std::vector<Property> m_properties;
    struct Signal {
        QString interfaceName, name, signature;
        QStringList argNames;
    };
    std::vector<Signal> m_signals;
    QString interfaceOf(const QString &name) const { return name.isEmpty() ? m_interface : name; }
    bool servesInterface(const QString &name) const;
    const Property *findProperty(const QString &interfaceName, const QString &name) const;
    QHash<QString, bool> m_callers;
};
