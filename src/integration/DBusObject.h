#pragma once
// An object on the session bus described by a table: methods and properties with their D-Bus
// types and parameter names, the introspection data made from the table, property Get, Set and
// GetAll, arguments checked against the declared types, and only callers of this user served.
// A handler that throws DBusObject::Failure (or any std::exception) answers with the object's
// error name and the message.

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
    };
    struct Property {
        QString name;
        QString type;            // D-Bus signature
        std::function<QVariant()> get;
        std::function<void(const QVariant &)> set; // empty: read-only
    };

    DBusObject(QString interfaceName, QString errorName, QObject *parent = nullptr);

    void AddMethod(Method m);
    void AddProperty(Property p);
    // Signals of another interface (an events interface), for the introspection data.
    void AddSignal(const QString &interfaceName, const QString &name);

    // Registers the object at `path` on `connection`; false when the path is taken.
    bool Register(const QDBusConnection &connection, const QString &path);
    // Emits a signal without arguments on the interface given to AddSignal.
    void Emit(const QString &interfaceName, const QString &name);

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
    QString introspect(const QString &path) const override;

    // Whether the unique bus name `sender` belongs to a process of this user (asked of the bus
    // once per name: unique names are never given out again).
    bool CallerIsOurs(const QString &sender, const QDBusConnection &connection);

private:
    QDBusMessage callMethod(const QDBusMessage &message);
    QDBusMessage callProperties(const QDBusMessage &message);

    QString m_interface, m_error, m_path;
    QDBusConnection m_connection{QString()};
    std::vector<Method> m_methods;
    std::vector<Property> m_properties;
    std::vector<std::pair<QString, QString>> m_signals;
    QHash<QString, bool> m_callers;
};
