#pragma once
// The diagnostic log, program information and the number and text helpers
// every part of the program shares.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

class QObject;

class UtilsClass {
public:
    // ---- diagnostic log -------------------------------------------------
    // Appends one line (8-bit text, written as it is).
    static void LogMessage(const QByteArray &text);
    static void LogMessage(const char *text) { LogMessage(QByteArray(text)); }
    // Appends one line of wide text, converted to UTF-8.
    static void LogMessageW(const QString &text);
    // "Exception <class> in [<form class>.]<method>[, Error Code = <hex>] : <message>"
    static void LogException(const QObject *form, const QString &method, const std::exception &e);
    // Shifts the logs of earlier runs: .dbg -> 1.dbg -> 2.dbg -> 3.dbg. The log is also
    // rotated while the program runs, once it holds LogSizeLimit bytes.
    static void RotateLogs();
    // Lines are cut to kLogLineLimit bytes (where the rest goes is said) unless whole texts
    // are asked for (the "DebugVerbose" switch).
    static constexpr qsizetype kLogLineLimit = 4096;
    static void SetLogWholeTexts(bool on);
    static void SetLogSizeLimit(qint64 bytes); // 32 MB unless changed
    static void LogSystemMemory();
    static void LogWindowsVersion();
    // The log is written only while enabled (and once the data folder is known).
    static void SetLoggingEnabled(bool on);
    static bool LoggingEnabled();
    // The full path of the current log file (empty before the data folder is known).
    static QString LogFileName();
    // Closes the log file; the next entry opens it again.
    static void CloseLog();
    // The older log beside the program, written by the number parser only.
    static void LogToProgramFolder(const QString &text);

    // ---- program information ---------------------------------------------
    static QString ProgramFolder();
    // The program's own file name, with extension, used in registry key names.
    static QString ProgramFileName();
    // The log and data files' base name: the program file name without extension.
    static QString ProgramBaseName();
    static QString GetDataFolder();
    static QString GetCommonDataFolder();
    // Copies a shipped file from the program folder into the data folder.
    static void CopyLocalData(const QString &fileName, bool overwrite);

    static bool IsWindows98() { return false; }
    static bool IsWindows2000() { return false; }
    static bool IsWindowsXP() { return false; }
    static bool IsWindowsVista() { return false; }
    static bool IsWindows7();
    static bool IsXPOrLater() { return true; }
    static bool IsVistaOrLater() { return true; }
    // Changes the process priority; a refusal is logged and raised unless tolerated.
    static void SetProcessPriority(int priorityClass, bool tolerateErrors);

    // ---- startup switches ("Reseller.chl" beside the program) ----------------
    static QString ResellerFileName();
    // The switch's text, empty when absent. Logs "ValName=" + name, and the
    // value too when log is set.
    static QString GetReseller(const QString &name, bool log = false);
    static bool GetResellerBool(const QString &name, bool defaultValue);
    static int GetResellerInt(const QString &name, int defaultValue);
    static double GetResellerFloat(const QString &name, double defaultValue);
    static QString GetResellerString(const QString &name, const QString &defaultValue);
    // The value untrimmed.
    static QString GetResellerRaw(const QString &name);
    // True when the switch file holds the switch (whatever its value).
    static bool HasReseller(const QString &name);
    // Opens the address held by the switch, else defaultUrl (http, https and
    // mailto only).
    static bool LaunchWebURL(const QString &switchName, const QString &defaultUrl);

    // ---- registry one-liners with an explicit root (2 = current user, 4 = local machine)
    static bool RegKeyExists(int root, const QString &key);
    static bool RegValueExists(int root, const QString &key, const QString &name);
    static bool RegDeleteValue(int root, const QString &key, const QString &name);
    static bool RegWriteInteger(int root, const QString &key, const QString &name, int value);
    static QString RegReadString(int root, const QString &key, const QString &name);
    static bool RegCreateKey(int root, const QString &key);

    // ---- numbers and text ----------------------------------------------------
    static double MyStrToFloat(const QString &text);
    static double SafeStrToFloat(const QString &text);
    static int RomanToInt(const QString &text);
    static QString IntToRoman(int n);
    static bool IsRomanNumeral(const QString &text);
    static QString FormatFileSize(qint64 bytes);
    static int CompareVersions(const QString &a, const QString &b);
    static QByteArray NextToken(QByteArray &text, const QByteArray &delimiters);
    static QString NextToken(QString &text, const QString &delimiters);
    static bool IsLatin1(const QString &text);
    static bool IsWesternLanguage(int languageId);
    static QByteArray UTF16ToUTF8(const QString &text);
    // Split at a character: empty parts are kept, except a trailing one.
    static QStringList SplitAtChar(const QString &text, QChar c);
    // Split at a delimiter text: empty parts are dropped.
    static QStringList SplitAtText(const QString &text, const QString &delimiter);
    static QString RemoveChar(const QString &text, QChar c);
    static QString ReplaceAll(const QString &text, const QString &from, const QString &to);
    static QString RemoveSpaces(const QString &text);

private:
    static void rotateLogsLocked(); // with the log's lock held
};
