#pragma once
// Catches the program's X11 client messages sent to this test process's windows.

#include "platform/desktop/ClientMessages.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QList>

class MessageCatcher : public QAbstractNativeEventFilter {
public:
    struct Message {
        quint32 message, wParam, lParam;
    };
    QList<Message> received;
    QList<quint32> messages() const
    {
        QList<quint32> out;
        for (const Message &m : received)
            out << m.message;
        return out;
    }
    bool nativeEventFilter(const QByteArray &type, void *event, qintptr *) override
    {
        Message m{};
        if (type == "xcb_generic_event_t" && desktop::ReadClientMessage(event, &m.message, &m.wParam, &m.lParam))
            received << m;
        return false;
    }
};
