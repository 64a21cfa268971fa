// The accessibility interface of Scintilla views: QScintilla's own only while an assistive tool listens.
#pragma once

namespace TextViewAccessibility {

// Once per process, after a Scintilla view has been made (QScintilla registers its own factory then).
void Install();

} // namespace TextViewAccessibility
