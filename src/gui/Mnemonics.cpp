#include "gui/Mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QVariant>

namespace gui {

namespace {

int mnemonicIndex(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') { // "&&" is a literal ampersand
            ++i;
            continue;
        }
        return int(i + 1);
    }
    return -1;
}

QString withoutMnemonic(const QString &text)
{
    const int i = mnemonicIndex(text);
    return i < 0 ? text : text.left(i - 1) + text.mid(i);
}

// Letters in order of preference: the first letters of the words, then the others.
QList<int> candidates(const QString &text)
{
    QList<int> starts, rest;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isLetterOrNumber() || text[i] == u'&')
            continue;
        const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
        (wordStart ? starts : rest).append(int(i));
    }
    return starts + rest;
}

void assign(const QList<QAction *> &actions)
{
    QSet<QChar> used;
    QList<QAction *> open;
    for (QAction *a : actions) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        const QChar m = MnemonicOf(a->text());
        QSet<QChar> wanted;
        if (!m.isNull())
            wanted.insert(m);
        for (QChar c : a->property("otherMnemonics").toString().toLower())
            wanted.insert(c);
        bool clash = false;
        for (QChar c : std::as_const(wanted))
            clash = clash || used.contains(c);
        if (m.isNull() || clash) {
            open.append(a);
            continue;
        }
        used.unite(wanted);
    }
    for (QAction *a : std::as_const(open)) {
        const QString plain = withoutMnemonic(a->text());
        for (QChar c : a->property("otherMnemonics").toString().toLower())
            used.insert(c);
        for (int i : candidates(plain)) {
            const QChar c = plain[i].toLower();
            if (used.contains(c))
                continue;
            used.insert(c);
            a->setText(plain.left(i) + u'&' + plain.mid(i));
            break;
        }
    }
}

} // namespace

QChar MnemonicOf(const QString &text)
{
    const int i = mnemonicIndex(text);
    return i < 0 ? QChar() : text[i].toLower();
}

void AssignMnemonics(QMenu *menu)
{
    assign(menu->actions());
    for (QAction *a : menu->actions())
        if (a->menu() && a->menu() != menu)
            AssignMnemonics(a->menu());
}

void AssignMnemonics(QMenuBar *bar)
{
    assign(bar->actions());
    for (QAction *a : bar->actions())
        if (a->menu())
            AssignMnemonics(a->menu());
}

} // namespace gui
