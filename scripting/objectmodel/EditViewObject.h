// The text view as scripts see it: its text, selection, caret and anchor in UTF-16 units, and its language.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>

class CTextEditView;
class QJSEngine;

class EditViewObject : public QObject {
    Q_OBJECT
public:
    explicit EditViewObject(QJSEngine& engine, QObject* parent = nullptr);

    // Follows the view from now on (every reference a script holds follows it too).
    void Attach(CTextEditView* view);
    // The script's object for this view object.
    const QJSValue& Facade() const { return m_facade; }

    // Positions count UTF-16 units from the start; writes are bounded by the document. Texts carry each byte
    // of the document that is not UTF-8 as a lone surrogate (BytesToEscapedText), so that a text handed back
    // writes the byte again; a script's own characters go in as UTF-8. Every member of a view that has closed
    // throws a script error.
    Q_INVOKABLE QString lexer();
    Q_INVOKABLE QString text();
    Q_INVOKABLE void setText(const QString& text);
    Q_INVOKABLE QString selection();
    Q_INVOKABLE void setSelection(const QString& text);
    Q_INVOKABLE int pos();
    Q_INVOKABLE void setPos(int pos);
    Q_INVOKABLE int anchor();
    Q_INVOKABLE void setAnchor(int anchor);

private:
    // The attached view, or null after throwing the script error.
    CTextEditView* View();
    // The attached view when its text may change, or null after throwing the script error.
    CTextEditView* Writable();
    int BytePosToCharPos(CTextEditView& view, long long byte);
    long long CharPosToBytePos(CTextEditView& view, int units);

    QJSEngine& m_engine;
    QPointer<CTextEditView> m_view;
    QJSValue m_facade;
};
