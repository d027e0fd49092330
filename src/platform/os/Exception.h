#pragma once
// The common base of every error the program raises: an exception that carries
// a message text. Subsystems derive their own classes from it so that callers
// can tell failures apart by class.

#include <QString>
#include <QByteArray>
#include <cstdint>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    ~Exception() override = default;

    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }
    // The class name as it appears in the diagnostic log.
    virtual const char *ClassName() const { return "Exception"; }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The message of any exception: ours keep it as wide text, others as UTF-8.
inline QString ExceptionText(const std::exception &e)
{
    if (const auto *ex = dynamic_cast<const Exception *>(&e))
        return ex->Message();
    return QString::fromUtf8(e.what());
}

// Declares a message-only exception class with its log name.
#define LECTAVOX_DECLARE_EXCEPTION(Name, Base)                                 \
    class Name : public Base {                                                 \
    public:                                                                    \
        using Base::Base;                                                      \
        const char *ClassName() const override { return #Name; }               \
    };

// An operating-system call that failed; carries the error number.
class EOSError : public Exception {
public:
    EOSError(QString message, int errorCode) : Exception(std::move(message)), m_errorCode(errorCode) {}
    int ErrorCode() const { return m_errorCode; }
    const char *ClassName() const override { return "EOSError"; }

private:
    int m_errorCode;
};

// A failure of a system component that reports an HRESULT-style result code
// (speech engines, encoders). The log shows the code in hexadecimal.
class EOleSysError : public Exception {
public:
    EOleSysError(QString message, int32_t errorCode) : Exception(std::move(message)), m_errorCode(errorCode) {}
    int32_t ErrorCode() const { return m_errorCode; }
    const char *ClassName() const override { return "EOleSysError"; }

private:
    int32_t m_errorCode;
};
