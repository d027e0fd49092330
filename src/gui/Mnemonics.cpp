#include "gui/Mnemonics.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <functional>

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

// Hidden items are left out (a menu cannot show them). Letters are matched to items so that as many items as possible get one (an item with
// few letters to choose from is not left without because another took its only one),
// each item keeping its most preferred letter that the matching allows.
void assign(const QList<QAction *> &actions)
{
    QSet<QChar> used;
    QList<QAction *> open;
    QList<QAction *> shown;
    for (QAction *a : actions)
        if (!a->isSeparator() && !a->text().isEmpty() && a->isVisible())
            shown.append(a);
    // Items settled in another menu first: they keep their letters, so the others fit around them
    // wherever they stand in this menu.
    QList<QAction *> settledFirst = shown;
    std::stable_partition(settledFirst.begin(), settledFirst.end(),
                          [](const QAction *a) { return a->property("mnemonicSettled").toBool(); });
    for (QAction *a : std::as_const(settledFirst)) {
        const QChar m = MnemonicOf(a->text());
        QSet<QChar> wanted;
        if (!m.isNull())
            wanted.insert(m);
        for (QChar c : a->property("otherMnemonics").toString().toLower())
            wanted.insert(c);
        bool clash = false;
        for (QChar c : std::as_const(wanted))
            clash = clash || used.contains(c);
        // An item settled in another menu keeps its letter (changing it there could clash).
        if (m.isNull() || (clash && !a->property("mnemonicSettled").toBool())) {
            open.append(a);
            continue;
        }
        used.unite(wanted);
    }
    for (QAction *a : std::as_const(open))
        for (QChar c : a->property("otherMnemonics").toString().toLower())
            used.insert(c);

    QList<QString> plain;
    QList<QList<int>> options; // positions in the plain text, by preference
    for (QAction *a : std::as_const(open)) {
        plain.append(withoutMnemonic(a->text()));
        QList<int> o;
        QSet<QChar> seen;
        for (int i : candidates(plain.last())) {
            const QChar c = plain.last()[i].toLower();
            if (!used.contains(c) && !seen.contains(c)) {
                seen.insert(c);
                o.append(i);
            }
        }
        options.append(o);
    }
    QHash<QChar, int> owner;                  // letter -> index into open
    QList<int> chosen(open.size(), -1);       // index into open -> position in its text
    std::function<bool(int, QSet<QChar> &)> place = [&](int item, QSet<QChar> &visited) {
        for (int pos : std::as_const(options[item])) {
            const QChar c = plain[item][pos].toLower();
            if (visited.contains(c))
                continue;
            visited.insert(c);
            const auto it = owner.constFind(c);
            if (it == owner.constEnd() || place(*it, visited)) {
                owner[c] = item;
                chosen[item] = pos;
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < open.size(); ++i) {
        QSet<QChar> visited;
        place(i, visited);
    }
    for (int i = 0; i < open.size(); ++i) {
        if (chosen[i] >= 0)
            open[i]->setText(plain[i].left(chosen[i]) + u'&' + plain[i].mid(chosen[i]));
        else
            open[i]->setText(plain[i]);
    }
    for (QAction *a : std::as_const(shown))
        a->setProperty("mnemonicSettled", true);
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
