#include "integration/DBusObject.h"

#include "util/UtilsClass.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

#include <unistd.h>

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr qsizetype kCallerCacheSize = 1024;

QString typeOf(const QVariant &v)
{
    return QString::fromLatin1(QDBusMetaType::typeToSignature(v.metaType()));
}

QString escaped(const QString &s) { return s.toHtmlEscaped(); }

// The end of the complete type that starts at `p` in a signature.
const char *nextType(const char *p)
{
    if (*p == 'a')
        return nextType(p + 1);
    if (*p == '(' || *p == '{') {
        const char close = *p == '(' ? ')' : '}';
        ++p;
        while (*p && *p != close)
            p = nextType(p);
        return *p ? p + 1 : p;
    }
    return *p ? p + 1 : p;
}

} // namespace

DBusObject::DBusObject(QString interfaceName, QString errorName, QObject *parent)
    : QDBusVirtualObject(parent), m_interface(std::move(interfaceName)), m_error(std::move(errorName))
{
}

void DBusObject::AddMethod(Method m) { m_methods.push_back(std::move(m)); }
void DBusObject::AddProperty(Property p) { m_properties.push_back(std::move(p)); }
void DBusObject::AddSignal(const QString &interfaceName, const QString &name, const QString &signature, const QStringList &argNames)
{
    m_signals.push_back({interfaceName, name, signature, argNames});
}

const DBusObject::Property *DBusObject::findProperty(const QString &interfaceName, const QString &name) const
{
    for (const Property &p : m_properties)
        if (p.name == name && interfaceOf(p.interfaceName) == interfaceName)
            return &p;
    return nullptr;
}

bool DBusObject::Register(const QDBusConnection &connection, const QString &path, const QString &service)
{
    m_connection = connection;
    m_path = path;
    if (!m_connection.registerVirtualObject(path, this, QDBusConnection::SingleNode)) {
        UtilsClass::LogMessageW(m_interface + QStringLiteral(": the object path is taken: ") + m_connection.lastError().message());
        return false;
    }
    if (!service.isEmpty() && m_connection.registerService(service))
        m_service = service;
    else if (!service.isEmpty())
        UtilsClass::LogMessageW(m_interface + QStringLiteral(": the bus name is taken: ") + m_connection.lastError().message());
    return true;
}

void DBusObject::Withdraw()
{
    if (!m_connection.isConnected())
        return;
    m_connection.unregisterObject(m_path);
    if (!m_service.isEmpty())
        m_connection.unregisterService(std::exchange(m_service, QString()));
}

void DBusObject::Emit(const QString &interfaceName, const QString &name)
{
    if (m_connection.isConnected())
        m_connection.send(QDBusMessage::createSignal(m_path, interfaceName, name));
}

void DBusObject::EmitPropertiesChanged(const QString &interfaceName, const QStringList &names)
{
    if (!m_connection.isConnected())
        return;
    QVariantMap changed;
    for (const QString &name : names)
        if (const Property *p = findProperty(interfaceName, name)) {
            try {
                changed.insert(name, p->get());
            } catch (const std::exception &) {
                // Not readable now: listeners ask for it when they need it.
            }
        }
    QDBusMessage m = QDBusMessage::createSignal(m_path, kProperties, QStringLiteral("PropertiesChanged"));
    m.setArguments({interfaceName, changed, QStringList()});
    m_connection.send(m);
}

bool DBusObject::servesInterface(const QString &name) const
{
    return std::any_of(m_methods.begin(), m_methods.end(), [&](const Method &m) { return interfaceOf(m.interfaceName) == name; });
}

bool DBusObject::CallerIsOurs(const QString &sender, const QDBusConnection &connection)
{
    const auto it = m_callers.constFind(sender);
    if (it != m_callers.constEnd())
        return *it;
    const QDBusReply<uint> uid = connection.interface()->serviceUid(sender);
    const bool ours = uid.isValid() && uid.value() == uint(::getuid());
    // Each client connection has a name of its own: names of clients long gone are forgotten
    // in bulk rather than kept for the life of the program.
    if (m_callers.size() >= kCallerCacheSize)
        m_callers.clear();
    m_callers.insert(sender, ours);
    return ours;
}

bool DBusObject::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    QDBusMessage reply;
    const bool reading = message.interface() == kProperties && message.member() != QLatin1String("Set");
    if (!CallerIsOurs(message.service(), connection)) {
        reply = message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("Only programs of the same user may use Lectavox"));
    } else if (!message.interface().isEmpty() && message.interface() != kProperties && !servesInterface(message.interface())) {
        return false; // introspection and the bus's own interfaces are Qt's
    } else if (s_handling && !reading) {
        reply = message.createErrorReply(m_error, QStringLiteral("Lectavox is currently busy"));
    } else {
        const QScopedValueRollback handling(s_handling, s_handling || !reading);
        const QString caller = std::exchange(m_caller, message.service());
        reply = message.interface() == kProperties ? callProperties(message) : callMethod(message);
        m_caller = caller;
    }
    connection.send(reply);
    return true;
}

QDBusMessage DBusObject::callMethod(const QDBusMessage &message)
{
    // A call without an interface name finds the member on any interface.
    const QString iface = message.interface();
    for (const Method &m : m_methods) {
        if (m.name != message.member() || (!iface.isEmpty() && interfaceOf(m.interfaceName) != iface))
            continue;
        if (message.signature() != m.in)
            return message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("%1 takes (%2), not (%3)")
                                                                         .arg(m.name, m.in, message.signature()));
        try {
            return message.createReply(m.run(message.arguments()));
        } catch (const std::exception &e) {
            return message.createErrorReply(m_error, QString::fromUtf8(e.what()));
        }
    }
    return message.createErrorReply(QDBusError::UnknownMethod,
                                    QStringLiteral("No method %1 in %2").arg(message.member(), iface.isEmpty() ? m_interface : iface));
}

QDBusMessage DBusObject::callProperties(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    const QString member = message.member();
    auto unknownInterface = [&] {
        return message.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("No interface %1 here").arg(args.value(0).toString()));
    };
    const auto known = [this](const QString &iface) {
        return std::any_of(m_properties.begin(), m_properties.end(), [&](const Property &p) { return interfaceOf(p.interfaceName) == iface; });
    };
    if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
        if (!known(args[0].toString()))
            return unknownInterface();
        QVariantMap all;
        for (const Property &p : m_properties) {
            if (interfaceOf(p.interfaceName) != args[0].toString())
                continue;
            try {
                all.insert(p.name, p.get());
            } catch (const std::exception &) {
                // A property that cannot be read now is left out of the whole.
            }
        }
        return message.createReply(QVariant::fromValue(all));
    }
    const bool get = member == QLatin1String("Get") && message.signature() == QLatin1String("ss");
    const bool set = member == QLatin1String("Set") && message.signature() == QLatin1String("ssv");
    if (!get && !set)
        return message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No method %1 in %2").arg(member, kProperties));
    if (!known(args[0].toString()))
        return unknownInterface();
    if (const Property *found = findProperty(args[0].toString(), args[1].toString())) {
        const Property &p = *found;
        try {
            if (get)
                return message.createReply(QVariant::fromValue(QDBusVariant(p.get())));
            if (!p.set)
                return message.createErrorReply(QDBusError::PropertyReadOnly, QStringLiteral("%1 cannot be set").arg(p.name));
            const QVariant value = args[2].value<QDBusVariant>().variant();
            // A variant property takes any value; the others their own type.
            if (p.type != QLatin1String("v") && typeOf(value) != p.type)
                return message.createErrorReply(QDBusError::InvalidArgs,
                                                QStringLiteral("%1 takes %2, not %3").arg(p.name, p.type, typeOf(value)));
            p.set(p.type == QLatin1String("v") ? QVariant::fromValue(QDBusVariant(value)) : value);
            return message.createReply();
        } catch (const std::exception &e) {
            return message.createErrorReply(m_error, QString::fromUtf8(e.what()));
        }
    }
    return message.createErrorReply(QDBusError::UnknownProperty,
                                    QStringLiteral("No property %1 in %2").arg(args[1].toString(), args[0].toString()));
}

QString DBusObject::introspect(const QString &) const
{
    auto args = [](const QString &signature, const QStringList &names, const char *direction) {
        QString out;
        const QByteArray sig = signature.toLatin1();
        const char *p = sig.constData();
        for (int i = 0; p && *p; ++i) {
            const char *next = nextType(p);
            out += QStringLiteral("      <arg name=\"%1\" type=\"%2\"%3/>\n")
                       .arg(escaped(names.value(i)), QString::fromLatin1(p, int(next - p)),
                            direction ? QStringLiteral(" direction=\"%1\"").arg(QLatin1String(direction)) : QString());
            p = next;
        }
        return out;
    };
    // The interfaces in the order they were first given, the object's own first.
    QStringList interfaces{m_interface};
    auto note = [&interfaces](const QString &iface) {
        if (!interfaces.contains(iface))
            interfaces << iface;
    };
    for (const Method &m : m_methods)
        note(interfaceOf(m.interfaceName));
    for (const Property &p : m_properties)
        note(interfaceOf(p.interfaceName));
    for (const Signal &g : m_signals)
        note(g.interfaceName);
    QString xml;
    for (const QString &iface : std::as_const(interfaces)) {
        xml += QStringLiteral("  <interface name=\"%1\">\n").arg(escaped(iface));
        for (const Method &m : m_methods)
            if (interfaceOf(m.interfaceName) == iface)
                xml += QStringLiteral("    <method name=\"%1\">\n").arg(escaped(m.name)) + args(m.in, m.inNames, "in") +
                       args(m.out, m.outNames, "out") + QStringLiteral("    </method>\n");
        for (const Property &p : m_properties)
            if (interfaceOf(p.interfaceName) == iface)
                xml += QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"%3\"/>\n")
                           .arg(escaped(p.name), p.type, p.set ? QStringLiteral("readwrite") : QStringLiteral("read"));
        for (const Signal &g : m_signals)
            if (g.interfaceName == iface)
                xml += g.signature.isEmpty() ? QStringLiteral("    <signal name=\"%1\"/>\n").arg(escaped(g.name))
                                             : QStringLiteral("    <signal name=\"%1\">\n").arg(escaped(g.name)) +
                                                   args(g.signature, g.argNames, nullptr) + QStringLiteral("    </signal>\n");
        xml += QStringLiteral("  </interface>\n");
    }
    return xml;
}
