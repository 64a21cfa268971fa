// The HTML toolbar's snippets and how they go into a text view.
#pragma once

#include <QSize>
#include <QString>

class CTextEditView;

struct HtmlSnippet {
    int id;
    const char* text;   // "\n" stands for the document's line end
    int caretFromEnd;   // characters of the text that end up after the caret
};

// The snippet of a command id; null for ids without one.
const HtmlSnippet* FindHtmlSnippet(int id);

// Replaces the selection by the snippet with the selection inside it, in the document's line ends, as
// one undo step: the whole result stays selected; without a selection the caret goes inside the tags.
void InsertHtmlSnippet(CTextEditView& view, const HtmlSnippet& snippet);

// The "src" value of an image: relative to the document's folder when it has one, percent-encoded
// as a URL path and escaped for a quoted attribute.
QString ImageSource(const QString& imagePath, const QString& documentFolder);
// The image tag; a size that cannot be read counts as 100 by 100.
QString ImageTag(const QString& imagePath, const QString& documentFolder, QSize size);
// Inserts the tag at the caret (one undo step) and leaves the caret inside its alt value.
void InsertImageTag(CTextEditView& view, const QString& imagePath, const QString& documentFolder);
