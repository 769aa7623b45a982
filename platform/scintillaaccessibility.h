#pragma once
// Until assistive technology is active, a QScintilla control gets a plain
// accessible object instead of QScintilla's own, which counts the characters
// from the start of the text to the caret at every caret move and scroll (Qt
// creates an accessible object for every widget shown, listened to or not).

class QWidget;

namespace platform {

// Every control on QScintilla calls this from its constructor.
void useQuietScintillaAccessibility(QWidget *control);

} // namespace platform
