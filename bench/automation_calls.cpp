// A client of the automation interface on the session bus: 10 000 reads of the state, each
// timed, against 10 000 pings of the same program (answered by the bus library alone, the
// round trip without our object), and the program's resident memory before and after.
//   lectavox_automation_calls [CALLS]

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kService = QStringLiteral("com.quillontech.Lectavox");

double medianMicroseconds(QDBusConnection &bus, const QDBusMessage &m, int calls, bool *failed)
{
    std::vector<qint64> times;
    times.reserve(calls);
    QElapsedTimer t;
    for (int i = 0; i < calls; ++i) {
        t.start();
        const QDBusMessage r = bus.call(m, QDBus::Block, 5000);
        times.push_back(t.nsecsElapsed());
        if (r.type() == QDBusMessage::ErrorMessage)
            *failed = true;
    }
    std::nth_element(times.begin(), times.begin() + calls / 2, times.end());
    return times[calls / 2] / 1000.0;
}

long residentKiB(uint pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int calls = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10000;
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (int i = 0; i < 300 && !bus.interface()->isServiceRegistered(kService).value(); ++i)
        QThread::msleep(100);
    if (!bus.interface()->isServiceRegistered(kService).value()) {
        std::fprintf(stderr, "the program is not on the bus\n");
        return 1;
    }
    const uint pid = bus.interface()->servicePid(kService).value();
    QDBusMessage state = QDBusMessage::createMethodCall(kService, QStringLiteral("/com/quillontech/Lectavox"),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    state.setArguments({QStringLiteral("com.quillontech.Lectavox.ILectavoxIntf"), QStringLiteral("CurrentState")});
    const QDBusMessage ping = QDBusMessage::createMethodCall(kService, QStringLiteral("/com/quillontech/Lectavox"),
                                                             QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    bool failed = false;
    medianMicroseconds(bus, state, 1000, &failed); // warm up: caches, first allocations
    const long before = residentKiB(pid);
    const double ours = medianMicroseconds(bus, state, calls, &failed);
    const long after = residentKiB(pid);
    const double peer = medianMicroseconds(bus, ping, calls, &failed);
    if (failed) {
        std::fprintf(stderr, "a call failed\n");
        return 1;
    }
    std::printf("CurrentState, %d calls: median round trip %.1f us (budget 1000 us)\n", calls, ours);
    std::printf("Peer.Ping of the same program, %d calls: median %.1f us\n", calls, peer);
    std::printf("ratio, state read / ping: %.2f\n", ours / std::max(peer, 0.1));
    std::printf("program's resident memory: %ld KiB before, %ld KiB after (%+ld KiB)\n", before, after, after - before);
    return ours < 1000.0 ? 0 : 1;
}
