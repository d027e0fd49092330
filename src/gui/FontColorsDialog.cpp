#include "gui/FontColorsDialog.h"

#include "settings/PreferenceUnit.h"

#include "settings/TBaseRegistryClassUnit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <cstdlib>

namespace textlook {

QColor FromColorRef(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

int ToColorRef(const QColor &c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

QString StyleString(const QFont &f)
{
    return QStringLiteral("%1,%2,%3,%4").arg(int(f.bold())).arg(int(f.italic())).arg(int(f.underline())).arg(int(f.strikeOut()));
}

void ApplyStyleString(QFont &font, const QString &style)
{
    const QStringList flags = style.split(u',');
    auto on = [&](int i) { return flags.value(i).trimmed() == QLatin1String("1"); };
    font.setBold(on(0));
    font.setItalic(on(1));
    font.setUnderline(on(2));
    font.setStrikeOut(on(3));
}

int Pitch(const QFont &font) { return QFontInfo(font).fixedPitch() ? 2 : 1; }

TextLook Make(const QString &fontName, int size, int pitch, const QString &style, int text, int background, int highlightText,
              int highlightBackground)
{
    TextLook look;
    look.font = QFont(fontName);
    if (size > 0)
        look.font.setPointSize(size);
    if (pitch == 1 || pitch == 2)
        look.font.setFixedPitch(pitch == 2);
    if (pitch == 2)
        look.font.setStyleHint(QFont::Monospace);
    ApplyStyleString(look.font, style);
    look.text = FromColorRef(text);
    look.background = FromColorRef(background);
    look.highlightText = FromColorRef(highlightText);
    look.highlightBackground = FromColorRef(highlightBackground);
    return look;
}

TextLook ArticleLook(const TPreferences &p)
{
    return Make(p.ArticleFontName(), p.ArticleFontSize(), p.ArticleFontPitch(), p.ArticleStyleString(), p.ForegroundColor(),
                p.BackgroundColor(), p.HL_ForegroundColor(), p.HL_BackgroundColor());
}

void StoreArticleLook(TPreferences &p, const TextLook &look)
{
    p.SetArticleFontName(look.font.family());
    p.SetArticleFontSize(look.font.pointSize());
    p.SetArticleFontPitch(Pitch(look.font));
    p.SetArticleFontHeight(-QFontInfo(look.font).pixelSize());
    p.SetArticleStyleString(StyleString(look.font));
    p.SetForegroundColor(ToColorRef(look.text));
    p.SetBackgroundColor(ToColorRef(look.background));
    p.SetHL_ForegroundColor(ToColorRef(look.highlightText));
    p.SetHL_BackgroundColor(ToColorRef(look.highlightBackground));
}

} // namespace textlook

namespace {

const char *const kCustomColours = "CustomColors";

// The picker's custom colours, kept beside the settings they belong to.
class TColorRegistry : public TBaseRegistryClass {
public:
    explicit TColorRegistry(const QString &programKeyName)
    {
        m_programKeyName = programKeyName;
        Register(QLatin1String(kCustomColours), QString(), rtList);
        Load();
    }
    QStringList &Colours() { return GetList(QLatin1String(kCustomColours)); }
};

void paintSwatch(QLabel *swatch, const QColor &c)
{
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black").arg(c.name()));
}

} // namespace

// ---- colour picker ---------------------------------------------------------------------------

TLXColorDialog::TLXColorDialog(QWidget *parent) : QColorDialog(parent)
{
    setObjectName(QStringLiteral("LXColorDialog"));
    setOption(QColorDialog::DontUseNativeDialog);
}

void TLXColorDialog::LoadCustomColours(const TBaseRegistryClass &settings)
{
    m_programKeyName = settings.ProgramKeyName();
    TColorRegistry store(m_programKeyName);
    const QStringList colours = store.Colours();
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        const QColor c = QColor::fromString(colours.value(i));
        QColorDialog::setCustomColor(i, c.isValid() ? c : QColor(Qt::white));
    }
}

void TLXColorDialog::SaveCustomColours()
{
    if (m_programKeyName.isEmpty())
        return;
    TColorRegistry store(m_programKeyName);
    QStringList &colours = store.Colours();
    colours.clear();
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        colours << QColorDialog::customColor(i).name();
    store.Save();
}

bool TLXColorDialog::Execute(const QColor &initial)
{
    if (!Title.trimmed().isEmpty())
        setWindowTitle(Title);
    setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop);
    setCurrentColor(initial);
    return exec() == QDialog::Accepted;
}

// ---- font and colours --------------------------------------------------------------------------

TLXFontDialog::TLXFontDialog(TBaseRegistryClass &settings, QWidget *parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("LXFontDialog"));
    setWindowTitle(tr("Article Font and Colors"));
    auto *layout = new QVBoxLayout(this);

    // The font: a family (typed or picked), its style and a size.
    auto *fontRow = new QHBoxLayout;
    auto *familyColumn = new QVBoxLayout;
    auto *familyLabel = new QLabel(tr("&Font:"), this);
    m_familyEdit = new QLineEdit(this);
    m_familyEdit->setObjectName(QStringLiteral("FamilyEdit"));
    familyLabel->setBuddy(m_familyEdit);
    m_families = new QListWidget(this);
    m_families->setObjectName(QStringLiteral("FamilyList"));
    m_families->setAccessibleName(tr("Fonts"));
    // Fonts that can show the Latin script, as the texts read here mostly are.
    m_families->addItems(QFontDatabase::families(QFontDatabase::Latin));
    for (QWidget *w : std::initializer_list<QWidget *>{familyLabel, m_familyEdit, m_families})
        familyColumn->addWidget(w);
    fontRow->addLayout(familyColumn, 3);
    auto *form = new QFormLayout;
    m_styles = new QComboBox(this);
    m_styles->setObjectName(QStringLiteral("StyleBox"));
    form->addRow(tr("Font st&yle:"), m_styles);
    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("SizeSpin"));
    m_size->setRange(4, 144);
    form->addRow(tr("&Size:"), m_size);
    fontRow->addLayout(form, 2);
    layout->addLayout(fontRow);

    // The colours, and a preview of text and highlight in the chosen font.
    auto *bottom = new QHBoxLayout;
    auto *group = new QGroupBox(tr("Article Color Settings"), this);
    group->setObjectName(QStringLiteral("ColourGroup"));
    auto *grid = new QGridLayout(group);
    const char *captions[] = {QT_TR_NOOP("Normal &Foreground"), QT_TR_NOOP("Normal &Background"),
                              QT_TR_NOOP("&Highlight Foreground"), QT_TR_NOOP("Highlight B&ackground")};
    const char *names[] = {"NormalForegroundBtn", "NormalBackgroundBtn", "HighlightForegroundBtn", "HighlightBackgroundBtn"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(tr(captions[i]), group);
        b->setObjectName(QLatin1String(names[i]));
        m_swatches[i] = new QLabel(group);
        m_swatches[i]->setFixedSize(15, 15);
        m_swatches[i]->setAccessibleName(tr("%1 colour").arg(tr(captions[i]).remove(u'&')));

        grid->addWidget(b, i, 0);
        grid->addWidget(m_swatches[i], i, 1);
        connect(b, &QPushButton::clicked, this, [this, i, b] { chooseColour(Colour(i), b->text().remove(u'&')); });
    }
    bottom->addWidget(group);
    auto *preview = new QWidget(this);
    preview->setObjectName(QStringLiteral("PreviewPanel"));
    preview->setAutoFillBackground(true);
    auto *previewRow = new QHBoxLayout(preview);
    previewRow->setSpacing(0);
    SampleLabel = new QLabel(tr("Sample "), preview);
    SampleLabel->setObjectName(QStringLiteral("SampleLabel"));
    TextLabel = new QLabel(tr("Text"), preview);
    TextLabel->setObjectName(QStringLiteral("TextLabel"));
    for (QLabel *l : {SampleLabel, TextLabel}) {
        l->setAutoFillBackground(true);
        previewRow->addWidget(l, 0, Qt::AlignVCenter);
    }
    previewRow->addStretch();
    bottom->addWidget(preview, 1);
    layout->addLayout(bottom);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_families, &QListWidget::currentTextChanged, this, [this](const QString &family) {
        if (!family.isEmpty() && m_familyEdit->text() != family)
            m_familyEdit->setText(family);
    });
    connect(m_familyEdit, &QLineEdit::textChanged, this, [this](const QString &typed) {
        // Typing picks the first font whose name begins with the text.
        const QList<QListWidgetItem *> found = m_families->findItems(typed, Qt::MatchStartsWith);
        if (!found.isEmpty() && m_families->currentItem() != found.first())
            m_families->setCurrentItem(found.first());
        familyChosen();
    });
    connect(m_styles, &QComboBox::currentIndexChanged, this, &TLXFontDialog::updatePreview);
    connect(m_size, &QSpinBox::valueChanged, this, &TLXFontDialog::updatePreview);
}

void TLXFontDialog::SetLook(const TextLook &look)
{
    m_font = look.font;
    {
        const QSignalBlocker a(m_familyEdit), b(m_families), c(m_styles), d(m_size);
        const QString family = QFontInfo(look.font).family();
        const QList<QListWidgetItem *> found = m_families->findItems(family, Qt::MatchFixedString);
        m_families->setCurrentItem(found.value(0));
        m_familyEdit->setText(found.isEmpty() ? look.font.family() : family);
        m_size->setValue(look.font.pointSize() > 0 ? look.font.pointSize() : 12);
    }
    familyChosen();
    selectStyleOf(look.font);
    SetNormalForeground(look.text);
    SetNormalBackground(look.background);
    SetHighlightForeground(look.highlightText);
    SetHighlightBackground(look.highlightBackground);
    updatePreview();
}

TextLook TLXFontDialog::Look() const
{
    return {SelectedFont(), m_colours[NormalForeground], m_colours[NormalBackground], m_colours[HighlightForeground],
            m_colours[HighlightBackground]};
}

QFont TLXFontDialog::SelectedFont() const
{
    const QString family = m_families->currentItem() ? m_families->currentItem()->text() : m_familyEdit->text().trimmed();
    QFont f = QFontDatabase::font(family, m_styles->currentText(), m_size->value());
    if (f.family().isEmpty())
        f = QFont(family, m_size->value());
    f.setPointSize(m_size->value());
    f.setUnderline(m_font.underline());
    f.setStrikeOut(m_font.strikeOut());
    return f;
}

void TLXFontDialog::familyChosen()
{
    const QString family = m_families->currentItem() ? m_families->currentItem()->text() : QString();
    const QString previous = m_styles->currentText();
    {
        const QSignalBlocker block(m_styles);
        m_styles->clear();
        m_styles->addItems(QFontDatabase::styles(family));
        const int kept = m_styles->findText(previous);
        m_styles->setCurrentIndex(kept >= 0 ? kept : 0);
    }
    updatePreview();
}

void TLXFontDialog::selectStyleOf(const QFont &font)
{
    // The family's style that slants as the font does and is nearest to its weight (the names
    // differ between families: "Regular", "Book", "Roman" …), of normal width.
    const QString family = m_families->currentItem() ? m_families->currentItem()->text() : QString();
    int best = -1, distance = INT_MAX;
    for (int i = 0; i < m_styles->count(); ++i) {
        const QString name = m_styles->itemText(i);
        const QFont candidate = QFontDatabase::font(family, name, 12);
        static const QRegularExpression width(QStringLiteral("Condensed|Expanded|Narrow|Wide|Compressed"),
                                              QRegularExpression::CaseInsensitiveOption);
        const int d = std::abs(int(candidate.weight()) - int(font.weight())) + (candidate.style() != font.style() ? 10000 : 0) +
                      (name.contains(width) ? 1000 : 0) + (name == QFontDatabase::styleString(font) ? -1 : 0);
        if (d < distance) {
            best = i;
            distance = d;
        }
    }
    if (best >= 0)
        m_styles->setCurrentIndex(best);
}

void TLXFontDialog::SetNormalForeground(const QColor &c) { setColour(NormalForeground, c); }
void TLXFontDialog::SetNormalBackground(const QColor &c) { setColour(NormalBackground, c); }
void TLXFontDialog::SetHighlightForeground(const QColor &c) { setColour(HighlightForeground, c); }
void TLXFontDialog::SetHighlightBackground(const QColor &c) { setColour(HighlightBackground, c); }

void TLXFontDialog::setColour(Colour which, const QColor &c)
{
    m_colours[which] = c;
    paintSwatch(m_swatches[which], c);
    updatePreview();
}

void TLXFontDialog::updatePreview()
{
    const QFont f = SelectedFont();
    auto paint = [&](QLabel *l, const QColor &text, const QColor &back) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Window, back);
        l->setPalette(p);
        l->setFont(f);
    };
    paint(SampleLabel, m_colours[NormalForeground], m_colours[NormalBackground]);
    paint(TextLabel, m_colours[HighlightForeground], m_colours[HighlightBackground]);
    QWidget *panel = SampleLabel->parentWidget();
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, m_colours[NormalBackground]);
    panel->setPalette(p);
}

void TLXFontDialog::chooseColour(Colour which, const QString &title)
{
    TLXColorDialog picker(this);
    picker.StayOnTop = StayOnTop;
    picker.LoadCustomColours(m_settings);
    picker.Title = title;
    if (picker.Execute(m_colours[which])) {
        picker.SaveCustomColours();
        setColour(which, picker.selectedColor());
    }
}

bool TLXFontDialog::Execute()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop);
    return exec() == QDialog::Accepted;
}
