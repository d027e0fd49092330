#pragma once
// Exception classes shared by every subsystem.

#include "platform/os/Exception.h"

#include <QString>

// An error of the program's own making; keeps its message as wide text.
class EQuillonException : public Exception {
public:
    using Exception::Exception;
    const QString &MessageW() const { return Message(); }
    const char *ClassName() const override { return "EQuillonException"; }
};

// A folder or file that should be there is not.
class EDoesNotExist : public EQuillonException {
public:
    // format holds "%s" placeholders, filled in order.
    template <typename... Args>
    static EDoesNotExist Format(const QString &format, const Args &...args)
    {
        QString s = format;
        (replaceNext(s, args), ...);
        return EDoesNotExist(s);
    }
    using EQuillonException::EQuillonException;
    const char *ClassName() const override { return "EDoesNotExist"; }

private:
    static void replaceNext(QString &s, const QString &arg)
    {
        const qsizetype i = s.indexOf(QLatin1String("%s"));
        if (i >= 0)
            s.replace(i, 2, arg);
    }
};

// A text that is not the number it should be.
LECTAVOX_DECLARE_EXCEPTION(EConvertError, Exception)
