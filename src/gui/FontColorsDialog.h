#pragma once
// The font and colours of shown text: a font from those installed here and the four colours
// of the text and of the spoken word's highlight, with a preview; and the colour picker that
// keeps its custom colours in the settings.

#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QFont>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class TBaseRegistryClass;
class TPreferences;

// A font and the four colours it is shown in.
struct TextLook {
    QFont font;
    QColor text, background, highlightText, highlightBackground;
};

namespace textlook {
// Colours are stored as 0x00BBGGRR.
QColor FromColorRef(int value);
int ToColorRef(const QColor &colour);
// The style text of the settings: "bold,italic,underline,strikeout", each "1" or "0".
QString StyleString(const QFont &font);
void ApplyStyleString(QFont &font, const QString &style);
// 1 variable, 2 fixed (what the settings call the pitch).
int Pitch(const QFont &font);
// A look from the settings' forms: font name, size in points (below 1: the default), pitch
// (1 variable, 2 fixed, else any), style text, and the four colours as 0x00BBGGRR.
TextLook Make(const QString &fontName, int size, int pitch, const QString &style, int text, int background, int highlightText,
              int highlightBackground);
// The articles' font and colours as the settings hold them, and storing them there.
TextLook ArticleLook(const TPreferences &prefs);
void StoreArticleLook(TPreferences &prefs, const TextLook &look);
} // namespace textlook

// The colour picker; its custom colours are the list "CustomColors" of the settings.
class TLXColorDialog : public QColorDialog {
    Q_OBJECT
public:
    explicit TLXColorDialog(QWidget *parent = nullptr);
    QString Title;
    bool StayOnTop = false;
    void LoadCustomColours(const TBaseRegistryClass &settings);
    void SaveCustomColours();
    // The picker with `initial` chosen; true on OK (the colour is then selectedColor()).
    bool Execute(const QColor &initial);

private:
    QString m_programKeyName;
};

class TLXFontDialog : public QDialog {
    Q_OBJECT
public:
    // `settings` keeps the picker's custom colours.
    TLXFontDialog(TBaseRegistryClass &settings, QWidget *parent = nullptr);

    void SetLook(const TextLook &look);
    TextLook Look() const;
    void SetNormalForeground(const QColor &c);
    void SetNormalBackground(const QColor &c);
    void SetHighlightForeground(const QColor &c);
    void SetHighlightBackground(const QColor &c);
    QFont SelectedFont() const;
    bool StayOnTop = false;
    // Modal; true on OK.
    bool Execute();

private:
    enum Colour { NormalForeground, NormalBackground, HighlightForeground, HighlightBackground };
    void chooseColour(Colour which, const QString &title);
    void setColour(Colour which, const QColor &c);
    void familyChosen();
    void selectStyleOf(const QFont &font);
    void updatePreview();

    TBaseRegistryClass &m_settings;
    QColor m_colours[4];
    QLabel *m_swatches[4];
    QLineEdit *m_familyEdit;
    QListWidget *m_families;
    QComboBox *m_styles;
    QSpinBox *m_size;
    QLabel *SampleLabel, *TextLabel;
    QFont m_font; // keeps what the dialog does not offer (underline, strike-out)
};
