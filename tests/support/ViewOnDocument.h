// A fixture with a text view showing a document of its own, attached as the main window attaches one.
#pragma once

#include "core/document/Document.h"
#include "core/textview/TextEditView.h"

#include <gtest/gtest.h>

class ViewOnDocument : public ::testing::Test {
protected:
    explicit ViewOnDocument(const QString& path = QString()) : doc(DocSaved, path, true) {}

    void SetUp() override
    {
        view.Create();
        view.resize(600, 400);
        view.SetDocument(&doc);
        doc.SetTextView(0, &view);
    }

    CDocument doc;
    CTextEditView view;
};
