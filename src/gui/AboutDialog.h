#pragma once
// Help > About Lectavox: the program's version, the speech engines found with their voices,
// and the libraries the program is built on with their versions and licences.

#include <QDialog>

class QTextBrowser;
class TLectavoxTTS;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // `tts` may be null (no speech interface started): the engines are then said to be missing.
    explicit TAboutForm(const TLectavoxTTS *tts, QWidget *parent = nullptr);

    // The details shown, as rich text.
    static QString DetailsText(const TLectavoxTTS *tts);

    QTextBrowser *Details = nullptr;
};
