#pragma once
// Engine entries of the voice catalogue: one per vendor family, speech
// interface and language, recognised by the vendor tables.

#include <QString>

#include <memory>
#include <vector>

class TEngineEntry {
public:
    QString DisplayName;
    QString KeyPrefix;
    bool Enabled = true;
    QString EngineName;
    QString Vendor;
    QString Version;
    QString ProductName;
    int Language = 0;
    QString LanguageName;
    bool IsMicrosoft = false;
    QString Interface; // "Sapi4" or "Sapi5"
    int CharSize = 1;
    bool SupportsPitch = true;
    bool SupportsPauses = true;
    bool AppendsEndPause = true;
    // The manufacturer or vendor the entry was recognised from: later voices
    // of the same engine find the entry by it even where the table renamed
    // the vendor.
    QString RecognizedFrom;

    // The pause markup of the entry's interface for a pause in seconds.
    QString MakePauseTag(double seconds) const;
    // The same for a pause written as text; "0.0" when the text is no number.
    QString MakePauseTag(const QString &seconds) const;
    // "ENG_" + display name (SAPI 4) or "5ENG_" + display name (SAPI 5).
    QString EnabledKey() const;
};

class TEngineList {
public:
    TEngineList();
    ~TEngineList();
    TEngineList(const TEngineList &) = delete;
    TEngineList &operator=(const TEngineList &) = delete;

    int Count() const { return static_cast<int>(m_entries.size()); }
    TEngineEntry *Item(int i) const { return m_entries.at(i).get(); }
    void Clear() { m_entries.clear(); }

    // The existing SAPI 4 entry of that manufacturer, product and language,
    // else a new one by the recognition table; null when not offered.
    TEngineEntry *AddSapi4Entry(const QString &manufacturer, const QString &product, int languageId,
                                const QString &version);
    // The existing SAPI 5 entry of that vendor, language and version, else a
    // new one by the recognition table; null when not offered.
    TEngineEntry *AddSapi5Entry(const QString &vendor, const QString &languageAttribute, const QString &version);

    // An entry whose EngineName or Vendor equals name ("*" = any) on that
    // interface ("*" = any).
    bool HasEngine(const QString &name, const QString &interface = QStringLiteral("*")) const;
    bool HasEngineForLanguage(const QString &name, int languageId) const;
    bool HasEngineForLanguage(const QString &name, const QString &interface, int languageId) const;
    void SetEnabled(const QString &engineName, bool enabled);
    void LoadEnabledFlags();
    void SaveEnabledFlags();
    // Raises "TEngineList GetIndex method failed" when absent.
    int IndexOf(const TEngineEntry *entry) const;
    void Dump() const;
    // A list of independent copies of the entries.
    std::unique_ptr<TEngineList> Copy() const;

private:
    TEngineEntry *append(std::unique_ptr<TEngineEntry> entry);
    std::vector<std::unique_ptr<TEngineEntry>> m_entries;
};

// Vendors of this platform's own engines, which are always offered.
bool IsPlatformEngineVendor(const QString &vendor);
