#pragma once
// How assistive technologies see the article list: in multi-article mode a
// list named "Articles" whose items are the articles (named by their titles,
// the shown one selected), each holding its text.

class QWidget;

namespace gui {

// Registers the views (once; later calls do nothing).
void InstallArticleListAccessibility();
// Tells assistive technologies that the shown article changed.
void ReportShownArticle(QWidget *previous, QWidget *current);

} // namespace gui
