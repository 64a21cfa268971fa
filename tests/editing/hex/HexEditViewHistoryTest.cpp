// The hex view records each cursor move in the caret history.
#include "editing/hex/HexEditView.h"

#include "core/document/Document.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Installs a recording navigation history as the service, moves the cursor of a hex view that has
// a document, and checks that each move is pushed with that document and offset, in order.
struct RecordedHexCursors : NullNavigationHistory {
    std::vector<std::pair<CDocument*, int64_t>> pushes;
    void PushHexCursor(CDocument* doc, int64_t offset) override { pushes.emplace_back(doc, offset); }
};

TEST(HexEditViewHistory, EveryCursorMoveIsRecordedWithItsDocument)
{
    RecordedHexCursors history;
    ServiceScope<INavigationHistory> installed(history);
    CDocument doc(DocSaved, QString(), true);
    CHexEditView view;
    view.SetDocument(&doc);
    view.SetBytes(QByteArray("\x10\x20\x30\x40\xAB", 5));
    // Drops whatever the setup calls above may have recorded, so that only the two moves below are
    // compared.
    history.pushes.clear();
    view.SetCursorPos(3);
    view.SetCursorPos(1);
    EXPECT_EQ(history.pushes, (std::vector<std::pair<CDocument*, int64_t>>{{&doc, 3}, {&doc, 1}}));
    view.SetDocument(nullptr);
}

} // namespace
